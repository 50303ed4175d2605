// keycheck: checks definition source files and reports each mistake at its line and column.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/checker.h"
#include "programs/program_options.h"

namespace {

constexpr programs::ProgramDescription keycheck = {
    "keycheck",
    "Usage: keycheck [--werror] [--] [FILE...]\n"
    "       keycheck --help | --version\n"
    "\n"
    "Check key definition source files (.SRC) and report each mistake on standard\n"
    "output as FILE:LINE:COLUMN: error: TEXT or FILE:LINE:COLUMN: warning: TEXT, in\n"
    "the order of the files, followed by a summary on standard error. FILE is a path\n"
    "on this machine; - reads standard input, as does no FILE when standard input is\n"
    "not a terminal.\n"
    "\n"
    "  --werror   count warnings as errors\n"
    "  --         take every later argument as a FILE\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when no error was found, 1 when one was, 2 when a file could not\n"
    "be read.\n"
    "\n"
    "See keycheck(1).\n",
};

constexpr std::string_view standard_input_name = "-";
constexpr int status_clean = 0;
constexpr int status_errors = 1;
// Covers a wrong command line and a failing standard output as well as an unread file.
constexpr int status_trouble = 2;

struct Options {
  bool warnings_are_errors = false;
  std::vector<std::string> files;
};

// The options and files, or nothing when the command line is wrong (said on standard error).
std::optional<Options> read_options(int argc, char** argv) {
  Options options;
  bool only_files = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (only_files || argument == standard_input_name || !argument.starts_with('-')) {
      options.files.emplace_back(argument);
    } else if (argument == "--") {
      only_files = true;
    } else if (argument == "--werror") {
      options.warnings_are_errors = true;
    } else {
      std::cerr << "keycheck: "
                << (argument == "--help" || argument == "--version"
                        ? "option " + std::string(argument) + " stands alone"
                        : "unknown option " + std::string(argument))
                << " (see keycheck --help)\n";
      return std::nullopt;
    }
  }
  if (options.files.empty()) {
    // A filter: with nothing named, what comes through a pipe or from a file is checked.
    if (isatty(STDIN_FILENO) == 0) {
      options.files.emplace_back(standard_input_name);
      return options;
    }
    std::cerr << "keycheck: no file to check (see keycheck --help)\n";
    return std::nullopt;
  }
  return options;
}

// Counts over the whole run. files includes the unread ones, so files - unread is the number that
// were read.
struct Tally {
  int files = 0;
  int unread = 0;
  long long errors = 0;
  long long warnings = 0;
};

// Adds an s unless the count is 1: "0 errors", "1 error", "2 errors".
std::string counted(long long count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

void report_unreadable(const std::string& name, int error) {
  std::cerr << "keycheck: " << name
            << ": cannot read: " << (error != 0 ? std::strerror(error) : "unknown error") << "\n";
}

// Prints each diagnostic as the checker reports it. A file whose reading fails part way keeps its
// printed lines and their counts, and is counted as unread too.
void check_file(const std::string& name, Tally& tally) {
  ++tally.files;
  const auto report = [&](const language::Diagnostic& diagnostic) {
    ++(diagnostic.severity == language::Severity::error ? tally.errors : tally.warnings);
    std::cout << name << ':' << language::describe(diagnostic) << '\n';
  };
  language::StreamCheck checked;
  if (name == standard_input_name) {
    checked = language::check_stream(std::cin, report);
  } else {
    // Opening a stream need not set errno, so a value left by an earlier call would be reported as
    // this file's error; 0 becomes "unknown error".
    errno = 0;
    std::ifstream file(name, std::ios::binary);
    if (!file) {
      ++tally.unread;
      report_unreadable(name, errno);
      return;
    }
    checked = language::check_stream(file, report);
  }
  if (!checked.read) {
    ++tally.unread;
    report_unreadable(name, checked.read_error);
  }
}

void write_summary(const Tally& tally, bool warnings_are_errors) {
  std::cerr << "keycheck: checked " << counted(tally.files - tally.unread, "file");
  if (tally.unread > 0) std::cerr << " (" << tally.unread << " could not be read)";
  std::cerr << ": " << counted(tally.errors, "error") << ", " << counted(tally.warnings, "warning");
  if (warnings_are_errors && tally.warnings > 0) std::cerr << " (warnings count as errors)";
  std::cerr << "\n";
}

// An unread file outranks the errors found: one unread file and three errors give 2, not 1.
int exit_status(const Tally& tally, bool warnings_are_errors) {
  if (tally.unread > 0) return status_trouble;
  if (tally.errors > 0 || (warnings_are_errors && tally.warnings > 0)) return status_errors;
  return status_clean;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (const auto status = programs::answer_standard_option(argc, argv, keycheck)) return *status;
  const auto options = read_options(argc, argv);
  if (!options) return status_trouble;

  Tally tally;
  for (const auto& file : options->files) check_file(file, tally);
  // Buffered lines may fail only when they are written out, so the flush has to come before the
  // test; it also puts the diagnostics out before the summary.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "keycheck: cannot write the diagnostics to standard output\n";
    return status_trouble;
  }
  write_summary(tally, options->warnings_are_errors);
  return exit_status(tally, options->warnings_are_errors);
}
