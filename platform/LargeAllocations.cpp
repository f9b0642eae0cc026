// The program's own operator new: blocks of megabytes (the editor control's arrays for a very long line,
// the text of a large file) get a mapping of their own on huge pages where the system offers them. The
// control walks such arrays from end to end each time it lays a long line out; on small pages, faulting
// them in and missing the address cache cost about as much as the work itself. Linked into the programs
// only (velmo_large_allocations), never into the libraries: sanitizer builds keep their own.
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kLargeBlock = size_t(4) << 20;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// A block this large is mapped for itself and unmapped when freed, so that it starts on fresh pages that
// can be huge ones (the C library would otherwise raise its threshold and carve such blocks out of the heap).
[[maybe_unused]] const bool g_ownMappings = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) != 0;

void AdviseHugePages(void* block, size_t size)
{
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHugePage - 1);
    // Only advice: where the system has no huge pages the block works the same.
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void* Allocate(size_t size)
{
    for (;;) {
        if (void* block = std::malloc(size ? size : 1)) {
            if (size >= kLargeBlock)
                AdviseHugePages(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
