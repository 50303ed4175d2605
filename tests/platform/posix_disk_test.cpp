#include "platform/posix_disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/platform/private_mount.h"
#include "tests/support/temporary_folder.h"

namespace {

using platform::DiskStatus;
using testing_support::TemporaryFolder;
using Lines = std::vector<std::string>;

// Drive D: is a temporary folder and the current drive; the current directory is its top.
class PosixDiskTest : public ::testing::Test {
 protected:
  // The folder is declared before the disk, so its path already exists when the drive map is built
  // from it.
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
    // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
    // file type.
    return info.st_mode & 07777;
  }

  TemporaryFolder folder;
  platform::PosixDisk disk;
};

// The disk reads in pieces: a CR LF split between two of them is still one line end.
TEST_F(PosixDiskTest, ALineEndSplitBetweenTwoPiecesOfTheReadIsOneLineEnd) {
  // With pieces of 65536 bytes, the CR LF falls just before the boundary for 65534, across it for
  // 65535 and just after it for 65536. The size check also shows that a line this long is kept
  // whole.
  for (const std::size_t before : {65534u, 65535u, 65536u}) {
    folder.write_file("IN.SRC", std::string(before, 'a') + "\r\nb\r\n");
    const auto result = disk.read_lines("IN.SRC", 10);
    ASSERT_EQ(result.lines.size(), 2u) << before;
    EXPECT_EQ(result.lines[0].size(), before);
    EXPECT_EQ(result.lines[1], "b");
  }
}

// Opening a FIFO for reading would wait for a writer; a device would never end.
TEST_F(PosixDiskTest, FifosAndDevicesAreNotFilesAndAreNotWaitedFor) {
  // Without a writer, a plain blocking open of this FIFO for reading would hang the test instead
  // of failing it.
  ASSERT_EQ(mkfifo((folder / "PIPE.SRC").c_str(), 0600), 0);
  EXPECT_EQ(disk.read_lines("PIPE.SRC", 10).status, DiskStatus::not_a_file);
  EXPECT_FALSE(disk.file_exists("PIPE.SRC"));

  platform::DriveMap drives;
  drives.set_folder('Z', "/dev");
  platform::PosixDisk devices(drives);
  // The device is called zero on the host, so the lookup that ignores case has to find it before
  // its type can be refused.
  EXPECT_EQ(devices.read_lines("Z:\\ZERO", 10).status, DiskStatus::not_a_file);
  EXPECT_EQ(devices.read_lines("Z:\\NULL", 10).status, DiskStatus::not_a_file);
}

TEST_F(PosixDiskTest, WriteReplacesTheFileOfAnyCaseKeepingItsPermissionsAndNoTemporary) {
  folder.write_file("keys/Mine.src", "old\r\n");
  ASSERT_EQ(chmod((folder / "keys/Mine.src").c_str(), 0640), 0);

  ASSERT_EQ(disk.write_lines("\\KEYS\\MINE.SRC", Lines{"new"}), DiskStatus::ok);

  // A single name proves two things: no temporary is left, and no second file called MINE.SRC was
  // made beside the old one.
  EXPECT_EQ(folder.entries("keys"), Lines{"Mine.src"});
  EXPECT_EQ(folder.read_file("keys/Mine.src"), "new\r\n");
  // 0640 differs from the 0644 that a new file commonly gets, so a replacement that did not copy
  // the mode would show here.
  EXPECT_EQ(permission_bits("keys/Mine.src"), 0640u);
}

