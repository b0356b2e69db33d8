// Memory faulted in beside its filling: whole pages of the ranges come in,
// in the background, and no byte of them changes, whoever writes them
// meanwhile.
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/misc/DvPrefault.h"

namespace {

constexpr size_t PAGE = 4096;

// Waits, with a generous deadline, until done pages were faulted in.
bool waitForPages(const DvPrefault& prefault, size_t done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (prefault.pagesDone() < done) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Pages of bytes at block that are resident.
size_t residentPages(char* block, size_t bytes)
{
    std::vector<unsigned char> in(bytes / PAGE);
    EXPECT_EQ(mincore(block, bytes, in.data()), 0);
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

}  // namespace

TEST(DvPrefault, WholePagesComeInAndKeepTheirBytes)
{
    if (!DvPrefault::available()) GTEST_SKIP() << "one processor, or no background faulting";
    // Fresh memory: every byte not written reads as zero.
    const size_t bytes = 3 * DV_HUGE_PAGE_BYTES;
    void* space = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(space, MAP_FAILED);
    char* block = static_cast<char*>(space);
    // Bytes written before and while the pages come in stay as written.
    std::memset(block, 'a', 10 * PAGE);
    {
        DvPrefault prefault;
        // Not page-aligned at either end: the part pages are left alone.
        prefault.add(block + 100, bytes - 200);
        for (size_t i = 10 * PAGE; i < bytes; i += 777) block[i] = char('b' + i % 7);
        EXPECT_TRUE(waitForPages(prefault, bytes / PAGE - 2));
        EXPECT_EQ(prefault.pagesDone(), bytes / PAGE - 2);
    }
    EXPECT_EQ(residentPages(block, bytes), bytes / PAGE);
    for (size_t i = 0; i < 10 * PAGE; i++) ASSERT_EQ(block[i], 'a') << i;
    for (size_t i = 10 * PAGE; i < bytes; i++) ASSERT_EQ(block[i], (i - 10 * PAGE) % 777 == 0 ? char('b' + i % 7) : 0) << i;
    munmap(space, bytes);
}

TEST(DvPrefault, RangesAlongsideAndOnesWantedSoonAllComeIn)
{
    if (!DvPrefault::available()) GTEST_SKIP() << "one processor, or no background faulting";
    // Two ranges filled together, one twice the other, then one wanted soon.
    char* a = static_cast<char*>(dvAllocLargeBlock(4 * DV_HUGE_PAGE_BYTES));
    char* b = static_cast<char*>(dvAllocLargeBlock(2 * DV_HUGE_PAGE_BYTES));
    char* c = static_cast<char*>(dvAllocLargeBlock(DV_HUGE_PAGE_BYTES));
    ASSERT_TRUE(a && b && c);
    {
        DvPrefault prefault;
        prefault.addAlongside({{a, 4 * DV_HUGE_PAGE_BYTES}, {b, 2 * DV_HUGE_PAGE_BYTES}});
        prefault.add(c, DV_HUGE_PAGE_BYTES, true);
        const size_t all = 7 * DV_HUGE_PAGE_BYTES / PAGE;
        EXPECT_TRUE(waitForPages(prefault, all));
    }
    EXPECT_EQ(residentPages(a, 4 * DV_HUGE_PAGE_BYTES), 4 * DV_HUGE_PAGE_BYTES / PAGE);
    EXPECT_EQ(residentPages(b, 2 * DV_HUGE_PAGE_BYTES), 2 * DV_HUGE_PAGE_BYTES / PAGE);
    EXPECT_EQ(residentPages(c, DV_HUGE_PAGE_BYTES), DV_HUGE_PAGE_BYTES / PAGE);
    std::free(a);
    std::free(b);
    std::free(c);
}

TEST(DvPrefault, EndingStopsWithoutFinishing)
{
    if (!DvPrefault::available()) GTEST_SKIP() << "one processor, or no background faulting";
    // 1 GiB of address space: ending right away waits for one piece only.
    const size_t bytes = size_t(1) << 30;
    void* space = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(space, MAP_FAILED);
    size_t done;
    {
        DvPrefault prefault;
        prefault.add(space, bytes);
        done = prefault.pagesDone();
    }
    EXPECT_LT(done, bytes / PAGE);
    EXPECT_LT(residentPages(static_cast<char*>(space), bytes), bytes / PAGE);
    munmap(space, bytes);
}
