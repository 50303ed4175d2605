// The same cases over the in-memory disk and the real one, so that the disk the other tests
// run on keeps the real disk's contract.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_disk.h"
#include "tests/platform/another_user.h"
#include "tests/support/memory_disk.h"
#include "tests/support/temporary_folder.h"

namespace {

using platform::DiskStatus;
using Lines = std::vector<std::string>;

// A disk under test with the means to set up and inspect its files behind its back. The names
// given to those means are DOS names from the root of the current drive, spelled as the host
// is to hold them.
class DiskUnderTest {
 public:
  // The fixture deletes the backends through a pointer to this base, which needs a virtual
  // destructor.
  virtual ~DiskUnderTest() = default;
  // The fixture takes this reference once, at construction, so an implementation must keep the
  // same object alive and change it in place.
  virtual platform::Disk& disk() = 0;
  // Folders named on the way are made as needed: the tests put "Keys\\Mine.Src" without making
  // Keys first.
  virtual void put(std::string_view name, std::string_view bytes) = 0;
  virtual void make_folder(std::string_view name) = 0;
  // The bytes of the file the disk finds under a name.
  virtual std::optional<std::string> contents(std::string_view name) = 0;
  // Writes while the disk has no room for the lines.
  virtual DiskStatus write_while_full(std::string_view name,
                                      std::span<const std::string> lines) = 0;
  // The name of a file that is there but whose reading fails.
  virtual std::string file_failing_to_read() = 0;
  // Makes a file or a folder read-only for the writes of as_bound_user.
  virtual void make_read_only(std::string_view name) = 0;
  // What the disk says to a write made by a user whom read-only files and folders stop;
  // nothing when there is no such user to be had (root writes whatever the modes say).
  virtual std::optional<DiskStatus> as_bound_user(
      const std::function<DiskStatus(platform::Disk&)>& write) = 0;
  // The current directory is removed while the disk is in use.
  virtual void remove_current_folder() = 0;
};

class MemoryDiskUnderTest : public DiskUnderTest {
 public:
  platform::Disk& disk() override { return disk_; }
  void put(std::string_view name, std::string_view bytes) override {
    disk_.put(name, std::string(bytes));
  }
  void make_folder(std::string_view name) override { disk_.add_folder(name); }
  std::optional<std::string> contents(std::string_view name) override {
    return disk_.contents(name);
  }
  // The disk is full for this one write only, so the checks that follow see a working disk.
  DiskStatus write_while_full(std::string_view name, std::span<const std::string> lines) override {
    disk_.set_full(true);
    const auto status = disk_.write_lines(name, lines);
    disk_.set_full(false);
    return status;
  }
  std::string file_failing_to_read() override {
    disk_.put("FAULTY.SRC", "x\r\n");
    // The fault is not switched off again, so a test should ask for this file after its other
    // reads.
    disk_.set_read_fault(true);
    return "FAULTY.SRC";
  }
  void make_read_only(std::string_view name) override { disk_.protect(name); }
  std::optional<DiskStatus> as_bound_user(
      const std::function<DiskStatus(platform::Disk&)>& write) override {
    // Protection in the memory disk does not depend on who writes, so the write is made directly
    // and there is always an answer.
    return write(disk_);
  }
  void remove_current_folder() override { disk_.set_current_folder_gone(true); }

 private:
  testing_support::MemoryDisk disk_;
};

// Drive D: is a temporary folder and the current drive, the current directory its top; P: is
// the process's own /proc folder.
class PosixDiskUnderTest : public DiskUnderTest {
 public:
  PosixDiskUnderTest() : disk_(drives_for(folder_)) {}
  // The process must be taken back to where it was, or later tests would run in a removed folder.
  // The descriptor is negative unless remove_current_folder changed directory. This body runs
  // before the members are destroyed, so the process has left before the temporary folder goes.
  ~PosixDiskUnderTest() override {
    if (previous_directory_ < 0) return;
    EXPECT_EQ(fchdir(previous_directory_), 0);
    close(previous_directory_);
  }

