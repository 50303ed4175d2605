// The whole editor on the in-memory screen and keyboard with the host's own files: what the
// real disk brings that the in-memory one cannot (a FIFO, a device, a read-only or full file
// system), and names full of shell metacharacters through Save, QUIL.BAT and real programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "console/key.h"
#include "console/services.h"
#include "editor/command_tail.h"
#include "platform/command_processor.h"
#include "platform/posix_command_interpreter.h"
#include "platform/posix_disk.h"
#include "tests/editor/editor_run.h"
#include "tests/platform/private_mount.h"
#include "tests/support/case_names.h"
#include "tests/support/temporary_folder.h"

namespace editor::testing {
namespace {

using platform_testing::PrivateMount;
using testing_support::TemporaryFolder;
using Strings = std::vector<std::string>;

const std::string keys_src = file_bytes({"ON f1 [ ]", "PRESS H I", "ENDMACROS"});

// Drive C: is a temporary folder and the current directory its top; Z: is /dev.
class EditorOnTheRealDisk : public ::testing::Test {
 protected:
  EditorOnTheRealDisk() : disk(drives_for(folder)) {}

  static platform::DriveMap drives_for(const TemporaryFolder& folder) {
    platform::DriveMap drives;
    drives.set_folder('C', folder.path());
    drives.set_folder('Z', "/dev");
    drives.set_working_directory(folder.path());
    return drives;
  }

  // Runs the editor until the keys run out or it ends: true when it ended by itself. F5 brings
  // SIGHUP, as a hang-up does while the editor waits for a key.
  bool run(std::string_view tail) {
    auto commands = built_in_commands();
    commands.set(console::scan::f5,
                 [](CommandContext&) -> CommandEnd { throw platform::Interrupted(SIGHUP); });
    editor.emplace(machine, tail, std::move(commands));
    try {
      editor->run();
      return true;
    } catch (const testing_support::ScriptExhausted&) {
      return false;
    }
  }
  void type(const std::vector<platform::Keystroke>& keys) { tm.keyboard.type(keys); }
  std::string row(int r) const { return testing_support::row_text(tm.video, r); }
  std::string screen() const { return testing_support::screen_dump(tm.video); }

