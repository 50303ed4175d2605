// The round trip as a user at a shell sees it, in tmux: a program hands "Quil " and a carriage
// return over, the command processor runs QUIL.BAT (BINDGEN, the remark, PAUSE) and QUILMAC
// comes back on the same file in the same process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using testing_support::contains;
using testing_support::TmuxPane;
using Rows = std::vector<std::string>;

// The batch file Save writes for MYKEYS.SRC, byte for byte.
const std::string quil_bat =
    " BINDGEN MYKEYS.SRC MYKEYS.DEF\r\n"
    " rem '*** Note any errors now, then press ENTER ***\r\n"
    " PAUSE\r\n"
    " QUILMAC MYKEYS.SRC\r\n";
const std::string mykeys_src = "ON f1 [ ]\r\nPRESS H I\r\nRELEASE H I\r\nDONE\r\nENDMACROS\r\n";

std::string joined(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

class RoundTripInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
    fs::create_directory(folder_ / "bin");
    write("QUIL.BAT", quil_bat);
    write("MYKEYS.SRC", mykeys_src);
  }
  void TearDown() override { pane_.reset(); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A stand-in BINDGEN on PATH: it records its arguments, one a line, and its parent's
  // process id, and says what it compiled.
  void install_stand_in_bindgen() {
    const auto path = folder_ / "bin/bindgen";
    std::ofstream(path) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" > '" << (folder_ / "bindgen.args").string()
                        << "'\n"
                        << "echo $PPID > '" << (folder_ / "bindgen.parent").string() << "'\n"
                        << "echo \"stand-in BINDGEN compiled $1\"\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  void start_handing_over(const std::string& keys) {
    pane_.emplace(
        std::vector<std::string>{HANDOFF_PROGRAM_PATH, keys}, folder_.string(),
        std::vector<std::string>{"PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin",
                                 "KEYSUITE_BINDGEN=" + (folder_ / "bin/bindgen").string()});
  }

  // QUILMAC's frame with the file name in its top border.
  Rows wait_for_the_editor_on(const std::string& name) {
    return pane_->wait_for([&](const Rows& rows) {
      return contains(rows, "F10-Save") && contains(rows, "File Name: " + name);
    });
  }

  // A short name, so that the prompt and the remark fit on one row.
  testing_support::TemporaryFolder temporary_{"qrt"};
  fs::path folder_ = fs::canonical(temporary_.path());
  std::optional<TmuxPane> pane_;
};

TEST_F(RoundTripInTmux, QuilBatCompilesPausesAndBringsTheEditorBackInTheSameProcess) {
  install_stand_in_bindgen();
  start_handing_over("Quil \r");

  const auto paused = joined(pane_->wait_for_text("Press any key to continue . . ."));
  const auto prompt = "C:" + [&] {
    auto name = folder_.string();
    for (auto& c : name) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return name;
  }() + ">";
  for (const auto& shown :
       {prompt + "Quil", prompt + " BINDGEN MYKEYS.SRC MYKEYS.DEF",
        "stand-in BINDGEN compiled " + (folder_ / "MYKEYS.SRC").string(),
        prompt + " rem '*** Note any errors now, then press ENTER ***", prompt + " PAUSE"})
    EXPECT_NE(paused.find(shown), std::string::npos) << shown << "\n" << paused;
  EXPECT_LT(paused.find("stand-in BINDGEN"), paused.find(" rem '***"))
      << "BINDGEN's own output stays above the remark";
  EXPECT_EQ(read("bindgen.args"),
            (folder_ / "MYKEYS.SRC").string() + "\n" + (folder_ / "MYKEYS.DEF").string() + "\n");
  EXPECT_FALSE(contains(pane_->capture(), "F10-Save")) << "the editor waits for the key";

  pane_->send_keys({"Enter"});
  const auto editor = wait_for_the_editor_on("MYKEYS.SRC");
  ASSERT_TRUE(contains(editor, "File Name: MYKEYS.SRC")) << joined(editor);
  EXPECT_TRUE(contains(editor, "PRESS H I")) << joined(editor);

  // BINDGEN's parent, the command processor, is now QUILMAC itself: no second process, and
  // nothing left waiting below it.
  std::string parent = read("bindgen.parent");
  while (!parent.empty() && parent.back() == '\n') parent.pop_back();
  ASSERT_FALSE(parent.empty());
  const fs::path process = "/proc/" + parent;
  EXPECT_EQ(fs::read_symlink(process / "exe"), fs::canonical(QUILMAC_PATH));
  std::ifstream children(process / "task" / parent / "children");
  std::string child;
  EXPECT_FALSE(children >> child) << "QUILMAC has a child process " << child;
}

TEST_F(RoundTripInTmux, WithoutBindgenTheBatchSaysSoAndTheEditorStillComesBack) {
  start_handing_over("Quil \r");

  const auto paused = joined(pane_->wait_for_text("Press any key to continue . . ."));
  const auto bad = paused.find("Bad command or file name");
  ASSERT_NE(bad, std::string::npos) << paused;
  EXPECT_LT(paused.find(" BINDGEN MYKEYS.SRC MYKEYS.DEF"), bad);
  EXPECT_GT(paused.find(" rem '*** Note any errors now"), bad);

  pane_->send_keys({"Space"});
  const auto editor = wait_for_the_editor_on("MYKEYS.SRC");
  EXPECT_TRUE(contains(editor, "File Name: MYKEYS.SRC")) << joined(editor);
}

}  // namespace