  platform::Disk& disk() override { return disk_; }
  void put(std::string_view name, std::string_view bytes) override {
    // Goes straight to the host folder and not through the disk, so a fault in the disk's own
    // writing cannot hide itself.
    folder_.write_file(host_relative(name), bytes);
  }
  void make_folder(std::string_view name) override { folder_.make_folder(host_relative(name)); }
  std::optional<std::string> contents(std::string_view name) override {
    // The lookup is the disk's own, so a name is found whatever its case. Once the current folder
    // is gone, a relative name has no host path and gives nothing, even if such a file is at the
    // top.
    const auto path = disk_.host_path(name);
    if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
    // Binary mode gives the raw bytes, so the tests can check the CR LF pairs.
    std::ifstream in(*path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file size limit makes the write itself fail half-way, as a full disk would.
  DiskStatus write_while_full(std::string_view name, std::span<const std::string> lines) override {
    // The limit binds the whole process, so it is in force for this one write only.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, since a process without privileges
    // could not raise it again afterwards.
    small.rlim_cur = 1000;
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the disk can report. It is ignored before the
    // limit is set, and its handler comes back after the limit is lifted.
    const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const auto status = disk_.write_lines(name, lines);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previous_handler);
    return status;
  }
  // Reading the process's memory from address 0, which is never mapped, fails with EIO.
  std::string file_failing_to_read() override { return "P:\\MEM"; }
  // The top folder is opened to every user, so that only the modes made here stop one.
  void make_read_only(std::string_view name) override {
    const auto path = disk_.host_path(name);
    // A failed assertion leaves only this method, not the test that called it.
    ASSERT_TRUE(path);
    const bool folder = std::filesystem::is_directory(*path);
    // A folder keeps its search bits in 0555, so the files in it can still be reached and only
    // changes to its entries are refused. A file gets 0444.
    std::filesystem::permissions(
        *path, folder ? std::filesystem::perms(0555) : std::filesystem::perms(0444));
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
  }
  std::optional<DiskStatus> as_bound_user(
      const std::function<DiskStatus(platform::Disk&)>& write) override {
    // The status travels as a plain number, because the action may run in a child process and come
    // back as its result. Files written there stay on the disk, but changes to objects in the
    // child's memory are lost.
    const auto status =
        platform_testing::as_user_bound_by_modes([&] { return static_cast<int>(write(disk_)); });
    if (!status) return std::nullopt;
    return static_cast<DiskStatus>(*status);
  }
  // As it happens: the process works in a folder that is then removed, so that the working
  // directory can no longer be found.
  void remove_current_folder() override {
    // A descriptor is kept instead of a path, so fchdir can return to the old directory without
    // looking up its name again.
    previous_directory_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(previous_directory_, 0);
    folder_.make_folder("work");
    ASSERT_EQ(chdir((folder_ / "work").c_str()), 0);
    // Linux lets a process remove the directory it is working in. The process stays there, but the
    // directory no longer has a name to be found by.
    ASSERT_EQ(rmdir((folder_ / "work").c_str()), 0);
    auto drives = drives_for(folder_);
    drives.set_working_directory({});
    // Assigned into the existing object, so the reference that the fixture already holds now sees
    // the drive map without a working directory.
    disk_ = platform::PosixDisk(std::move(drives));
  }

 private:
  // Q: is left out on purpose of the map here: the tests use it as a valid letter with no drive
  // behind it.
  static platform::DriveMap drives_for(const testing_support::TemporaryFolder& folder) {
    platform::DriveMap drives;
    drives.set_folder('D', folder.path());
    // Makes P:\MEM stand for /proc/self/mem, the file whose reading fails.
    drives.set_folder('P', "/proc/self");
    drives.set_current_drive('D');
    drives.set_working_directory(folder.path());
    return drives;
  }
  static std::string host_relative(std::string_view name) {
    // One leading backslash is dropped, as the result is joined to the temporary folder:
    // "\\KEYS.SRC" becomes "KEYS.SRC" and "Keys\\Mine.Src" becomes "Keys/Mine.Src". Case is kept,
    // and a drive letter is not handled.
    std::string relative(name.substr(name.starts_with('\\') ? 1 : 0));
    for (auto& c : relative)
      if (c == '\\') c = '/';
    return relative;
  }

  // Must stay ahead of disk_: members are initialised in order of declaration, and disk_ is built
  // from this folder's path.
  testing_support::TemporaryFolder folder_;
  platform::PosixDisk disk_;
  int previous_directory_ = -1;
};

struct Backend {
  const char* name;
  // A maker and not a disk, so each test starts on a fresh, empty one.
  std::function<std::unique_ptr<DiskUnderTest>()> make;
  // GoogleTest finds this by argument-dependent lookup and prints the name where it would
  // otherwise dump the object's bytes.
  friend void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }
};

class DiskContract : public ::testing::TestWithParam<Backend> {
 protected:
  DiskContract() : under(GetParam().make()), disk(under->disk()) {}

