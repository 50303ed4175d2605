// keysuite-bindgen: compiles a definition source file into a compiled definition file, with the
// diagnostics keycheck gives, through the same checker.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/checker.h"
#include "language/compiled_file.h"
#include "language/definition_compiler.h"
#include "platform/dos_names.h"
#include "platform/posix_disk.h"
#include "programs/program_options.h"

namespace {

// The name also starts the messages this program writes on standard error.
constexpr programs::ProgramDescription bindgen = {
    "keysuite-bindgen",
    "Usage: keysuite-bindgen [--werror] SOURCE.SRC COMPILED.DEF\n"
    "       keysuite-bindgen --dump COMPILED.DEF\n"
    "       keysuite-bindgen --help | --version\n"
    "\n"
    "Compile a key definition source file into a compiled definition file for the\n"
    "loader, reporting each mistake on standard output as FILE:LINE:COLUMN: error:\n"
    "TEXT or FILE:LINE:COLUMN: warning: TEXT, exactly as keycheck does. The compiled\n"
    "file is written only when the source has no error; an older one is then left\n"
    "as it was. A name with a / is a path on this machine; any other is a DOS name\n"
    "such as MYKEYS.SRC or C:\\KEYS\\MINE.SRC, matched without regard to case.\n"
    "The command interpreter of QUILMAC and KEYPILOT runs this program as BINDGEN.\n"
    "\n"
    "  --werror   count warnings as errors: no compiled file when there is one\n"
    "  --dump     show a compiled file as text, one definition a line\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the compiled file was written (or shown), 1 when the source\n"
    "has errors or the compiled file is damaged, 2 for a wrong command line or a\n"
    "file that cannot be read or written.\n"
    "\n"
    "See keysuite-bindgen(1) and keysuite-def(5).\n",
};

// 1 is about what a file holds (mistakes, damage, too many definitions); 2 is about the command
// line or about reaching, reading or writing a file.
constexpr int status_done = 0;
constexpr int status_errors = 1;
constexpr int status_trouble = 2;
// A compiled file is never larger than the most a writer puts in one.
constexpr std::size_t largest_compiled_file = std::size_t{64} << 20;

// `files` keeps the order of the command line: source then compiled file, or the compiled file
// alone with --dump. read_options() has checked the count before dump() or compile() indexes it.
struct Options {
  bool warnings_are_errors = false;
  bool dump = false;
  std::vector<std::string> files;
};

int usage_fault(const std::string& text) {
  std::cerr << bindgen.name << ": " << text << " (see " << bindgen.name << " --help)\n";
  return status_trouble;
}

// Reports its own faults, so main() only has to turn an empty result into an exit status. Options
// and files may be mixed. A lone "-" counts as a file name, and after "--" everything does: "--
// --dump OUT.DEF" names the two files "--dump" and "OUT.DEF".
std::optional<Options> read_options(int argc, char** argv) {
  Options options;
  bool only_files = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (only_files || !argument.starts_with('-') || argument == "-") {
      options.files.emplace_back(argument);
    } else if (argument == "--") {
      only_files = true;
    } else if (argument == "--werror") {
      options.warnings_are_errors = true;
    } else if (argument == "--dump") {
      options.dump = true;
    } else {
      usage_fault(argument == "--help" || argument == "--version"
                      ? "option " + std::string(argument) + " stands alone"
                      : "unknown option " + std::string(argument));
      return std::nullopt;
    }
  }
  // --werror has no meaning for a dump, so the two together are refused even when the number of
  // files is right.
  const std::size_t wanted = options.dump ? 1 : 2;
  if (options.files.size() != wanted || (options.dump && options.warnings_are_errors)) {
    usage_fault(options.dump ? "--dump takes one compiled file"
                             : "expected a source file and a compiled file");
    return std::nullopt;
  }
  return options;
}

// The host path of a file name as the command line gives it.
std::optional<std::string> host_path(const std::string& name) {
  // One slash anywhere makes it a host path, taken as it stands: "./MINE.SRC" skips the DOS
  // lookup, "MINE.SRC" goes through the drive map of the environment.
  if (name.find('/') != std::string::npos) return name;
  const auto resolved = platform::resolve_dos_name(platform::DriveMap::from_environment(), name);
  if (resolved.status != platform::DiskStatus::ok) {
    std::cerr << bindgen.name << ": " << name << ": " << platform::describe(resolved.status)
              << "\n";
    return std::nullopt;
  }
  return resolved.path;
}

// `error` is an errno value; 0 stands for a stream that failed without setting one.
void report_unreadable(const std::string& name, int error) {
  std::cerr << bindgen.name << ": " << name
            << ": cannot read: " << (error != 0 ? std::strerror(error) : "unknown error") << "\n";
}

