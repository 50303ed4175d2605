/*
 * Checks where unsaved lines are written when they must be rescued, and how that copy is found
 * again. emergency_copy_names builds an ordered list of candidates, write_emergency_copy tries
 * them in turn and reports the name it used, and find_emergency_copy looks through the same kind
 * of list. Most tests run on an in-memory disk that can be made full, protected or failing; the
 * last two use real host folders behind DOS drive letters.
 */
#include "language/emergency_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_disk.h"
#include "tests/support/memory_disk.h"
#include "tests/support/temporary_folder.h"

namespace {

using language::EmergencyCopy;
using platform::DiskStatus;
using Lines = std::vector<std::string>;

const Lines text = {"ON f1 [ ]", "PRESS H I"};
// What a copy of the two lines above must hold: each line ended by CR LF, then the ENDMACROS line
// that the writer adds.
const std::string copy_bytes = "ON f1 [ ]\r\nPRESS H I\r\nENDMACROS\r\n";

class EmergencyCopyTest : public testing::Test {
 protected:
  EmergencyCopy write(std::string_view file_name) {
    return language::write_emergency_copy(
        disk, language::emergency_copy_names(file_name, "QUILMAC"), text);
  }
  // Builds the same names as write(), so a test can ask for the copy by the file name alone; the
  // result is empty when there is no copy.
  std::optional<std::string> find(std::string_view file_name) {
    return language::find_emergency_copy(disk,
                                         language::emergency_copy_names(file_name, "QUILMAC"));
  }