TEST_F(PosixDiskTest, WriteThroughASymbolicLinkReplacesTheFileBehindIt) {
  folder.write_file("real.src", "old\r\n");
  ASSERT_EQ(symlink((folder / "real.src").c_str(), (folder / "LINK.SRC").c_str()), 0);

  ASSERT_EQ(disk.write_lines("link.src", Lines{"new"}), DiskStatus::ok);

  struct stat info {};
  // Unlike stat, lstat looks at the link itself, so it tells whether the link was replaced by a
  // plain file.
  ASSERT_EQ(lstat((folder / "LINK.SRC").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(folder.read_file("real.src"), "new\r\n");
}

TEST_F(PosixDiskTest, FailedWritesLeaveEverythingAsItWas) {
  // Each write fails for its own reason: a folder has the target's name, the parent folder is
  // missing, drive Q: is not mapped, and a slash stands in the name.
  folder.make_folder("KEYS.SRC");
  EXPECT_EQ(disk.write_lines("KEYS.SRC", Lines{"x"}), DiskStatus::write_protected);
  EXPECT_EQ(disk.write_lines("\\NOPE\\X.SRC", Lines{"x"}), DiskStatus::not_found);
  EXPECT_EQ(disk.write_lines("Q:X.SRC", Lines{"x"}), DiskStatus::not_ready);
  EXPECT_EQ(disk.write_lines("X/Y.SRC", Lines{"x"}), DiskStatus::invalid_name);
  EXPECT_EQ(folder.entries(), Lines{"KEYS.SRC"});
  EXPECT_TRUE(folder.entries("KEYS.SRC").empty());
}

// A file size limit makes the write itself fail after so many bytes, as a full disk would: at
// the first byte, in the middle of a block, one byte short. Only room for every byte saves.
TEST_F(PosixDiskTest, AWriteThatFailsAtAnyByteLeavesTheOldFileAndNoTemporary) {
  const Lines lines(16, std::string(4094, 'x'));  // 4096 bytes a line with CR LF
  // 16 lines of 4096 bytes make 65536, so a limit of 65535 fails on the very last byte.
  const rlim_t size = 16 * 4096;
  struct Case {
    rlim_t limit;
    DiskStatus status;
  };
  const Case cases[] = {{0, DiskStatus::disk_full},        {1, DiskStatus::disk_full},
                        {1000, DiskStatus::disk_full},     {4096, DiskStatus::disk_full},
                        {size - 1, DiskStatus::disk_full}, {size, DiskStatus::ok}};
  for (const auto& c : cases) {
    // The old file is written anew in each round and before the limit is lowered, since the limit
    // would stop this write too.
    folder.write_file("OLD.SRC", "precious\r\n");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = c.limit;
    // By default SIGXFSZ would end the test process at the limit. Ignored, it lets the write
    // return an error that the disk can report.
    const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto status = disk.write_lines("OLD.SRC", lines);
    // The limit is lifted before the checks, so that it cannot affect what they write as output.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(status, c.status) << c.limit;
    if (c.status != DiskStatus::ok) {
      EXPECT_EQ(folder.read_file("OLD.SRC"), "precious\r\n") << c.limit;
    } else {
      EXPECT_EQ(folder.read_file("OLD.SRC")->size(), size);
    }
    EXPECT_EQ(folder.entries(), Lines{"OLD.SRC"}) << c.limit;
  }
}

// A file system with no room left, as a full disc is: the write fails with the old file whole.
TEST_F(PosixDiskTest, AFullFileSystemKeepsTheOldFileAndNoTemporary) {
  folder.make_folder("full");
  // The mount has to come before the old file, which it would otherwise hide. Being local to the
  // test, it is unmounted before the fixture removes the folder.
  const auto mounted = platform_testing::PrivateMount::tmpfs(folder / "full", 64 * 1024);
  if (mounted.failure()) GTEST_SKIP() << "no tmpfs to fill: " << *mounted.failure();
  folder.write_file("full/OLD.SRC", "precious\r\n");
  platform_testing::fill_up_with(folder / "full/FILLER");
  // These lines take 8 * 4096 = 32768 bytes and would fit in the 65536 of the tmpfs, so it is the
  // filler that makes the writes fail.
  const Lines lines(8, std::string(4094, 'x'));

  EXPECT_EQ(disk.write_lines("\\FULL\\OLD.SRC", lines), DiskStatus::disk_full);
  EXPECT_EQ(disk.write_lines("\\FULL\\NEW.SRC", lines), DiskStatus::disk_full);
  EXPECT_EQ(folder.read_file("full/OLD.SRC"), "precious\r\n");
  EXPECT_EQ(folder.entries("full"), (Lines{"FILLER", "OLD.SRC"}));
}

// Mode bits do not stop root, a read-only file system does.
TEST_F(PosixDiskTest, AReadOnlyFileSystemIsWriteProtectedAndKeepsItsFiles) {
  folder.write_file("disc/OLD.SRC", "precious\r\n");
  // The file is written first, while that is still possible. The folder is then mounted on itself,
  // so the same file stays visible. Unmounting at the end of the test lets the fixture delete it.
  const auto mounted = platform_testing::PrivateMount::read_only(folder / "disc");
  if (mounted.failure()) GTEST_SKIP() << "no read-only mount: " << *mounted.failure();

  EXPECT_EQ(disk.write_lines("\\DISC\\OLD.SRC", Lines{"new"}), DiskStatus::write_protected);
  EXPECT_EQ(disk.write_lines("\\DISC\\NEW.SRC", Lines{"new"}), DiskStatus::write_protected);
  EXPECT_EQ(disk.create_new("\\DISC\\NEW.SRC"), DiskStatus::write_protected);
  EXPECT_EQ(disk.remove("\\DISC\\OLD.SRC"), DiskStatus::write_protected);
  EXPECT_EQ(folder.read_file("disc/OLD.SRC"), "precious\r\n");
  EXPECT_EQ(folder.entries("disc"), Lines{"OLD.SRC"});
}

// Root saving someone else's file leaves it theirs, with its mode: another owner, another
// group, or both.
TEST_F(PosixDiskTest, ReplacingAFileKeepsItsOwnerAndGroupWhereTheProcessMaySetThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
  };
  const Case cases[] = {{"another owner and group", 65534, 65534},
                        {"the same owner, another group", geteuid(), 65534},
                        {"another owner, the same group", 65534, getegid()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write_file("THEIRS.SRC", "old\r\n");
    ASSERT_EQ(chown((folder / "THEIRS.SRC").c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod((folder / "THEIRS.SRC").c_str(), 0640), 0);

    ASSERT_EQ(disk.write_lines("THEIRS.SRC", Lines{"new"}), DiskStatus::ok);

    struct stat info {};
    ASSERT_EQ(stat((folder / "THEIRS.SRC").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.read_file("THEIRS.SRC"), "new\r\n");
  }
}

// A save that cannot be put on the disk (the sync fails, as on a disc error) is no save: the
// old file stays as it was, with no temporary beside it.
TEST_F(PosixDiskTest, ASaveWhoseSyncFailsKeepsTheOldFileAndIsReported) {
  const platform::FileSync failing = [](int) {
    errno = EIO;
    return -1;
  };
  platform::PosixDisk unsyncable(drives_for(folder), {}, failing);
  folder.write_file("OLD.SRC", "precious\r\n");
  EXPECT_EQ(unsyncable.write_lines("OLD.SRC", Lines{"new"}), DiskStatus::io_error);
  EXPECT_EQ(folder.read_file("OLD.SRC"), "precious\r\n");
  EXPECT_EQ(folder.entries(), Lines{"OLD.SRC"});
}

TEST_F(PosixDiskTest, HostPathSpellsExistingComponentsAsTheHostDoes) {
  folder.write_file("Keys/Mine.SRC", "");
  // Components are matched one at a time. In the next two cases Keys is found but MINE.DEF is not,
  // so only the folder takes the host's spelling, and with NEW missing the rest stays as typed.
  EXPECT_EQ(disk.host_path("\\KEYS\\MINE.SRC"), folder / "Keys/Mine.SRC");
  EXPECT_EQ(disk.host_path("KEYS\\MINE.DEF"), folder / "Keys/MINE.DEF");
  EXPECT_EQ(disk.host_path("\\NEW\\MINE.SRC"), folder / "NEW/MINE.SRC");
  // No path results from an unmapped drive, nor from the empty component between two backslashes.
  EXPECT_EQ(disk.host_path("Q:MINE.SRC"), std::nullopt);
  EXPECT_EQ(disk.host_path("A\\\\B"), std::nullopt);
}

// Several errors share one status: no space and an exceeded quota both count as a full disk. EFBIG
// is not listed here, but the test with the file size limit goes through it.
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
