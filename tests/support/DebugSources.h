#pragma once
// Two small Fortran sources of one program for the debugger tests: a 2-D array with bounds (0:9,-2:2) filled
// with i + 10*j, and a call into a second file that changes its argument.
namespace debugfixture {

inline const char* MainSource = R"(program p
  implicit none
  real :: a(0:9, -2:2)
  integer :: i, j, n
  a = 0
  do j = -2, 2
    do i = 0, 9
      a(i, j) = i + 10 * j
    end do
  end do
  n = 3
  call show(a, n)
  print *, 'done', n
end program p
)";

inline const char* ShowSource = R"(subroutine show(a, n)
  real :: a(0:9, -2:2)
  integer :: n
  n = n + 1
  print *, a(1, 1)
end subroutine show
)";

// Values of every Fortran kind the debugger shows: a fixed-form subroutine with an assumed-size and an
// adjustable-then-assumed-size dummy, a CHARACTER*(*) argument, COMPLEX, LOGICAL and a COMMON block, called
// from a free-form program with a derived type, an allocatable array and an array of three dimensions.
inline const char* KindsFixedSource = R"(      SUBROUTINE KINDS(B, N, C, S, Z, FLAG)
      INTEGER N
      REAL B(*), C(N, *)
      CHARACTER*(*) S
      COMPLEX Z
      LOGICAL FLAG
      REAL TOTAL
      INTEGER COUNT
      COMMON /BLK/ TOTAL, COUNT
      TOTAL = B(1) + C(1, 1)
      COUNT = LEN(S)
      END
)";

inline const char* KindsFreeSource = R"(module shapes
  implicit none
  type point
    real :: x, y
    integer :: tag
  end type point
end module shapes

program kinds_main
  use shapes
  implicit none
  real :: cube(2, 3, 0:3)
  type(point) :: p
  real, allocatable :: dyn(:)
  complex :: z
  logical :: flag
  integer :: i, j, k
  do k = 0, 3
    do j = 1, 3
      do i = 1, 2
        cube(i, j, k) = i + 10 * j + 100 * k
      end do
    end do
  end do
  p = point(1.5, 2.5, 7)
  allocate(dyn(5))
  dyn = [(real(i), i = 1, 5)]
  z = (1.5, -2.0)
  flag = .true.
  call kinds(dyn, 2, cube, 'hello', z, flag)
  print *, p%tag
end program kinds_main
)";

// The line of KindsFixedSource where the COMMON block is filled.
constexpr int KindsBreakLine = 10;

}  // namespace debugfixture
