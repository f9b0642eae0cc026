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

}  // namespace debugfixture
