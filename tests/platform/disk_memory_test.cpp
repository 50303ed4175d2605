// Reads of very large files keep only what was asked for. Each case also reports how much
// the process's peak memory grew during the read (not checked: the peak depends on the
// allocator and the sanitizers).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix_disk.h"
#include "tests/support/temporary_folder.h"

namespace {

using platform::DiskStatus;

constexpr std::size_t buffer_lines = 2000;
constexpr std::size_t megabyte = 1000 * 1000;

// ru_maxrss is the highest resident size the process has had so far and never falls. The
// difference of two calls is therefore growth beyond the earlier peak: a read that needs less than
// a case before it in the same process reports 0.
long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class LargeFileRead : public ::testing::Test {
 protected:
  LargeFileRead() : disk(drives_for(folder)) {}

  static platform::DriveMap drives_for(const testing_support::TemporaryFolder& folder) {
    platform::DriveMap drives;
    drives.set_folder('D', folder.path());
    drives.set_current_drive('D');
    drives.set_working_directory(folder.path());
    return drives;
  }

  // Writes `count` copies of the byte and then the tail, a block at a time.
  void write_file(const char* name, char byte, std::size_t count, std::string_view tail) {
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string block(megabyte, byte);
    // `written` goes up by a whole block each round, while std::min cuts the last piece to what is
    // left, so a count that is no multiple of the block still gives the exact size.
    for (std::size_t written = 0; written < count; written += block.size())
      std::fwrite(block.data(), 1, std::min(block.size(), count - written), file);
    std::fwrite(tail.data(), 1, tail.size(), file);
    ASSERT_EQ(std::fclose(file), 0);
  }

  platform::ReadResult measured_read(const char* name, std::size_t keep) {
    const long before = peak_kilobytes();
    auto result = disk.read_lines(name, keep);
    const long growth = peak_kilobytes() - before;
    RecordProperty("peak_growth_kB", std::to_string(growth));
    std::printf("peak memory grew by %ld kB reading %s\n", growth, name);
    return result;
  }

  // The folder is declared before the disk because members are built in this order and the disk's
  // drive map is made from the folder's path.
  testing_support::TemporaryFolder folder;
  platform::PosixDisk disk;
};

TEST_F(LargeFileRead, ThirtyMegabytesOfEmptyLinesKeepTheBuffersLinesAndCountTheRest) {
  write_file("EMPTY.SRC", '\n', 30 * megabyte, "");
  const auto result = measured_read("EMPTY.SRC", buffer_lines);
  EXPECT_EQ(result.status, DiskStatus::ok);
  EXPECT_EQ(result.lines.size(), buffer_lines);
  // Each '\n' ends one empty line and nothing follows the last one, so 30,000,000 lines less the
  // 2,000 kept leaves 29,998,000.
  EXPECT_EQ(result.lines_left_out, 30 * megabyte - buffer_lines);
  EXPECT_EQ(result.last_line, "");
  for (const auto& line : result.lines) ASSERT_TRUE(line.empty());
}

TEST_F(LargeFileRead, AFiftyMegabyteLineKeepsItsStart) {
  write_file("ONE.SRC", 'x', 50 * megabyte, "\r\nENDMACROS\r\n");
  const auto result = measured_read("ONE.SRC", buffer_lines);
  EXPECT_EQ(result.status, DiskStatus::ok);
  ASSERT_EQ(result.lines.size(), 2u);
  // The cut applies to one line, not to the read: the 50,000,000 bytes shrink to
  // longest_kept_line, and the short line after them still arrives whole, without its CR LF.
  EXPECT_EQ(result.lines[0], std::string(platform::longest_kept_line, 'x'));
  EXPECT_EQ(result.lines[1], "ENDMACROS");
  EXPECT_EQ(result.lines_cut, 1u);
  EXPECT_EQ(result.lines_left_out, 0u);
}

TEST_F(LargeFileRead, AFiftyMegabyteLastLineLeftOutIsKeptOnlyInPart) {
  write_file("TAIL.SRC", 'y', 50 * megabyte, "");
  // Keeping 0 lines still leaves last_line to be reported, and that copy must obey the same length
  // limit.
  const auto result = measured_read("TAIL.SRC", 0);
  EXPECT_EQ(result.status, DiskStatus::ok);
  EXPECT_TRUE(result.lines.empty());
  EXPECT_EQ(result.lines_left_out, 1u);
  EXPECT_EQ(result.last_line, std::string(platform::longest_kept_line, 'y'));
}

// A sparse file of a terabyte, far larger than the memory: the read stops at its start, soon.
TEST_F(LargeFileRead, AFileFarLargerThanMemoryIsReadOnlyAtItsStart) {
  {
    std::FILE* file = std::fopen((folder / "HUGE.SRC").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("ON f1 [ ]\r\nDONE\r\n", file);
    ASSERT_EQ(std::fclose(file), 0);
  }
  // The file grows to 1,099,511,627,776 bytes that read as NULs without being stored. The shift is
  // done in off_t because 40 places are too many for a 32-bit int.
  if (truncate((folder / "HUGE.SRC").c_str(), off_t{1} << 40) != 0)
    GTEST_SKIP() << "the file system here holds no sparse file of a terabyte";
  const auto result = measured_read("HUGE.SRC", buffer_lines);
  EXPECT_EQ(result.status, DiskStatus::ok);
  EXPECT_TRUE(result.read_in_part);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[0], "ON f1 [ ]");
  // The NULs after DONE hold no line end, so they form one third line, kept up to the limit and
  // counted as cut.
  EXPECT_EQ(result.lines[2], std::string(platform::longest_kept_line, '\0'));
  EXPECT_EQ(result.lines_cut, 1u);
  EXPECT_EQ(result.last_line, "") << "how the file ends is not known";
}

}  // namespace
