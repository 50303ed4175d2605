// keysuite-load: the loader. Checks a compiled definition file and loads it into the running
// key engine, unloads, tells what is loaded, or tries a file on a recording.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "language/compiled_file.h"
#include "platform/control_socket.h"
#include "platform/write_all.h"
#include "programs/control_protocol.h"
#include "programs/engine_loop.h"
#include "programs/program_options.h"

namespace {

constexpr programs::ProgramDescription load_program = {
    "keysuite-load",
    "Usage: keysuite-load FILE.DEF\n"
    "       keysuite-load --off | --status\n"
    "       keysuite-load --try FILE.DEF [--format evemu|raw] < RECORDING\n"
    "       keysuite-load --help | --version\n"
    "\n"
    "Load compiled key definitions into the running key engine, keysuite-engine(8),\n"
    "which keeps them for its next start. The file is checked in full first: a\n"
    "damaged file changes nothing.\n"
    "\n"
    "  --off        unload: every key types as itself again\n"
    "  --status     show what is loaded and from which file\n"
    "  --try FILE   apply FILE to the key events of a recording on standard input\n"
    "               (evemu's text or raw input_event records) and write the events\n"
    "               typed to standard output in the same form, loading nothing\n"
    "  --socket-dir DIR  the engine's sockets are in DIR (default /run/keysuite, or\n"
    "               KEYSUITE_SOCKET_DIR)\n"
    "\n"
    "Loading and unloading are for root and the members of the group keysuite.\n"
    "Exit status: 0 when done, 1 when the file or the engine refused, or no engine\n"
    "runs, 2 for a usage fault or a file that could not be read.\n"
    "\n"
    "See keysuite-load(1).\n",
};

constexpr int status_done = 0;
constexpr int status_refused = 1;
constexpr int status_trouble = 2;

enum class Mode { load, off, status, try_out };

struct Options {
  Mode mode = Mode::load;
  std::string file;
  std::optional<engine::RecordingFormat> format;
  std::string socket_dir;
};

int usage(const std::string& message) {
  std::cerr << "keysuite-load: " << message << " (see keysuite-load --help)\n";
  return status_trouble;
}

std::optional<Options> read_options(int argc, char** argv, int& status) {
  Options options;
  const char* from_environment = std::getenv("KEYSUITE_SOCKET_DIR");
  options.socket_dir = from_environment != nullptr && *from_environment != '\0'
                           ? from_environment
                           : std::string(programs::control::socket_folder);
  std::vector<std::string> files;
  bool mode_given = false;
  const auto set_mode = [&](Mode mode) {
    if (mode_given) return false;
    options.mode = mode;
    mode_given = true;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (argument == "--off" || argument == "--status") {
      if (!set_mode(argument == "--off" ? Mode::off : Mode::status)) {
        status = usage("choose one of FILE.DEF, --off, --status and --try");
        return std::nullopt;
      }
    } else if (argument == "--try") {
      const auto file = value();
      if (!file || !set_mode(Mode::try_out)) {
        status = usage(file ? "choose one of FILE.DEF, --off, --status and --try"
                            : "--try needs the compiled file to try");
        return std::nullopt;
      }
      options.file = *file;
    } else if (argument == "--format") {
      const auto form = value();
      if (form == "evemu")
        options.format = engine::RecordingFormat::evemu_text;
      else if (form == "raw")
        options.format = engine::RecordingFormat::raw;
      else {
        status = usage("--format is evemu or raw");
        return std::nullopt;
      }
    } else if (argument == "--socket-dir") {
      const auto folder = value();
      if (!folder) {
        status = usage("--socket-dir needs a folder");
        return std::nullopt;
      }
      options.socket_dir = *folder;
    } else if (argument.starts_with("--")) {
      status = usage("unknown option " + std::string(argument));
      return std::nullopt;
    } else {
      files.emplace_back(argument);
    }
  }
  if (options.mode == Mode::load || (!mode_given && !files.empty())) {
    if (files.size() != 1 || mode_given) {
      status = usage(files.empty() ? "no compiled file to load" : "one compiled file at a time");
      return std::nullopt;
    }
    options.file = files.front();
  } else if (!files.empty()) {
    status = usage("a file goes with loading or --try alone");
    return std::nullopt;
  }
  return options;
}

// The whole file, or nothing with the reason said on standard error.
std::optional<std::string> read_file(const std::string& path) {
  // A FIFO or a device would be waited on, or read for ever.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    std::cerr << "keysuite-load: " << path << ": not a compiled file: not a regular file\n";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "keysuite-load: " << path << ": cannot read: " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > programs::control::largest_file) {
      std::cerr << "keysuite-load: " << path << ": larger than any compiled file\n";
      return std::nullopt;
    }
  }
  if (file.bad()) {
    std::cerr << "keysuite-load: " << path << ": cannot read\n";
    return std::nullopt;
  }
  return bytes;
}

