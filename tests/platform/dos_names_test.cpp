/*
 * Checks the mapping of DOS names to host paths against real folders, because the result depends
 * on which spellings exist on the disk. The fixture builds a tree and a DriveMap anew for each
 * test, and some tests then move the current drive or the working directory before they resolve
 * names through that map. The tests of the default map and of the map read from the environment
 * build their own, and wildcard matching is checked on plain strings.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <string>

#include "tests/support/temporary_folder.h"

namespace {

using platform::DiskStatus;
using platform::DriveMap;
using platform::resolve_dos_name;
using testing_support::TemporaryFolder;

// Drive D: is a temporary folder holding this tree, and the current directory is WORK/SUB:
//   Keys/Mine.SRC  work/Local.src  work/sub/  case/{KEYS.SRC,Keys.Src,keys.src}
// Drive E: is its Keys folder, drive W: its work folder (which holds the current directory
// without being the current drive); drive F: names a folder that does not exist.
class DosNamesTest : public ::testing::Test {
 protected:
  DosNamesTest() {
    folder.write_file("Keys/Mine.SRC", "");
    folder.write_file("work/Local.src", "");
    folder.make_folder("work/sub");
    folder.write_file("case/KEYS.SRC", "");
    folder.write_file("case/Keys.Src", "");
    folder.write_file("case/keys.src", "");
    drives.set_folder('D', folder.path());
    // The letter is given in lower case here and the names below say E:, so the map must take
    // drive letters in either case.
    drives.set_folder('e', folder / "Keys");
    // This folder is not made, so F: is a mapped letter that still gives not_ready, beside Q:,
    // which has no folder at all.
    drives.set_folder('F', folder / "missing");
    drives.set_folder('W', folder / "work");
    drives.set_current_drive('D');
    drives.set_working_directory(folder / "work/sub");
  }

  TemporaryFolder folder;
  DriveMap drives;
};

struct Resolution {
  const char* dos_name;
  const char* host_below_folder;  // relative to the temporary folder
};

TEST_F(DosNamesTest, ResolvesNamesToHostPathsInHostSpelling) {
  // Parts that exist take the host's spelling and the others stay as written: \KEYS\NEW\FILE.TXT
  // gives Keys/NEW/FILE.TXT. A ".." at the top of the drive stays there: from work/sub two of the
  // five reach the top and the other three change nothing. It also takes back a part that does not
  // exist, as in \NOPE\..\KEYS. Among names that differ only in case an exact match wins; kEYS.sRC
  // matches none exactly and gives KEYS.SRC, the first in byte order.
  const Resolution cases[] = {
      {"LOCAL.SRC", "work/sub/LOCAL.SRC"},
      {"..\\LOCAL.SRC", "work/Local.src"},
      {"..\\..\\KEYS\\MINE.SRC", "Keys/Mine.SRC"},
      {"..\\..\\..\\..\\..\\KEYS\\MINE.SRC", "Keys/Mine.SRC"},
      {"\\KEYS\\MINE.SRC", "Keys/Mine.SRC"},
      {"d:\\keys\\mine.src", "Keys/Mine.SRC"},
      {"D:\\KEYS\\.\\.\\MINE.SRC", "Keys/Mine.SRC"},
      {"\\WORK\\SUB\\..\\..\\KEYS\\MINE.SRC", "Keys/Mine.SRC"},
      {"\\NOPE\\..\\KEYS", "Keys"},
      {"\\KEYS\\NEW\\FILE.TXT", "Keys/NEW/FILE.TXT"},
      {"\\KEYS\\", "Keys"},
      {"\\", ""},
      {"D:", "work/sub"},
      {"..", "work"},
      {"\\CASE\\KEYS.SRC", "case/KEYS.SRC"},
      {"\\CASE\\keys.src", "case/keys.src"},
      {"\\CASE\\Keys.Src", "case/Keys.Src"},
      {"\\CASE\\kEYS.sRC", "case/KEYS.SRC"},
      {"E:MINE.SRC", "Keys/Mine.SRC"},
      {"E:..\\..\\X.SRC", "Keys/X.SRC"},
      {"E:\\MINE.SRC", "Keys/Mine.SRC"},
      // Another drive's relative names start in its own folder, even when the working
      // directory lies in it.
      {"W:LOCAL.SRC", "work/Local.src"},
      {"W:SUB\\X.SRC", "work/sub/X.SRC"},
  };
  for (const auto& c : cases) {
    const auto resolved = resolve_dos_name(drives, c.dos_name);
    EXPECT_EQ(resolved.status, DiskStatus::ok) << c.dos_name;
    EXPECT_EQ(resolved.path, folder / c.host_below_folder) << c.dos_name;
  }
}

TEST_F(DosNamesTest, ReportsNamesThatCannotBeMapped) {
  // The length 9 keeps the NUL inside the string; without it the name would end at MINE, which is
  // valid. A name that is wrong in itself gives invalid_name, while a well-formed name on a drive
  // that cannot be used gives not_ready.
  const std::map<std::string, DiskStatus> cases = {
      {"", DiskStatus::invalid_name},
      {"KEYS\\\\MINE.SRC", DiskStatus::invalid_name},
      {"\\\\SERVER\\SHARE", DiskStatus::invalid_name},
      {"KEYS/MINE.SRC", DiskStatus::invalid_name},
      {std::string("MINE\0.SRC", 9), DiskStatus::invalid_name},
      {"1:MINE.SRC", DiskStatus::invalid_name},
      {"KEYS:MINE", DiskStatus::invalid_name},
      {"Q:MINE.SRC", DiskStatus::not_ready},
      {"F:\\MINE.SRC", DiskStatus::not_ready},
  };
  for (const auto& [name, status] : cases)
    EXPECT_EQ(resolve_dos_name(drives, name).status, status) << name;
}

TEST_F(DosNamesTest, WorkingDirectoryOutsideTheDriveFolderStartsRelativeNamesAtItsTop) {
  // Drive E: is the Keys folder and the working directory is work/sub, which lies outside it, so
  // the name is looked up in Keys itself.
  drives.set_current_drive('E');
  EXPECT_EQ(resolve_dos_name(drives, "MINE.SRC").path, folder / "Keys/Mine.SRC");
}

// The drive's folder is a prefix of the working directory's name without being its parent.
TEST_F(DosNamesTest, AWorkingDirectoryBesideTheDriveFolderStartsRelativeNamesAtTheDrivesTop) {
  folder.make_folder("c");
  folder.make_folder("cx/work");
  drives.set_folder('D', folder / "c");
  drives.set_working_directory(folder / "cx/work");
  EXPECT_EQ(resolve_dos_name(drives, "MINE.SRC").path, folder / "c/MINE.SRC");
  EXPECT_EQ(platform::current_directory_name(drives), "D:\\");
}

TEST_F(DosNamesTest, TheCurrentDirectoryIsNamedAsAPromptShowsIt) {
  EXPECT_EQ(platform::current_directory_name(drives), "D:\\WORK\\SUB");
  drives.set_current_drive('E');
  EXPECT_EQ(platform::current_directory_name(drives), "E:\\");
  drives.set_current_drive('F');
  // The folder of F: does not exist, yet the drive can still be named as the current one.
  EXPECT_EQ(platform::current_directory_name(drives), "F:\\");
}

TEST_F(DosNamesTest, FolderAndLeafKeepTheLeafAsWritten) {
  // The folder part is matched ignoring case, but the leaf may be a pattern and so is not looked
  // up on the disk.
  const auto resolved = platform::resolve_dos_folder(drives, "\\keys\\M*.s?c");
  EXPECT_EQ(resolved.status, DiskStatus::ok);
  EXPECT_EQ(resolved.folder, folder / "Keys");
  EXPECT_EQ(resolved.leaf, "M*.s?c");
  // A last part of ".." names a folder, so it is resolved with the rest and leaves no leaf.
  EXPECT_EQ(platform::resolve_dos_folder(drives, "\\KEYS\\..").leaf, "");
}

TEST(DosNamesDefaultMap, DriveCIsTheRootAndRelativeNamesUseTheWorkingDirectory) {
  TemporaryFolder folder;
  folder.write_file("Keys/Mine.SRC", "");
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The working directory belongs to the whole process. Both names are resolved while it is Keys,
  // and it is put back before the results are compared, so that a failed comparison cannot leave
  // later tests in a folder that is gone.
  ASSERT_EQ(chdir((folder / "Keys").c_str()), 0);

  const DriveMap drives;
  const auto relative = resolve_dos_name(drives, "MINE.SRC");
  std::string upper_folder = folder.path();
  // Turns the host path into a DOS one in capitals, such as /tmp/ab into \TMP\AB, so that each
  // part of the way from the root has to be found ignoring case.
  for (auto& c : upper_folder) c = c == '/' ? '\\' : static_cast<char>(toupper(c));
  const auto absolute = resolve_dos_name(drives, "C:" + upper_folder + "\\KEYS\\MINE.SRC");
  EXPECT_EQ(chdir(previous), 0);

  EXPECT_EQ(relative.path, folder / "Keys/Mine.SRC");
  EXPECT_EQ(absolute.path, folder / "Keys/Mine.SRC");
  EXPECT_EQ(resolve_dos_name(drives, "A:X").status, DiskStatus::not_ready);
}

TEST(DriveMapFromEnvironment, MapsTheNamedLettersOnly) {
  TemporaryFolder folder;
  const std::map<std::string, std::string> variables = {
      {"KEYSUITE_DRIVE_A", folder.path() + "//"},
      {"KEYSUITE_DRIVE_C", folder / "c"},
      {"KEYSUITE_DRIVE_B", ""},
  };
  // A null pointer stands for an unset variable. The other pointers lead into `variables`, which
  // outlives the call.
  const auto drives = DriveMap::from_environment([&](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  });
  // The two slashes added to the value of A are taken off. B, set to an empty string, counts as
  // not mapped.
  EXPECT_EQ(drives.folder('A'), folder.path());
  EXPECT_EQ(drives.folder('c'), folder / "c");
  EXPECT_EQ(drives.folder('B'), std::nullopt);
  EXPECT_EQ(drives.folder('Z'), std::nullopt);
  EXPECT_EQ(drives.current_drive(), 'C');
}

TEST(DosPattern, MatchesWildcardsIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"MINE.SRC", "mine.src", true},
      {"MINE.SRC", "mine.sr", false},
      {"*.SRC", "Mine.src", true},
      {"*.SRC", "mine.src.bak", false},
      {"M?NE.*", "MINE.DEF", true},
      {"M??E", "MIE", false},
      {"*.*", "README", true},
      {"MINE.*", "MINE", true},
      {"MINE.*", "MINER", false},
      {"*", "", true},
      {"?", "", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*a", "banana", true},
      {"\xB0*", "\xB0x", true},
      {"\xE9", "\xC9", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::matches_dos_pattern(c.pattern, c.name), c.matches)
        << c.pattern << " / " << c.name;
}

}  // namespace