  // The default limit is above the line count of the files read with it here, so lines are left
  // out only where a test passes its own limit.
  platform::ReadResult read(std::string_view name, std::size_t keep = 100) {
    return disk.read_lines(name, keep);
  }

  // Declared before `disk`, whose initialiser calls through this pointer.
  std::unique_ptr<DiskUnderTest> under;
  platform::Disk& disk;
};

TEST_P(DiskContract, ReadSplitsLinesAtEveryKindOfLineEndAndKeepsBytes) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // CR LF is one line end, but LF CR is two: "a\n\rb" has an empty line in the middle. "\r\r\n\n"
  // splits into CR, CR LF and LF, three empty lines. A last line without an end still counts,
  // while an end at the very end of the file opens no further line. A zero byte and 0x1A are
  // ordinary content and do not end the file; the explicit lengths keep the zero byte in the test
  // strings.
  const Case cases[] = {
      {"ON a\rPRESS b\r", {"ON a", "PRESS b"}},
      {"ON a\r\nPRESS b\r\n", {"ON a", "PRESS b"}},
      {"ON a\nPRESS b\n", {"ON a", "PRESS b"}},
      {"ON a\r\nENDMACROS", {"ON a", "ENDMACROS"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\rc\nd\n\r\ne", {"a", "b", "c", "d", "", "e"}},
      {"\xB0\xDB\xFF \x80\r\n", {"\xB0\xDB\xFF \x80"}},
      {std::string("a\0b\x1A\r\n", 6), {std::string("a\0b\x1A", 4)}},
  };
  for (const auto& c : cases) {
    // Every row overwrites the same file, so put must replace old bytes completely.
    under->put("IN.SRC", c.bytes);
    const auto result = read("in.src");
    EXPECT_EQ(result.status, DiskStatus::ok);
    EXPECT_EQ(result.lines, c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(result.lines_left_out, 0u);
  }
}

TEST_P(DiskContract, WrittenLinesEndWithCrLfAndReadBackAsWritten) {
  using namespace std::string_literals;
  const Lines lines = {"ON f1 [ ]", "", "PRESS \xB0\xFF", std::string("a\0b", 3), "ENDMACROS"};
  ASSERT_EQ(disk.write_lines("MINE.SRC", lines), DiskStatus::ok);
  // The s suffix keeps the full length of the expected text; as a plain C string it would end at
  // the zero byte in the fourth line.
  EXPECT_EQ(under->contents("MINE.SRC"),
            "ON f1 [ ]\r\n\r\nPRESS \xB0\xFF\r\na\0b\r\nENDMACROS\r\n"s);
  EXPECT_EQ(read("MINE.SRC").lines, lines);

  // Reading and writing back turns mixed line ends into CR LF and ends the last line too, so "d"
  // comes back as "d\r\n".
  under->put("MIXED.SRC", "a\rb\nc\r\n\nd");
  const auto mixed = read("MIXED.SRC");
  ASSERT_EQ(disk.write_lines("MIXED.SRC", mixed.lines), DiskStatus::ok);
  EXPECT_EQ(under->contents("MIXED.SRC"), "a\r\nb\r\nc\r\n\r\nd\r\n");

  // No lines give a file of zero bytes, which differs from one empty line, written as "\r\n".
  ASSERT_EQ(disk.write_lines("EMPTY.SRC", Lines{}), DiskStatus::ok);
  EXPECT_EQ(under->contents("EMPTY.SRC"), "");
  EXPECT_TRUE(read("EMPTY.SRC").lines.empty());
}

TEST_P(DiskContract, ALimitKeepsTheFirstLinesAndCountsTheRest) {
  struct Case {
    std::string bytes;
    std::size_t keep;
    Lines lines;
    std::size_t left_out;
    std::string last_line;  // only when lines were left out
  };
  // Lines over the limit are still read to be counted, and the last of them is reported: keeping 2
  // of "1, 2, 3, 4" leaves out 2 and gives "4". An empty last line counts as well:
  // "1\r\n2\r\n\r\n" keeping 1 leaves out "2" and "".
  const Case cases[] = {
      {"1\r\n2\n3\r4", 0, {}, 4, "4"},
      {"1\r\n2\n3\r4", 2, {"1", "2"}, 2, "4"},
      {"1\r\n2\n3\r4", 3, {"1", "2", "3"}, 1, "4"},
      {"1\r\n2\n3\r4", 4, {"1", "2", "3", "4"}, 0, ""},
      {"1\r\n2\n3\r4", 10, {"1", "2", "3", "4"}, 0, ""},
      {"1\r\n2\r\n\r\n", 1, {"1"}, 2, ""},
      {"\n\n\n\n\n", 2, {"", ""}, 3, ""},
      {"", 0, {}, 0, ""},
  };
  for (const auto& c : cases) {
    under->put("IN.SRC", c.bytes);
    const auto result = read("IN.SRC", c.keep);
    const auto label = testing::PrintToString(c.bytes) + " keeping " + std::to_string(c.keep);
    EXPECT_EQ(result.status, DiskStatus::ok) << label;
    EXPECT_EQ(result.lines, c.lines) << label;
    EXPECT_EQ(result.lines_left_out, c.left_out) << label;
    if (c.left_out > 0) {
      EXPECT_EQ(result.last_line, c.last_line) << label;
    }
  }
}

TEST_P(DiskContract, ALongLineKeepsItsStartAndIsCountedAsCut) {
  const auto longest = platform::longest_kept_line;
  const std::string just_fits(longest, 'a');
  const std::string too_long = std::string(longest, 'b') + "lost";
  // Four lines: one of exactly the longest kept length, one four characters over, a short one, and
  // the long one again without a line end.
  under->put("LONG.SRC", just_fits + "\r\n" + too_long + "\r\nshort\r\n" + too_long);

  const auto kept = read("LONG.SRC", 3);
  ASSERT_EQ(kept.lines.size(), 3u);
  EXPECT_EQ(kept.lines[0], just_fits);
  EXPECT_EQ(kept.lines[1], std::string(longest, 'b'));
  EXPECT_EQ(kept.lines[2], "short");
  // Only kept lines count as cut. The fourth line is over length too and last_line holds just its
  // start, yet it adds to lines_left_out alone.
  EXPECT_EQ(kept.lines_cut, 1u);
  EXPECT_EQ(kept.lines_left_out, 1u);
  EXPECT_EQ(kept.last_line, std::string(longest, 'b'));

  const auto none = read("LONG.SRC", 0);
  EXPECT_EQ(none.lines_left_out, 4u);
  // With nothing kept nothing counts as cut, although two of the four lines are too long.
  EXPECT_EQ(none.lines_cut, 0u);
}

TEST_P(DiskContract, NamesMatchWithoutRegardToCase) {
  under->put("Keys\\Mine.Src", "old\r\n");
  EXPECT_EQ(read("\\KEYS\\MINE.SRC").lines, Lines{"old"});
  EXPECT_EQ(read("keys\\mine.src").lines, Lines{"old"});
  EXPECT_TRUE(disk.file_exists("kEyS\\MiNe.sRc"));

  // Writing under another spelling must replace the existing file. Had it made a second one beside
  // it, the single remove below would leave one behind and the last check would still find a file.
  ASSERT_EQ(disk.write_lines("KEYS\\MINE.SRC", Lines{"new"}), DiskStatus::ok);
  EXPECT_EQ(under->contents("Keys\\Mine.Src"), "new\r\n");
  EXPECT_EQ(disk.create_new("keys\\MINE.src"), DiskStatus::exists);
  EXPECT_EQ(disk.remove("keys\\MINE.src"), DiskStatus::ok);
  EXPECT_FALSE(disk.file_exists("\\KEYS\\MINE.SRC"));
}

TEST_P(DiskContract, OnlyTheBackslashSeparatesComponents) {
  under->put("Keys\\Mine.Src", "old\r\n");
  // The slash is a separator to the POSIX host, so the disk has to refuse it before a name gets
  // that far. file_exists and host_path have no status to return and answer with false and
  // nothing.
  EXPECT_EQ(read("KEYS/MINE.SRC").status, DiskStatus::invalid_name);
  EXPECT_EQ(disk.write_lines("KEYS/MINE.SRC", Lines{"x"}), DiskStatus::invalid_name);
  EXPECT_EQ(disk.create_new("KEYS/NEW.SRC"), DiskStatus::invalid_name);
  EXPECT_EQ(disk.remove("KEYS/MINE.SRC"), DiskStatus::invalid_name);
  EXPECT_FALSE(disk.file_exists("KEYS/MINE.SRC"));
  EXPECT_FALSE(disk.file_exists("KEYS/*"));
  EXPECT_EQ(disk.host_path("KEYS/MINE.SRC"), std::nullopt);
  // The refused write and remove must not have reached the file that the same name with a slash
  // would mean to the host.
  EXPECT_EQ(under->contents("Keys\\Mine.Src"), "old\r\n");
  EXPECT_EQ(read("KEYS\\MINE.SRC").lines, Lines{"old"});
}

TEST_P(DiskContract, DotsWorkAsInDosAndNeverClimbAboveTheRoot) {
  under->put("Keys\\Mine.Src", "old\r\n");
  // Dots are worked out on the name itself, so "\\NOPE\\.." is fine although NOPE does not exist;
  // a POSIX path lookup would fail there. A ".." at the root stays at the root.
  for (const char* name : {"\\KEYS\\..\\KEYS\\.\\MINE.SRC", "..\\..\\KEYS\\MINE.SRC",
                           "\\NOPE\\..\\KEYS\\MINE.SRC", ".\\KEYS\\MINE.SRC"})
    EXPECT_EQ(read(name).lines, Lines{"old"}) << name;
  EXPECT_TRUE(disk.file_exists("\\..\\KEYS\\M*"));
}

TEST_P(DiskContract, FileExistsMatchesRegularFilesWithWildcardsInTheLastComponent) {
  under->put("Keys\\Mine.SRC", "");
  under->put("Keys\\README", "");
  under->put(".hidden", "");
  // A folder whose name looks like a file's, so that a match by name alone would give a wrong
  // answer.
  under->make_folder("Dirs\\Sub.SRC");
  struct Case {
    const char* pattern;
    bool exists;
  };
  // A pattern must cover the whole name: "MINE.S" does not match MINE.SRC, and the "?" in
  // "MINE.SRC?" needs a character of its own. As in DOS, "README.*" also finds a name without an
  // extension. In "*.hid*" the first star matches nothing, which finds .hidden. Wildcards in a
  // folder component match nothing, and a missing folder or an unmapped drive gives false, not an
  // error.
  const Case cases[] = {
      {"\\KEYS\\MINE.SRC", true},
      {"keys\\mine.src", true},
      {"\\keys\\m?ne.*", true},
      {"\\KEYS\\*.SRC", true},
      {"\\KEYS\\*.DEF", false},
      {"\\KEYS\\README.*", true},
      {"\\KEYS\\*.*", true},
      {"\\KEYS\\M*", true},
      {"\\KEYS\\*E", true},
      {"\\KEYS\\MINE.S", false},
      {"\\KEYS\\?INE.SR", false},
      {"\\KEYS\\MINE.SRC?", false},
      {"\\K*\\MINE.SRC", false},
      {"\\KEY?\\MINE.SRC", false},
      {"\\KEYS", false},
      {"\\KEYS\\", false},
      {"\\DIRS\\*", false},
      {"\\DIRS\\SUB.SRC", false},
      {".HIDDEN", true},
      {"*.hid*", true},
      {"\\NOPE\\*", false},
      {"Q:MINE.SRC", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(disk.file_exists(c.pattern), c.exists) << c.pattern;
}

TEST_P(DiskContract, FoldersAreNeverFiles) {
  under->make_folder("Dirs\\Sub.SRC");
  EXPECT_FALSE(disk.file_exists("\\DIRS\\SUB.SRC"));
  EXPECT_EQ(read("\\DIRS\\SUB.SRC").status, DiskStatus::not_a_file);
  EXPECT_EQ(read("\\DIRS\\").status, DiskStatus::not_a_file);
  EXPECT_EQ(read("\\").status, DiskStatus::not_a_file);
  // The same folder gives a different status to each operation: not_a_file to a read,
  // write_protected to a write, exists to create_new and not_found to remove. The final read
  // confirms that the folder outlived them all.
  EXPECT_EQ(disk.write_lines("\\DIRS\\SUB.SRC", Lines{"x"}), DiskStatus::write_protected);
  EXPECT_EQ(disk.create_new("\\DIRS\\SUB.SRC"), DiskStatus::exists);
  EXPECT_EQ(disk.remove("\\DIRS\\SUB.SRC"), DiskStatus::not_found);
  EXPECT_EQ(read("\\DIRS\\SUB.SRC").status, DiskStatus::not_a_file);
}

TEST_P(DiskContract, CreateNewMakesAnEmptyFileButNeverTouchesAnExistingOne) {
  under->put("Like-Wow.Man", "keep me");
  EXPECT_EQ(disk.create_new("LIKE-WOW.MAN"), DiskStatus::exists);
  // Being told that the file exists is not enough: its bytes must also be unchanged, since opening
  // with truncation would already have emptied it.
  EXPECT_EQ(under->contents("Like-Wow.Man"), "keep me");

  EXPECT_EQ(disk.create_new("NEW.MAN"), DiskStatus::ok);
  EXPECT_EQ(under->contents("NEW.MAN"), "");
  EXPECT_TRUE(disk.file_exists("NEW.MAN"));
  // Missing folders are not created on the way; the call fails instead.
  EXPECT_EQ(disk.create_new("\\NOPE\\NEW.MAN"), DiskStatus::not_found);
  EXPECT_EQ(disk.create_new("Q:NEW.MAN"), DiskStatus::not_ready);
}

TEST_P(DiskContract, RemoveDeletesRegularFilesOnly) {
  under->put("Probe.Man", "");
  under->make_folder("FOLDER");
  EXPECT_EQ(disk.remove("PROBE.MAN"), DiskStatus::ok);
  EXPECT_FALSE(disk.file_exists("PROBE.MAN"));
  EXPECT_EQ(disk.remove("PROBE.MAN"), DiskStatus::not_found);
  // A folder counts as not found here, and the read at the end shows that it is still there.
  EXPECT_EQ(disk.remove("FOLDER"), DiskStatus::not_found);
  EXPECT_EQ(disk.remove("\\NOPE\\PROBE.MAN"), DiskStatus::not_found);
  EXPECT_EQ(disk.remove("Q:PROBE.MAN"), DiskStatus::not_ready);
  EXPECT_EQ(read("FOLDER").status, DiskStatus::not_a_file);
}

TEST_P(DiskContract, ReadReportsWhatStopsIt) {
  under->make_folder("KEYS");
  EXPECT_EQ(read("KEYS").status, DiskStatus::not_a_file);
  EXPECT_EQ(read("NONE.SRC").status, DiskStatus::not_found);
  EXPECT_EQ(read("\\NOPE\\NONE.SRC").status, DiskStatus::not_found);
  // Reading does not expand wildcards, so this fails even though a folder beginning with K is
  // there.
  EXPECT_EQ(read("K*.SRC").status, DiskStatus::not_found);
  EXPECT_EQ(read("Q:\\NONE.SRC").status, DiskStatus::not_ready);
  // Malformed names are told apart from names that merely lead nowhere: an empty component, an
  // empty name and a digit as a drive are invalid, while Q: is well formed and only not ready.
  EXPECT_EQ(read("A\\\\B").status, DiskStatus::invalid_name);
  EXPECT_EQ(read("").status, DiskStatus::invalid_name);
  EXPECT_EQ(read("1:X").status, DiskStatus::invalid_name);

  // Kept to the end, because on the memory disk the read fault stays on once it is set.
  const auto failed = read(under->file_failing_to_read());
  EXPECT_EQ(failed.status, DiskStatus::io_error);
  // A failed read hands back no lines, so a caller cannot mistake part of a file for the whole.
  EXPECT_TRUE(failed.lines.empty());
}

TEST_P(DiskContract, FailedWritesLeaveTheOldFile) {
  under->put("OLD.SRC", "precious\r\n");
  // Sixteen lines of 4096 characters plus CR LF make 65,568 bytes, far beyond the 1000 allowed on
  // the POSIX disk, so the write is stopped part of the way through.
  const Lines lines(16, std::string(4096, 'x'));
  EXPECT_EQ(under->write_while_full("OLD.SRC", lines), DiskStatus::disk_full);
  EXPECT_EQ(under->contents("OLD.SRC"), "precious\r\n");
  EXPECT_EQ(under->write_while_full("NEW.SRC", lines), DiskStatus::disk_full);
  // A new file that could not be finished must not stay behind in part.
  EXPECT_FALSE(disk.file_exists("NEW.SRC"));

  EXPECT_EQ(disk.write_lines("\\NOPE\\X.SRC", lines), DiskStatus::not_found);
  EXPECT_EQ(disk.write_lines("Q:OLD.SRC", lines), DiskStatus::not_ready);
  // Here a regular file stands where a folder is needed, and that is reported as not found.
  EXPECT_EQ(disk.write_lines("OLD.SRC\\X", lines), DiskStatus::not_found);
  EXPECT_FALSE(disk.file_exists("\\NOPE\\X.SRC"));
  EXPECT_EQ(under->contents("OLD.SRC"), "precious\r\n");
}

// Root writes whatever the modes say, so on the real disk these writes are made by another user.
TEST_P(DiskContract, ReadOnlyFilesAndFoldersAreNeitherReplacedNorWrittenInto) {
  under->put("OLD.SRC", "precious\r\n");
  under->put("LOCKED\\IN.SRC", "kept\r\n");
  under->make_read_only("OLD.SRC");
  under->make_read_only("LOCKED");
  const Lines lines{"new"};
  struct Case {
    const char* what;
    std::function<DiskStatus(platform::Disk&)> write;
    DiskStatus status;
  };
  // The first row must succeed: it shows that the user can write in the top folder at all, so the
  // refusals below come from the modes. In the second row the folder is writable, and POSIX would
  // allow a rename over a read-only file there, so the file's own mode has to count as well.
  const Case cases[] = {
      {"a new file beside them", [&](auto& d) { return d.write_lines("NEW.SRC", lines); },
       DiskStatus::ok},
      {"replacing the read-only file", [&](auto& d) { return d.write_lines("OLD.SRC", lines); },
       DiskStatus::write_protected},
      {"replacing a file in the read-only folder",
       [&](auto& d) { return d.write_lines("LOCKED\\IN.SRC", lines); },
       DiskStatus::write_protected},
      {"a new file in the read-only folder",
       [&](auto& d) { return d.write_lines("LOCKED\\NEW.SRC", lines); },
       DiskStatus::write_protected},
      {"creating one there", [](auto& d) { return d.create_new("LOCKED\\NEW.SRC"); },
       DiskStatus::write_protected},
      {"removing one from there", [](auto& d) { return d.remove("LOCKED\\IN.SRC"); },
       DiskStatus::write_protected},
  };
  for (const auto& c : cases) {
    const auto status = under->as_bound_user(c.write);
    // GTEST_SKIP returns from the test, so without such a user it ends here at the first row and
    // the checks after the loop are not made.
    if (!status) GTEST_SKIP() << "running as root, and the user nobody cannot be taken on";
    EXPECT_EQ(*status, c.status) << c.what;
  }
  // Checked by the test process itself, which sees what the other user left on the disk.
  EXPECT_EQ(under->contents("OLD.SRC"), "precious\r\n");
  EXPECT_EQ(under->contents("LOCKED\\IN.SRC"), "kept\r\n");
  EXPECT_FALSE(disk.file_exists("LOCKED\\NEW.SRC"));
  EXPECT_EQ(under->contents("NEW.SRC"), "new\r\n");
}

// A relative name has nowhere to start once the current folder is gone: it is an error, and
// never the top of the drive; names from the top still work.
TEST_P(DiskContract, WithTheCurrentFolderGoneARelativeNameIsAnErrorNeverTheTop) {
  // The file at the top has the same name as the relative one used below, so falling back to the
  // top would show as a changed, removed or found file.
  under->put("KEYS.SRC", "top\r\n");
  under->remove_current_folder();
  const Lines lines{"ON f1 [ ]"};
  EXPECT_EQ(disk.write_lines("KEYS.SRC", lines), DiskStatus::no_current_folder);
  EXPECT_EQ(disk.write_lines("KEYS\\NEW.SRC", lines), DiskStatus::no_current_folder);
  EXPECT_EQ(disk.create_new("NEW.SRC"), DiskStatus::no_current_folder);
  EXPECT_EQ(disk.remove("KEYS.SRC"), DiskStatus::no_current_folder);
  EXPECT_EQ(read("KEYS.SRC").status, DiskStatus::no_current_folder);
  EXPECT_FALSE(disk.file_exists("KEYS.SRC"));
  EXPECT_FALSE(disk.file_exists("*.*"));
  EXPECT_EQ(disk.host_path("KEYS.SRC"), std::nullopt);
  // The leading backslash is needed: on the POSIX backend contents asks the disk for the path, and
  // a relative name would now give nothing whatever is there.
  EXPECT_EQ(under->contents("\\KEYS.SRC"), "top\r\n");
  EXPECT_EQ(under->contents("\\NEW.SRC"), std::nullopt);

  // Names from the root need no current folder, so both reading and writing go on working.
  EXPECT_EQ(read("\\KEYS.SRC").lines, Lines{"top"});
  EXPECT_EQ(disk.write_lines("\\OTHER.SRC", lines), DiskStatus::ok);
  EXPECT_EQ(under->contents("\\OTHER.SRC"), "ON f1 [ ]\r\n");
}

TEST_P(DiskContract, DrivesAreReadableWhenMapped) {
  EXPECT_TRUE(disk.drive_readable(""));
  // A letter without a drive is false in either case, and so is a character that is no drive
  // letter.
  EXPECT_FALSE(disk.drive_readable("Q"));
  EXPECT_FALSE(disk.drive_readable("q"));
  EXPECT_FALSE(disk.drive_readable("1"));
}

// Every DiskContract test runs once for each backend. The last argument puts the backend's name
// into the test's name, so names must be unique and hold only characters that GoogleTest accepts
// there.
INSTANTIATE_TEST_SUITE_P(
    Disks, DiskContract,
    ::testing::Values(Backend{"memory", [] { return std::make_unique<MemoryDiskUnderTest>(); }},
                      Backend{"posix", [] { return std::make_unique<PosixDiskUnderTest>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