  testing_support::MemoryDisk disk;
};

TEST_F(EmergencyCopyTest, NamesTheFilesOwnCopyFirstAndTheProgramsInTheCurrentDirectory) {
  EXPECT_EQ(language::emergency_copy_names("C:\\KEYS\\MINE.SRC", "QUILMAC"),
            (Lines{"C:\\KEYS\\MINE.SRC.save", "QUILMAC.save"}));
  // A text without a file name has no copy of its own, which leaves the program's as the only
  // candidate.
  EXPECT_EQ(language::emergency_copy_names("", "KEYPILOT"), Lines{"KEYPILOT.save"});
  // Spare folders end in a backslash because the program's copy name is joined straight onto them.
  const Lines spare{"C:\\HOME\\ME\\", "C:\\TMP\\"};
  EXPECT_EQ(language::emergency_copy_names("MINE.SRC", "KEYPILOT", spare),
            (Lines{"MINE.SRC.save", "KEYPILOT.save", "C:\\HOME\\ME\\KEYPILOT.save",
                   "C:\\TMP\\KEYPILOT.save"}));
}

// Once the current folder is removed, neither the file's own copy (a relative name) nor the
// program's can be written there: the copy goes to the first spare folder that takes it, and
// the report says why it is there.
TEST_F(EmergencyCopyTest, WithTheCurrentFolderGoneGoesToTheFirstSpareFolderThatTakesIt) {
  const Lines spare{"C:\\HOME\\ME\\", "C:\\TMP\\"};
  disk.add_folder("\\HOME\\ME");
  disk.add_folder("\\TMP");
  // From here on relative names fail, which rules out the first two of the four candidates.
  disk.set_current_folder_gone(true);
  const auto names = language::emergency_copy_names("KEYS.SRC", "QUILMAC", spare);

  // The third candidate fails as well, so the copy has to reach the fourth, in C:\TMP.
  disk.protect("\\HOME\\ME");
  const auto in_tmp = language::write_emergency_copy(disk, names, text);
  EXPECT_EQ(in_tmp.status, DiskStatus::ok);
  EXPECT_EQ(in_tmp.name, "C:\\TMP\\QUILMAC.save");
  EXPECT_EQ(disk.contents("\\TMP\\QUILMAC.SAVE"), copy_bytes);
  EXPECT_EQ(language::emergency_copy_report(in_tmp),
            "unsaved changes written to C:\\TMP\\QUILMAC.save (the current folder no longer "
            "exists)");

  // The same names on a disk where the home folder can be written: the third candidate is taken
  // and the fourth is not needed.
  testing_support::MemoryDisk home_writable;
  home_writable.add_folder("\\HOME\\ME");
  home_writable.set_current_folder_gone(true);
  EXPECT_EQ(language::write_emergency_copy(home_writable, names, text).name,
            "C:\\HOME\\ME\\QUILMAC.save");
  // A relative name must fail when its folder is gone; resolved against the root instead, it would
  // leave a stray file there.
  EXPECT_FALSE(home_writable.has("\\QUILMAC.SAVE")) << "never at the top of the drive";
  EXPECT_FALSE(home_writable.has("\\KEYS.SRC.SAVE"));
}

TEST_F(EmergencyCopyTest, IsADefinitionFileBesideTheFile) {
  disk.put("\\KEYS\\MINE.SRC", "old\r\n");
  const auto copy = write("\\KEYS\\MINE.SRC");
  EXPECT_EQ(copy.status, DiskStatus::ok);
  EXPECT_EQ(copy.name, "\\KEYS\\MINE.SRC.save");
  EXPECT_EQ(disk.contents("\\KEYS\\MINE.SRC.SAVE"), copy_bytes);
  // The file itself keeps its old bytes; the rescued lines go only into the copy.
  EXPECT_EQ(disk.contents("\\KEYS\\MINE.SRC"), "old\r\n");
  EXPECT_EQ(find("\\KEYS\\MINE.SRC"), "\\KEYS\\MINE.SRC.save");
}

TEST_F(EmergencyCopyTest, NeverReplacesAFileOrFolderButTakesTheNextNumber) {
  disk.put("KEYS.SRC.SAVE", "first\r\n");
  // A folder occupies a name just as a file does, so number 1 is taken too.
  disk.add_folder("KEYS.SRC.SAVE.1");
  disk.put("KEYS.SRC.SAVE.3", "third\r\n");

  // KEYS.SRC.save and number 1 are taken, so the first copy gets 2. The second finds 2 and 3 taken
  // as well and gets 4.
  EXPECT_EQ(write("KEYS.SRC").name, "KEYS.SRC.save.2");
  EXPECT_EQ(write("KEYS.SRC").name, "KEYS.SRC.save.4");
  EXPECT_EQ(disk.contents("KEYS.SRC.SAVE"), "first\r\n");
  EXPECT_EQ(disk.contents("KEYS.SRC.SAVE.3"), "third\r\n");
  EXPECT_EQ(disk.contents("KEYS.SRC.SAVE.4"), copy_bytes);
  EXPECT_EQ(find("KEYS.SRC"), "KEYS.SRC.save.4") << "the newest";
}

TEST_F(EmergencyCopyTest, WithEveryNumberTakenGoesToTheProgramsCopy) {
  disk.put("KEYS.SRC.SAVE", "");
  // The bound is inclusive: the plain name and the numbers 1 to most_numbered_copies must all be
  // taken before the next candidate is tried. Empty files count as taken.
  for (int n = 1; n <= language::most_numbered_copies; ++n)
    disk.put("KEYS.SRC.SAVE." + std::to_string(n), "");
  EXPECT_EQ(write("KEYS.SRC").name, "QUILMAC.save");
  EXPECT_EQ(disk.contents("QUILMAC.SAVE"), copy_bytes);
}

TEST_F(EmergencyCopyTest, AFolderThatCannotBeWrittenSendsTheCopyToTheCurrentDirectory) {
  disk.put("D:\\KEYS\\MINE.SRC", "old\r\n");
  disk.set_drive_ready('D', true);
  // The file can still be read here, but nothing can be created beside it.
  disk.protect("D:\\KEYS");
  const auto copy = write("D:\\KEYS\\MINE.SRC");
  EXPECT_EQ(copy.status, DiskStatus::ok);
  EXPECT_EQ(copy.name, "QUILMAC.save");
  EXPECT_EQ(disk.contents("C:\\QUILMAC.SAVE"), copy_bytes);
  // Finding must go down the list as writing did, or a copy that landed under the program's name
  // would be lost.
  EXPECT_EQ(find("D:\\KEYS\\MINE.SRC"), "QUILMAC.save");

  // Drive A was not made ready on this new disk, so the copy moves on to the program's name.
  testing_support::MemoryDisk gone;
  const auto not_ready = language::write_emergency_copy(
      gone, language::emergency_copy_names("A:MINE.SRC", "QUILMAC"), text);
  EXPECT_EQ(not_ready.name, "QUILMAC.save");
}

// Whatever step of the copy fails, no empty or partial file is left under a copy's name.
TEST_F(EmergencyCopyTest, AFailingWriteLeavesNoCopyAndSaysWhyForTheFirstName) {
  disk.put("KEYS.SRC", "old\r\n");
  disk.set_full(true);
  const auto full = write("KEYS.SRC");
  // Every candidate fails on a full disk; the status and the name reported are those of the first,
  // the place the user would expect.
  EXPECT_EQ(full.status, DiskStatus::disk_full);
  EXPECT_EQ(full.name, "KEYS.SRC.save");
  EXPECT_FALSE(find("KEYS.SRC"));
  disk.set_full(false);

  // The failure hits one write only, so the program's copy then succeeds. An I/O error moves
  // straight to the next candidate and does not try the numbers.
  for (int step = 1; step <= 2; ++step) {
    disk.fail_write(step, DiskStatus::io_error);  // creating the name, writing the lines
    EXPECT_EQ(write("KEYS.SRC").name, "QUILMAC.save") << step;
    EXPECT_FALSE(disk.has("KEYS.SRC.SAVE")) << step;
    ASSERT_TRUE(disk.has("QUILMAC.SAVE"));
    // Frees the name for the next round, which would otherwise get QUILMAC.save.1.
    disk.remove("QUILMAC.SAVE");
  }
  EXPECT_EQ(disk.contents("KEYS.SRC"), "old\r\n");
}

// The copy's name is no 8.3 name, but the real disk takes it as it takes any component.
TEST(EmergencyCopyOnTheRealDisk, IsWrittenBesideTheFileAndFoundWithoutRegardToCase) {
  testing_support::TemporaryFolder folder;
  // The host names are in lower case while the DOS name below is in capitals, so the folder must
  // be matched without regard to case.
  folder.write_file("keys/mine.src", "old\r\n");
  platform::DriveMap drives;
  drives.set_folder('D', folder.path());
  drives.set_current_drive('D');
  drives.set_working_directory(folder.path());
  platform::PosixDisk disk(drives);
  const auto names = language::emergency_copy_names("KEYS\\MINE.SRC", "QUILMAC");

  EXPECT_EQ(language::write_emergency_copy(disk, names, text).name, "KEYS\\MINE.SRC.save");
  EXPECT_EQ(language::write_emergency_copy(disk, names, text).name, "KEYS\\MINE.SRC.save.1");
  EXPECT_EQ(folder.read_file("keys/MINE.SRC.save"), copy_bytes);
  // The copies carry the case of the name they were asked for, inside the existing lower-case
  // folder.
  EXPECT_EQ(folder.entries("keys"), (Lines{"MINE.SRC.save", "MINE.SRC.save.1", "mine.src"}));
  EXPECT_EQ(folder.read_file("keys/mine.src"), "old\r\n");
  // The answer keeps the spelling of the question, although the copy on the host is
  // MINE.SRC.save.1.
  EXPECT_EQ(language::find_emergency_copy(
                disk, language::emergency_copy_names("keys\\Mine.Src", "QUILMAC")),
            "keys\\Mine.Src.save.1");
}

// The real disk: the working directory is gone; the spare host folders are offered by their
// DOS names, those that do not exist left out, and the copy lands in the first.
TEST(EmergencyCopyOnTheRealDisk, WithTheCurrentFolderGoneLandsInTheSpareFolder) {
  testing_support::TemporaryFolder folder;
  folder.make_folder("home");
  platform::DriveMap drives;
  drives.set_folder('D', folder.path());
  drives.set_current_drive('D');
  // This folder is never created, which is what makes the current folder count as gone.
  drives.set_working_directory(folder / "removed");
  platform::PosixDisk disk(drives, {folder / "missing", folder / "home", "/"});
  const auto spare = disk.spare_folders();
  // The missing folder is left out, home is named through drive D, and the host root becomes C:\.
  EXPECT_EQ(spare, (Lines{"D:\\home\\", "C:\\"}));

  const auto copy = language::write_emergency_copy(
      disk, language::emergency_copy_names("KEYS.SRC", "QUILMAC", spare), text);
  EXPECT_EQ(copy.status, DiskStatus::ok);
  EXPECT_EQ(copy.name, "D:\\home\\QUILMAC.save");
  // first_choice keeps the reason why the first candidate failed, even though the copy itself
  // succeeded.
  EXPECT_EQ(copy.first_choice, DiskStatus::no_current_folder);
  EXPECT_EQ(folder.read_file("home/QUILMAC.save"), copy_bytes);
  // Neither failed candidate may leave a file in the folder that holds home.
  EXPECT_EQ(folder.entries(), Lines{"home"});
}

}  // namespace