// Opens a regular file for reading; a folder or a device is refused, said on standard error.
bool open_regular(const std::string& name, const std::string& path, std::ifstream& file) {
  // Looked at before opening, because opening a FIFO can block until a writer comes. stat()
  // follows symbolic links, so a link to a regular file is accepted.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    report_unreadable(name, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    std::cerr << bindgen.name << ": " << name
              << ": cannot read: " << (S_ISDIR(info.st_mode) ? "a folder" : "not a regular file")
              << "\n";
    return false;
  }
  // Cleared so that a failed open which sets no errno is not reported with the error of some
  // earlier call.
  errno = 0;
  file.open(path, std::ios::binary);
  if (!file) {
    report_unreadable(name, errno);
    return false;
  }
  return true;
}

// Adds a plain "s" except for exactly one: "0 errors", "1 error", "2 errors".
std::string counted(long long count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

int dump(const std::string& name) {
  const auto path = host_path(name);
  std::ifstream file;
  if (!path || !open_regular(name, *path, file)) return status_trouble;
  std::string bytes;
  // One byte more than the limit, so a file that is too large still reaches read_compiled() as
  // longer than 64 MiB, while no more than that byte is read in vain.
  bytes.resize(largest_compiled_file + 1);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read with eofbit and failbit, which is the usual case
  // here; only badbit means a real read error.
  if (file.bad()) {
    report_unreadable(name, errno);
    return status_trouble;
  }
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  const auto read = language::read_compiled(bytes);
  if (!read.definitions) {
    std::cerr << bindgen.name << ": " << name << ": refused: " << read.error << "\n";
    return status_errors;
  }
  for (const auto& definition : read.definitions->definitions)
    std::cout << language::dump_line(definition) << '\n';
  // Flushed before the test, because a full disk or a closed pipe may show only when the buffered
  // text is really written.
  std::cout.flush();
  return std::cout ? status_done : status_trouble;
}

// Both names are resolved before the source is read, so a bad name for the compiled file is told
// before any diagnostics. The checker then drives two callbacks in one pass: `report` counts and
// prints, the compiler's callback collects definitions in memory. The target is touched only at
// the end.
int compile(const Options& options) {
  const auto& source_name = options.files[0];
  const auto& compiled_name = options.files[1];
  const auto source_path = host_path(source_name);
  const auto compiled_path = host_path(compiled_name);
  std::ifstream source;
  if (!source_path || !compiled_path || !open_regular(source_name, *source_path, source))
    return status_trouble;

  long long errors = 0;
  long long warnings = 0;
  bool too_many = false;
  language::CompiledFileWriter writer;
  // `errors` is captured by reference and grows through `report` during the same pass. Definitions
  // added before the first error stay in the writer, but are dropped with it since finish() is
  // then not reached.
  language::DefinitionCompiler compiler([&](const language::CompiledDefinition& definition) {
    // Nothing of a file with an error is written, so nothing more of it is kept.
    if (errors == 0 && !too_many) too_many = !writer.add(definition);
  });
  const auto report = [&](const language::Diagnostic& diagnostic) {
    // The conditional yields the counter itself, not a copy; this needs both counters to have the
    // same type.
    ++(diagnostic.severity == language::Severity::error ? errors : warnings);
    std::cout << source_name << ':' << language::describe(diagnostic) << '\n';
  };
  const auto checked = language::check_stream(source, report, &compiler);
  std::cout.flush();
  // Comes before the tally: the counts of a source read only in part say nothing about the whole.
  // Diagnostics already printed remain.
  if (!checked.read) {
    report_unreadable(source_name, checked.read_error);
    return status_trouble;
  }
  const auto tally = counted(errors, "error") + ", " + counted(warnings, "warning");
  // With --werror, a source with no errors and two warnings is refused, and the message reads "0
  // errors, 2 warnings (warnings count as errors)".
  const bool refused = errors > 0 || (options.warnings_are_errors && warnings > 0);
  if (refused || too_many) {
    // Asked only to word the message; nothing on this path changes the compiled file.
    struct stat info {};
    const bool older = stat(compiled_path->c_str(), &info) == 0;
    std::cerr << bindgen.name << ": " << source_name << ": "
              << (too_many ? "more definitions than one compiled file holds"
                           : tally + (errors == 0 ? " (warnings count as errors)" : ""))
              << ": " << compiled_name << " not written"
              << (older ? " (the older one is left as it was)" : "") << "\n";
    return status_errors;
  }
  if (const auto status = platform::replace_file(*compiled_path, writer.finish());
      status != platform::DiskStatus::ok) {
    std::cerr << bindgen.name << ": " << compiled_name
              << ": cannot write: " << platform::describe(status) << "\n";
    return status_trouble;
  }
  // Goes to standard error, so standard output holds nothing but diagnostics and can be compared
  // or piped.
  std::cerr << bindgen.name << ": " << compiled_name
            << " written: " << counted(static_cast<long long>(writer.definitions()), "definition")
            << " (" << tally << ")\n";
  // Diagnostics that could not be written out give 2, even with the compiled file in place.
  return std::cout ? status_done : status_trouble;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before any input or output on the standard streams; a later call has no defined
  // effect.
  std::ios::sync_with_stdio(false);
  if (const auto status = programs::answer_standard_option(argc, argv, bindgen)) return *status;
  const auto options = read_options(argc, argv);
  if (!options) return status_trouble;
  return options->dump ? dump(options->files[0]) : compile(*options);
}