  TemporaryFolder folder;
  platform::PosixDisk disk;
  testing_support::TestMachine tm;
  platform::Machine machine{tm.video, tm.keyboard, tm.clock, disk, tm.printer, tm.shell};
  std::optional<Editor> editor;
};

// "." and ".." in a start-up name are the folders they are on the host.
TEST(StartupOnTheRealDisk, ANameThroughDotFoldersLoads) {
  TemporaryFolder folder;
  folder.make_folder("x");
  folder.make_folder("here");
  folder.write_file("x/keys.src", keys_src);
  platform::DriveMap drives;
  drives.set_folder('C', folder.path());
  drives.set_working_directory(folder / "here");
  platform::PosixDisk disk(drives);
  for (const std::string name : {"../x/keys.src", "./../x/keys.src", "../here/../x/keys.src"}) {
    testing_support::TestMachine tm;
    platform::Machine machine{tm.video, tm.keyboard, tm.clock, disk, tm.printer, tm.shell};
    Editor editor(machine, name, built_in_commands());
    EXPECT_THROW(editor.run(), testing_support::ScriptExhausted);
    EXPECT_EQ(editor.document().text.lines[1], "ON f1 [ ]" + mark) << name;
    EXPECT_EQ(editor.document().current_file_name, command_line_name(name));
  }
}

// Never waits on a FIFO or a device, never reads a folder: each is named on row 24.
TEST_F(EditorOnTheRealDisk, AFifoADeviceOrAFolderNamedOnTheCommandLineIsNotLoaded) {
  ASSERT_EQ(mkfifo((folder / "PIPE.SRC").c_str(), 0600), 0);
  folder.make_folder("DIR.SRC");
  for (const std::string name : {"PIPE.SRC", "DIR.SRC", "Z:\\ZERO", "Z:\\TTY"}) {
    EXPECT_FALSE(run(name));
    const auto message = " " + name + " cannot be loaded: it is not a file.";
    EXPECT_EQ(row(24).substr(0, message.size()), message) << screen();
    EXPECT_EQ(editor->document().current_file_name, "");
  }
  type({keys::f(9)});
  type(name_entry("pipe.src"));
  EXPECT_FALSE(run(""));
  EXPECT_NE(screen().find("File does not Exists"), std::string::npos) << screen();
}

// Root writes whatever the modes say; a read-only file system stops it.
TEST_F(EditorOnTheRealDisk, SaveOnAReadOnlyDiscKeepsTheFileAndTheCopyGoesToTheCurrentFolder) {
  folder.write_file("disc/KEYS.SRC", keys_src);
  const auto mounted = PrivateMount::read_only(folder / "disc");
  if (mounted.failure()) GTEST_SKIP() << "no read-only mount: " << *mounted.failure();

  const auto edit_and_save = [&] {
    type(keys::text("X"));
    type({keys::f(10), keys::enter()});
    type(typed_line("Y"));
  };
  edit_and_save();
  EXPECT_FALSE(run("disc\\keys.src"));
  EXPECT_NE(row(24).find("File is read-only or the name is a folder: not saved"), std::string::npos)
      << screen();
  EXPECT_EQ(folder.read_file("disc/KEYS.SRC"), keys_src);

  edit_and_save();
  type({keys::esc(), keys::f(5)});
  EXPECT_THROW(run("disc\\keys.src"), platform::Interrupted);
  ASSERT_TRUE(editor->emergency_copy());
  EXPECT_EQ(editor->emergency_copy()->name, "QUILMAC.save");
  EXPECT_EQ(folder.read_file("QUILMAC.save"), file_bytes({"XN f1 [ ]", "PRESS H I", "ENDMACROS"}));
  EXPECT_EQ(folder.read_file("disc/KEYS.SRC"), keys_src);
}

TEST_F(EditorOnTheRealDisk, SaveOnAFullDiscKeepsTheFileAndLeavesNoTemporary) {
  folder.make_folder("disc");
  const auto mounted = PrivateMount::tmpfs(folder / "disc", 64 * 1024);
  if (mounted.failure()) GTEST_SKIP() << "no tmpfs to fill: " << *mounted.failure();
  folder.write_file("disc/KEYS.SRC", keys_src);
  platform_testing::fill_up_with(folder / "disc/FILLER");
  const std::string long_line(200, 'L');
  std::vector<platform::Keystroke> keys = {keys::ctrl_page_down()};
  for (int k = 0; k < 10; ++k) {
    const auto typed = keys::text(long_line);
    keys.insert(keys.end(), typed.begin(), typed.end());
    keys.push_back(keys::enter());
  }
  type(keys);
  type({keys::f(10), keys::enter()});
  type(typed_line("Y"));
  EXPECT_FALSE(run("disc\\keys.src"));
  EXPECT_NE(row(24).find("Disc full: the file was not saved"), std::string::npos) << screen();
  EXPECT_EQ(folder.read_file("disc/KEYS.SRC"), keys_src);
  EXPECT_EQ(folder.entries("disc"), (Strings{"FILLER", "KEYS.SRC"}));
}

// A program that records its arguments, each ended by a NUL, and programs a shell would run
// for the metacharacters in the names, which leave a mark if they ever run.
class NamesWithMetacharacters : public EditorOnTheRealDisk,
                                public ::testing::WithParamInterface<const char*> {
 protected:
  NamesWithMetacharacters() {
    folder.write_script("bin/bindgen", "printf '%s\\0' \"$@\" > '" + (folder / "ARGS") + "'");
    for (const char* injected : {"ID", "id", "ID.SRC", "id.src", "B.SRC", "b.src"})
      folder.write_script(std::string("bin/") + injected, "touch '" + (folder / "RAN") + "'");
  }

  Strings recorded_arguments() const {
    Strings arguments;
    std::string current;
    for (const char c : folder.read_file("ARGS").value_or("")) {
      if (c != '\0') {
        current.push_back(c);
        continue;
      }
      arguments.push_back(current);
      current.clear();
    }
    return arguments;
  }

  // The programs are looked up on this PATH alone: the stand-in BINDGEN's folder and the
  // system's; KEYSUITE_BINDGEN names the stand-in.
  std::string search_path = (folder / "bin") + ":/usr/bin:/bin";
  std::string stand_in = folder / "bin/bindgen";
  platform::EnvironmentLookup environment = [this](const char* name) -> const char* {
    if (std::string_view(name) == "KEYSUITE_BINDGEN") return stand_in.c_str();
    return std::string_view(name) == "PATH" ? search_path.c_str() : nullptr;
  };
};

TEST_P(NamesWithMetacharacters, AreSavedAndHandedToBindgenAsTheyAreAndRunNothing) {
  const std::string name = GetParam();
  ASSERT_TRUE(console::valid_file_name(name)) << "a name the field lets through";
  type(keys::text("ON f1 [ ]"));
  type({keys::f(10)});
  type(name_entry(name));
  ASSERT_TRUE(run("")) << screen();
  EXPECT_EQ(folder.read_file(name), file_bytes({"ON f1 [ ]", "ENDMACROS"}));

  platform::PosixCommandInterpreter programs({}, {}, environment);
  testing_support::RecordingCommandHost host;
  platform::CommandProcessor processor(disk, programs, host);
  processor.run_type_ahead(tm.keyboard.take_type_ahead());

  const auto compiled = name.substr(0, name.size() - 3) + "DEF";
  EXPECT_EQ(recorded_arguments(), (Strings{folder / name, folder / compiled})) << host.shown;
  EXPECT_EQ(host.replaced_by, "QUILMAC " + name);
  EXPECT_FALSE(folder.exists("RAN")) << "a metacharacter ran a program";
}

INSTANTIATE_TEST_SUITE_P(Names, NamesWithMetacharacters,
                         ::testing::Values("A&ID.SRC", "$(ID).SRC", "`ID`.SRC", "A'B.SRC",
                                           "A&&B.SRC", "$ID.SRC"),
                         [](const auto& info) { return testing_support::text_name(info.param); });

}  // namespace
}  // namespace editor::testing
