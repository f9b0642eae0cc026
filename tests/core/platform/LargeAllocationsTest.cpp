// The program's operator new: large blocks are advised onto huge pages, failures follow the language's
// rules (this test program links it, as velmo does).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace {

// The VmFlags of the mapping that holds address, from /proc/self/smaps.
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

// Where blocks go so that the compiler cannot leave their allocation out.
char* volatile g_kept = nullptr;
void AllocateKept(size_t size)
{
    g_kept = new char[size];
    delete[] g_kept;
}

bool SystemHasHugePages() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

TEST(LargeAllocations, LargeBlocksAreAdvisedOntoHugePagesSmallOnesNot)
{
    if (!SystemHasHugePages())
        GTEST_SKIP() << "no transparent huge pages on this system";
    const size_t large = size_t(32) << 20;
    std::unique_ptr<char[]> block(new char[large]);
    EXPECT_NE(MappingFlags(block.get() + large / 2).find(" hg"), std::string::npos) << MappingFlags(block.get() + large / 2);
    std::unique_ptr<char[]> small(new char[size_t(1) << 20]);
    EXPECT_EQ(MappingFlags(small.get()).find(" hg"), std::string::npos);
}

TEST(LargeAllocations, FailuresThrowOrGiveNull)
{
    // More than any machine has: the block can never be given.
    volatile size_t impossible = SIZE_MAX / 4;
    EXPECT_THROW(AllocateKept(impossible), std::bad_alloc);
    g_kept = new (std::nothrow) char[impossible];
    EXPECT_EQ(g_kept, nullptr);
    // A new handler that frees memory is asked first; one that gives up ends the loop.
    static int asked = 0;
    std::set_new_handler([] {
        if (++asked == 2)
            std::set_new_handler(nullptr);
    });
    EXPECT_THROW(AllocateKept(impossible), std::bad_alloc);
    EXPECT_EQ(asked, 2);
    std::set_new_handler(nullptr);
}

}  // namespace
