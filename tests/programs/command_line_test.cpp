// The programs' own options, which need no terminal, and every other command tail, which is
// the program's own and so needs one.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 for a program that did not exit by itself, for example one ended by a
// signal.
struct Ended {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with these arguments (single-quoted for the shell that starts it), without a
// terminal.
Ended run_program(const std::string& path, const std::vector<std::string>& arguments) {
  const testing_support::TemporaryFolder temporary{"quilmac-options"};
  const fs::path folder = temporary.path();
  // The single quotes keep blanks and shell characters in an argument as they are. The path and
  // the arguments must therefore hold no single quote themselves.
  std::string command = "'" + path + "'";
  for (const auto& argument : arguments) command += " '" + argument + "'";
  // None of the three standard streams is a terminal, which is the condition these tests are
  // about.
  command +=
      " </dev/null >'" + (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
  // std::system returns a wait status, not an exit code, so it is taken apart below. A program the
  // shell cannot find shows up as status 127.
  const int status = std::system(command.c_str());
  auto read = [&](const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Ended ended{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  return ended;
}

Ended quilmac(const std::vector<std::string>& arguments) {
  return run_program(QUILMAC_PATH, arguments);
}

// A file that cannot be opened reads as empty text. A missing manual page thus has no options and
// no version, and the comparisons fail on that.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The newline is dropped and a final one adds no empty line, so a single line of output gives
// exactly one entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The options a --help text lists: the first word of each line that is indented by two blanks
// and begins with a dash.
std::set<std::string> options_in_help(const std::string& help) {
  std::set<std::string> options;
  for (const auto& line : lines_of(help))
    if (line.starts_with("  -")) options.insert(line.substr(2, line.find(' ', 2) - 2));
  return options;
}

// The options a manual page lists: the tags of its OPTIONS section.
std::set<std::string> options_in_manual(const std::string& page) {
  std::set<std::string> options;
  bool in_options = false;
  bool tag_next = false;
  for (const auto& line : lines_of(page)) {
    // Any section heading decides anew, so the heading after OPTIONS ends the collecting.
    if (line.starts_with(".SH")) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    // The value is the length of the macro and its blank, where the tag text begins. Zero marks a
    // line that is no tag.
    const std::size_t tag_at = line.starts_with(".B ") ? 3 : line.starts_with(".BI ") ? 4 : 0;
    // Only the line straight after .TP counts, so an option in bold inside a description is not
    // taken for a listed one.
    if (tag_next && tag_at > 0) {
      auto tag = line.substr(tag_at, line.find(' ', tag_at) - tag_at);
      // Manual pages write a dash as \-, so \-\-help takes two rounds to become --help, the form
      // the help text uses.
      for (std::size_t at; (at = tag.find("\\-")) != std::string::npos;) tag.replace(at, 2, "-");
      options.insert(tag);
    }
    // Set at the end of the round, because the test above asks about the line before the current
    // one.
    tag_next = line == ".TP";
  }
  return options;
}

// The suite's version in the footer of a manual page.
std::string version_in_manual(const std::string& page) {
  const std::string suite = "\"Quillborne keyboard suite ";
  const auto first_line = page.substr(0, page.find('\n'));
  // The version is what stands between the suite's name and the closing quote. A first line
  // without the name gives an empty string, which cannot equal the version the program shows, as
  // that is checked not to be empty.
  const auto at = first_line.find(suite);
  if (at == std::string::npos) return "";
  const auto from = at + suite.size();
  return first_line.substr(from, first_line.find('"', from) - from);
}

struct ProgramCase {
  const char* name;
  const char* path;
  const char* screen_version;  // empty when the program has no screens
};

// Each test of this class runs once for each program listed in the instantiation below, with the
// page NAME.1 in the manual folder as its counterpart.
class ProgramManual : public ::testing::TestWithParam<ProgramCase> {
 protected:
  std::string manual() const {
    return read_file(fs::path(MAN_FOLDER) / (std::string(GetParam().name) + ".1"));
  }
};

TEST_P(ProgramManual, ListsTheOptionsItsHelpLists) {
  const auto help = run_program(GetParam().path, {"--help"});
  ASSERT_EQ(help.status, 0);
  const auto listed = options_in_help(help.out);
  // Two empty sets would compare equal, so the help must first be seen to list the two options
  // expected of each program.
  EXPECT_TRUE(listed.contains("--help") && listed.contains("--version")) << help.out;
  // Equality works both ways: an option missing from the page fails, and so does one the page
  // lists but the help does not.
  EXPECT_EQ(options_in_manual(manual()), listed);
}

TEST_P(ProgramManual, CarriesTheVersionThatVersionShows) {
  const auto version = run_program(GetParam().path, {"--version"});
  ASSERT_EQ(version.status, 0);
  const auto lines = lines_of(version.out);
  ASSERT_FALSE(lines.empty());
  const std::string prefix = std::string(GetParam().name) + " (Quillborne keyboard suite) ";
  ASSERT_TRUE(lines[0].starts_with(prefix)) << version.out;
  // The rest of the first line after the fixed prefix is the version, the value the pages are held
  // to.
  const auto suite_version = lines[0].substr(prefix.size());
  EXPECT_FALSE(suite_version.empty());
  EXPECT_EQ(version_in_manual(manual()), suite_version);
  // And so does every other page of the suite.
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(MAN_FOLDER)) {
    const auto extension = entry.path().extension();
    if (extension != ".1" && extension != ".5" && extension != ".8") continue;
    ++pages;
    EXPECT_EQ(version_in_manual(read_file(entry.path())), suite_version) << entry.path();
  }
  EXPECT_GT(pages, 0) << "no manual page in " << MAN_FOLDER;
  const std::string screens = GetParam().screen_version;
  // A program with screens adds a second line, for quilmac "Its screens show Version 2.0."; for
  // one without, a second line with text is a failure.
  EXPECT_EQ(lines.size() > 1 ? lines[1] : "",
            screens.empty() ? "" : "Its screens show " + screens + ".");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramManual,
                         ::testing::Values(ProgramCase{"quilmac", QUILMAC_PATH, "Version 2.0"},
                                           ProgramCase{"keypilot", KEYPILOT_PATH, "Version 2.4"},
                                           ProgramCase{"keycheck", KEYCHECK_PATH, ""},
                                           ProgramCase{"keysuite-bindgen", BINDGEN_PATH, ""}),
                         [](const auto& info) {
                           // googletest allows only letters, digits and underscores in these
                           // names, so keysuite-bindgen becomes keysuite_bindgen.
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(QuilmacOptions, HelpAndVersionAreAnsweredWithoutATerminal) {
  const auto help = quilmac({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: quilmac [FILE]\n")) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  const auto version = quilmac({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("quilmac (Quillborne keyboard suite) ")) << version.out;
  EXPECT_TRUE(version.out.ends_with("\n")) << version.out;
}

TEST(QuilmacOptions, AnyOtherCommandTailIsAFileNameForTheEditor) {
  // Only the exact option standing alone is answered. With a second argument, in capitals or
  // shortened to -h, it counts as a file name, and the editor then stops for want of a terminal.
  for (const std::vector<std::string>& tail :
       {std::vector<std::string>{"--help", "keys.src"}, {"--HELP"}, {"-h"}, {"keys.src"}}) {
    const auto ended = quilmac(tail);
    EXPECT_EQ(ended.status, 1) << tail.front();
    EXPECT_EQ(ended.out, "") << tail.front();
    EXPECT_EQ(ended.err, "quilmac: standard input and output must be a terminal\n") << tail.front();
  }
}

}  // namespace
