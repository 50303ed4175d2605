#include "platform/posix_disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/temporary_folder.h"

namespace {

using platform::DiskStatus;
using platform_testing::TemporaryFolder;
using Lines = std::vector<std::string>;

// Drive D: is a temporary folder and the current drive; the current directory is its top.
class PosixDiskTest : public ::testing::Test {
 protected:
  PosixDiskTest() : disk(drives_for(folder)) {}

  static platform::DriveMap drives_for(const TemporaryFolder& folder) {
    platform::DriveMap drives;
    drives.set_folder('D', folder.path());
    drives.set_current_drive('D');
    drives.set_working_directory(folder.path());
    return drives;
  }

  mode_t permission_bits(std::string_view relative) const {
    struct stat info {};
    EXPECT_EQ(stat((folder / relative).c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  TemporaryFolder folder;
  platform::PosixDisk disk;
};

TEST_F(PosixDiskTest, ReadSplitsLinesAtEveryKindOfLineEndAndKeepsBytes) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"ON a\rPRESS b\r", {"ON a", "PRESS b"}},
      {"ON a\r\nPRESS b\r\n", {"ON a", "PRESS b"}},
      {"ON a\nPRESS b\n", {"ON a", "PRESS b"}},
      {"ON a\r\nENDMACROS", {"ON a", "ENDMACROS"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\xB0\xDB\xFF \x80\r\n", {"\xB0\xDB\xFF \x80"}},
      {std::string("a\0b\x1A\r\n", 6), {std::string("a\0b\x1A", 4)}},
  };
  for (const auto& c : cases) {
    folder.write_file("IN.SRC", c.bytes);
    const auto result = disk.read_lines("in.src");
    EXPECT_EQ(result.status, DiskStatus::ok);
    EXPECT_EQ(result.lines, c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(PosixDiskTest, ReadReportsWhatIsMissing) {
  folder.make_folder("KEYS");
  EXPECT_EQ(disk.read_lines("NONE.SRC").status, DiskStatus::not_found);
  EXPECT_EQ(disk.read_lines("\\NOPE\\NONE.SRC").status, DiskStatus::not_found);
  EXPECT_EQ(disk.read_lines("KEYS").status, DiskStatus::not_found);
  EXPECT_EQ(disk.read_lines("Q:\\NONE.SRC").status, DiskStatus::not_ready);
  EXPECT_EQ(disk.read_lines("A\\\\B").status, DiskStatus::invalid_name);
}

TEST_F(PosixDiskTest, WriteEndsEveryLineWithCrLfAndKeepsBytes) {
  const Lines lines = {"ON f1 [ ]", "", "PRESS \xB0\xFF", "ENDMACROS"};
  ASSERT_EQ(disk.write_lines("MINE.SRC", lines), DiskStatus::ok);
  EXPECT_EQ(folder.read_file("MINE.SRC"), "ON f1 [ ]\r\n\r\nPRESS \xB0\xFF\r\nENDMACROS\r\n");

  ASSERT_EQ(disk.write_lines("EMPTY.SRC", Lines{}), DiskStatus::ok);
  EXPECT_EQ(folder.read_file("EMPTY.SRC"), "");
}

TEST_F(PosixDiskTest, WriteReplacesTheFileOfAnyCaseKeepingItsPermissionsAndNoTemporary) {
  folder.write_file("keys/Mine.src", "old\r\n");
  ASSERT_EQ(chmod((folder / "keys/Mine.src").c_str(), 0640), 0);

  ASSERT_EQ(disk.write_lines("\\KEYS\\MINE.SRC", Lines{"new"}), DiskStatus::ok);

  EXPECT_EQ(folder.entries("keys"), Lines{"Mine.src"});
  EXPECT_EQ(folder.read_file("keys/Mine.src"), "new\r\n");
  EXPECT_EQ(permission_bits("keys/Mine.src"), 0640u);
}

TEST_F(PosixDiskTest, WriteThroughASymbolicLinkReplacesTheFileBehindIt) {
  folder.write_file("real.src", "old\r\n");
  ASSERT_EQ(symlink((folder / "real.src").c_str(), (folder / "LINK.SRC").c_str()), 0);

  ASSERT_EQ(disk.write_lines("link.src", Lines{"new"}), DiskStatus::ok);

  struct stat info {};
  ASSERT_EQ(lstat((folder / "LINK.SRC").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(folder.read_file("real.src"), "new\r\n");
}

TEST_F(PosixDiskTest, FailedWritesLeaveEverythingAsItWas) {
  folder.make_folder("KEYS.SRC");
  EXPECT_EQ(disk.write_lines("KEYS.SRC", Lines{"x"}), DiskStatus::write_protected);
  EXPECT_EQ(disk.write_lines("\\NOPE\\X.SRC", Lines{"x"}), DiskStatus::not_found);
  EXPECT_EQ(disk.write_lines("Q:X.SRC", Lines{"x"}), DiskStatus::not_ready);
  EXPECT_EQ(disk.write_lines("X/Y.SRC", Lines{"x"}), DiskStatus::invalid_name);
  EXPECT_EQ(folder.entries(), Lines{"KEYS.SRC"});
  EXPECT_TRUE(folder.entries("KEYS.SRC").empty());
}

// A file size limit makes the write itself fail half-way, as a full disk would.
TEST_F(PosixDiskTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
  folder.write_file("OLD.SRC", "precious\r\n");
  const std::string long_line(4096, 'x');
  const Lines lines(16, long_line);

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 1000;
  const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto status = disk.write_lines("OLD.SRC", lines);
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(status, DiskStatus::disk_full);
  EXPECT_EQ(folder.read_file("OLD.SRC"), "precious\r\n");
  EXPECT_EQ(folder.entries(), Lines{"OLD.SRC"});
}

TEST_F(PosixDiskTest, FileExistsMatchesRegularFilesWithWildcards) {
  folder.write_file("Keys/Mine.SRC", "");
  folder.write_file("Keys/README", "");
  folder.write_file(".hidden", "");
  folder.make_folder("Dirs/Sub.SRC");
  struct Case {
    const char* pattern;
    bool exists;
  };
  const Case cases[] = {
      {"\\KEYS\\MINE.SRC", true}, {"keys\\mine.src", true}, {"\\keys\\m?ne.*", true},
      {"\\KEYS\\*.SRC", true},    {"\\KEYS\\*.DEF", false}, {"\\KEYS\\README.*", true},
      {"\\KEYS", false},          {"\\KEYS\\", false},      {"\\DIRS\\*", false},
      {"\\DIRS\\SUB.SRC", false}, {".HIDDEN", true},        {"*.hid*", true},
      {"\\NOPE\\*", false},       {"Q:MINE.SRC", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(disk.file_exists(c.pattern), c.exists) << c.pattern;
}

TEST_F(PosixDiskTest, CreateNewMakesAnEmptyFileButNeverTouchesAnExistingOne) {
  folder.write_file("Like-Wow.Man", "keep me");
  folder.make_folder("FOLDER");

  EXPECT_EQ(disk.create_new("LIKE-WOW.MAN"), DiskStatus::exists);
  EXPECT_EQ(folder.read_file("Like-Wow.Man"), "keep me");
  EXPECT_EQ(disk.create_new("folder"), DiskStatus::exists);

  EXPECT_EQ(disk.create_new("NEW.MAN"), DiskStatus::ok);
  EXPECT_EQ(folder.read_file("NEW.MAN"), "");
  EXPECT_EQ(disk.create_new("\\NOPE\\NEW.MAN"), DiskStatus::not_found);
  EXPECT_EQ(disk.create_new("Q:NEW.MAN"), DiskStatus::not_ready);
}

TEST_F(PosixDiskTest, RemoveDeletesRegularFilesOnly) {
  folder.write_file("Probe.Man", "");
  folder.make_folder("FOLDER");

  EXPECT_EQ(disk.remove("PROBE.MAN"), DiskStatus::ok);
  EXPECT_FALSE(folder.exists("Probe.Man"));
  EXPECT_EQ(disk.remove("PROBE.MAN"), DiskStatus::not_found);
  EXPECT_EQ(disk.remove("FOLDER"), DiskStatus::not_found);
  EXPECT_TRUE(folder.exists("FOLDER"));
}

TEST_F(PosixDiskTest, HostPathSpellsExistingComponentsAsTheHostDoes) {
  folder.write_file("Keys/Mine.SRC", "");
  EXPECT_EQ(disk.host_path("\\KEYS\\MINE.SRC"), folder / "Keys/Mine.SRC");
  EXPECT_EQ(disk.host_path("KEYS\\MINE.DEF"), folder / "Keys/MINE.DEF");
  EXPECT_EQ(disk.host_path("\\NEW\\MINE.SRC"), folder / "NEW/MINE.SRC");
  EXPECT_EQ(disk.host_path("Q:MINE.SRC"), std::nullopt);
  EXPECT_EQ(disk.host_path("A\\\\B"), std::nullopt);
}

TEST(DiskStatusFromErrno, MapsTheErrorsThatMatterToTheUser) {
  EXPECT_EQ(platform::status_from_errno(ENOSPC), DiskStatus::disk_full);
  EXPECT_EQ(platform::status_from_errno(EDQUOT), DiskStatus::disk_full);
  EXPECT_EQ(platform::status_from_errno(EROFS), DiskStatus::write_protected);
  EXPECT_EQ(platform::status_from_errno(EACCES), DiskStatus::write_protected);
  EXPECT_EQ(platform::status_from_errno(EPERM), DiskStatus::write_protected);
  EXPECT_EQ(platform::status_from_errno(ENOENT), DiskStatus::not_found);
  EXPECT_EQ(platform::status_from_errno(ENOTDIR), DiskStatus::not_found);
  EXPECT_EQ(platform::status_from_errno(EIO), DiskStatus::io_error);
}

}  // namespace
