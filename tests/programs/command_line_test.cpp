// The programs' own options, which need no terminal, and every other command tail, which is
// the program's own and so needs one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs quilmac with these arguments (single-quoted for the shell that starts it), without a
// terminal.
Ended quilmac(const std::vector<std::string>& arguments) {
  const testing_support::TemporaryFolder temporary{"quilmac-options"};
  const fs::path folder = temporary.path();
  std::string command = "'" + std::string(QUILMAC_PATH) + "'";
  for (const auto& argument : arguments) command += " '" + argument + "'";
  command +=
      " </dev/null >'" + (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
  const int status = std::system(command.c_str());
  auto read = [&](const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Ended ended{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  return ended;
}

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
  for (const std::vector<std::string>& tail :
       {std::vector<std::string>{"--help", "keys.src"}, {"--HELP"}, {"-h"}, {"keys.src"}}) {
    const auto ended = quilmac(tail);
    EXPECT_EQ(ended.status, 1) << tail.front();
    EXPECT_EQ(ended.out, "") << tail.front();
    EXPECT_EQ(ended.err, "quilmac: standard input and output must be a terminal\n") << tail.front();
  }
}

}  // namespace
