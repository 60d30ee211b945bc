// Frame blocks on POSIX systems: mapped in whole huge pages, advised for
// huge pages, and given back whole, the slack around them included.
#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FrameMemory.h"

namespace dalvane::common {
namespace {

bool IsMapped(void* start, std::size_t length) { return msync(start, length, MS_ASYNC) == 0; }

// The process's whole address space in kB, from /proc/self/status.
long VirtualSizeKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  }
  return -1;
}

// The VmFlags line of the mapping that starts at `start`, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* start) {
  std::ifstream smaps("/proc/self/smaps");
  std::ostringstream wanted;
  wanted << std::hex << reinterpret_cast<std::uintptr_t>(start) << '-';
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.find('-') != std::string::npos && line.find(' ') > line.find('-')) {
      inside = line.rfind(wanted.str(), 0) == 0;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line + ' ';
  }
  return {};
}

TEST(FrameBlock, LargePixelVectorsStartOnAHugePage) {
  for (const std::size_t count : {kHugePageBytes / 4, std::size_t{1920} * 1080, std::size_t{3840} * 2160}) {
    const std::vector<std::uint32_t, FrameAllocator<std::uint32_t>> pixels(count);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pixels.data()) % kHugePageBytes, 0u) << count << " pixels";
  }
}

TEST(FrameBlock, CoversWholeHugePagesAndIsGivenBackWhole) {
  const std::size_t bytes = 1920 * 1080 * 4;  // not a whole number of huge pages
  const std::size_t whole = 4 * kHugePageBytes;
  void* block = AllocateFrameBlock(bytes);
  ASSERT_TRUE(IsMapped(block, whole));
  FreeFrameBlock(block, bytes);
  const std::size_t page = 4096;
  EXPECT_FALSE(IsMapped(block, page));
  EXPECT_FALSE(IsMapped(static_cast<char*>(block) + whole - page, page));
}

TEST(FrameBlock, LeavesNoSlackBehind) {
  // Each block reserves a huge page more than it keeps; were that slack
  // kept, these rounds would leave 128 MB of address space behind.
  const long before = VirtualSizeKb();
  ASSERT_GT(before, 0);
  for (int round = 0; round < 64; ++round) {
    const std::size_t bytes = 5 * 1024 * 1024 + static_cast<std::size_t>(round) * 4096;
    FreeFrameBlock(AllocateFrameBlock(bytes), bytes);
  }
  EXPECT_LT(VirtualSizeKb() - before, 16 * 1024);
}

TEST(FrameBlock, IsAdvisedForHugePagesWhereTheSystemHasThem) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no transparent huge pages";
  const std::size_t bytes = 3 * kHugePageBytes;
  void* block = AllocateFrameBlock(bytes);
  const std::string flags = FlagsOfMappingAt(block);
  FreeFrameBlock(block, bytes);
  EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;
}

}  // namespace
}  // namespace dalvane::common