std::string full_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Sends one request and gives the answer, or nothing with the reason said.
std::optional<std::string> ask(const Options& options, std::string_view socket_name,
                               const std::string& request) {
  const auto path = options.socket_dir + "/" + std::string(socket_name);
  const int fd = platform::connect_to(path);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM)
      std::cerr << "keysuite-load: only root and the members of the group "
                << programs::control::default_group << " may load or unload definitions (" << path
                << ": " << std::strerror(error) << ")\n";
    else
      std::cerr << "keysuite-load: the key engine is not running: nothing answers at " << path
                << ".\nStart it with keysuite-engine (see keysuite-engine(8)), then load again.\n";
    return std::nullopt;
  }
  std::string answer;
  if (platform::write_all(fd, request)) {
    ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (;;) {
      const auto n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (answer.empty()) {
    std::cerr << "keysuite-load: the key engine at " << path << " gave no answer\n";
    return std::nullopt;
  }
  return answer;
}

int tell(const std::string& answer) {
  const auto line_end = answer.find('\n');
  const auto first = std::string_view(answer).substr(0, line_end);
  const auto rest = line_end == std::string::npos ? std::string() : answer.substr(line_end + 1);
  if (first == programs::control::answer_ok) {
    std::cout << rest;
    return status_done;
  }
  std::cerr << "keysuite-load: " << rest;
  return status_refused;
}

// The file, checked in full; nothing when it is not a compiled file (said on standard error).
std::optional<std::string> checked_file(const std::string& path, int& status) {
  auto bytes = read_file(path);
  if (!bytes) {
    status = status_trouble;
    return std::nullopt;
  }
  const auto read = language::read_compiled(*bytes);
  if (!read.definitions) {
    std::cerr << "keysuite-load: " << path << ": not loaded: " << read.error << "\n";
    status = status_refused;
    return std::nullopt;
  }
  return bytes;
}

int try_out(const Options& options) {
  int status = status_done;
  const auto bytes = checked_file(options.file, status);
  if (!bytes) return status;
  programs::EngineLoop loop(STDIN_FILENO, STDOUT_FILENO, engine::EngineSettings{}, options.format);
  std::string error;
  if (!loop.load(*bytes, options.file, error)) {
    std::cerr << "keysuite-load: " << options.file << ": " << error << "\n";
    return status_refused;
  }
  return loop.run() == 0 ? status_done : status_trouble;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (const auto status = programs::answer_standard_option(argc, argv, load_program))
    return *status;
  int status = status_trouble;
  const auto options = read_options(argc, argv, status);
  if (!options) return status;

  using programs::control::Request;
  using programs::control::Verb;
  switch (options->mode) {
    case Mode::try_out:
      return try_out(*options);
    case Mode::status: {
      const auto answer = ask(*options, programs::control::status_socket_name,
                              programs::control::request_line({Verb::status, 0, {}}));
      return answer ? tell(*answer) : status_refused;
    }
    case Mode::off: {
      const auto answer = ask(*options, programs::control::control_socket_name,
                              programs::control::request_line({Verb::off, 0, {}}));
      return answer ? tell(*answer) : status_refused;
    }
    case Mode::load: {
      const auto bytes = checked_file(options->file, status);
      if (!bytes) return status;
      auto name = full_path(options->file);
      std::erase(name, '\n');
      const auto request =
          programs::control::request_line({Verb::load, bytes->size(), name}) + *bytes;
      const auto answer = ask(*options, programs::control::control_socket_name, request);
      return answer ? tell(*answer) : status_refused;
    }
  }
  return status_trouble;
}
