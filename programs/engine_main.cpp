// keysuite-engine: the key engine's daemon. Reads key events, applies the loaded definitions
// and writes the events the virtual keyboard types; the loader reaches it through its sockets.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/control_socket.h"
#include "platform/signal_pipe.h"
#include "programs/control_protocol.h"
#include "programs/engine_loop.h"
#include "programs/program_options.h"
#ifdef KEYSUITE_DEVICE_MODE
#include "platform/evdev/evdev_devices.h"
#include "platform/evdev/node_watch.h"
#endif

namespace {

constexpr programs::ProgramDescription engine_program = {
    "keysuite-engine",
    "Usage: keysuite-engine --devices [OPTION]...\n"
    "       keysuite-engine --replay FILE [OPTION]...\n"
    "       keysuite-engine --help | --version\n"
    "\n"
    "The key engine: applies the loaded key definitions to key events and writes\n"
    "what the virtual keyboard types. keysuite-load(1) loads definitions into it.\n"
    "\n"
    "  --devices         grab the keyboards (as they come, too) and type through\n"
    "                    a virtual keyboard made with /dev/uinput\n"
    "  --grab-virtual    grab other programs' virtual keyboards too\n"
    "  --replay FILE     read the events from a recording (- for standard input),\n"
    "                    in evemu's text or as raw input_event records, and write\n"
    "                    the events typed to standard output in the same form\n"
    "  --format FORM     the recording's form: evemu or raw (else told from its\n"
    "                    first bytes)\n"
    "  --load FILE.DEF   start with these definitions instead of the ones kept\n"
    "  --socket-dir DIR  serve the sockets in DIR (default /run/keysuite)\n"
    "  --no-sockets      serve no sockets\n"
    "  --group NAME      the group whose members may load (default keysuite)\n"
    "  --state-dir DIR   keep what is loaded in DIR for the next start\n"
    "                    (default /var/lib/keysuite)\n"
    "  --gap MICROSECONDS   between the events a definition types (default 1000)\n"
    "  --hold MICROSECONDS  the least time a key a definition taps is down\n"
    "                       (default 1000)\n"
    "\n"
    "Esc, Backspace and Enter held together let every key go and end the engine.\n"
    "\n"
    "See keysuite-engine(8).\n",
};

constexpr int status_trouble = 2;

struct Options {
  std::string replay;
  bool devices = false;
  bool grab_virtual = false;
  std::optional<engine::RecordingFormat> format;
  std::string load;
  std::string socket_dir{programs::control::socket_folder};
  bool sockets = true;
  std::string group{programs::control::default_group};
  std::string state_dir = "/var/lib/keysuite";
  engine::Timing timing;
};

bool read_microseconds(std::string_view text, engine::Microseconds& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 &&
         value <= 1'000'000;
}

std::optional<Options> read_options(int argc, char** argv) {
  Options options;
  const auto fail = [](const std::string& message) -> std::optional<Options> {
    std::cerr << "keysuite-engine: " << message << " (see keysuite-engine --help)\n";
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--no-sockets" || option == "--devices" || option == "--grab-virtual") {
      if (option == "--no-sockets") options.sockets = false;
      if (option == "--devices") options.devices = true;
      if (option == "--grab-virtual") options.grab_virtual = true;
      continue;
    }
    const bool takes_value = option == "--replay" || option == "--format" || option == "--load" ||
                             option == "--socket-dir" || option == "--group" ||
                             option == "--state-dir" || option == "--gap" || option == "--hold";
    if (!takes_value) return fail("unknown option " + std::string(option));
    if (i + 1 >= argc) return fail("option " + std::string(option) + " needs a value");
    const std::string value = argv[++i];
    if (option == "--replay") options.replay = value;
    if (option == "--load") options.load = value;
    if (option == "--socket-dir") options.socket_dir = value;
    if (option == "--group") options.group = value;
    if (option == "--state-dir") options.state_dir = value;
    if (option == "--format") {
      if (value == "evemu")
        options.format = engine::RecordingFormat::evemu_text;
      else if (value == "raw")
        options.format = engine::RecordingFormat::raw;
      else
        return fail("--format is evemu or raw, not " + value);
    }
    if (option == "--gap" && !read_microseconds(value, options.timing.gap))
      return fail("--gap takes microseconds from 0 to 1000000, not " + value);
    if (option == "--hold" && !read_microseconds(value, options.timing.hold))
      return fail("--hold takes microseconds from 0 to 1000000, not " + value);
  }
  if (options.devices && !options.replay.empty())
    return fail("--devices and --replay cannot go together");
  if (!options.devices && options.replay.empty())
    return fail("no events to read: give --devices, or --replay FILE (- for standard input)");
  return options;
}

std::string read_file(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return {};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "not a regular file";
    return {};
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const auto n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = std::strerror(errno);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > programs::control::largest_file) {
      error = "larger than any compiled file";
      break;
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<programs::ControlSockets> open_sockets(const Options& options) {
  std::string error;
  if (!platform::prepare_socket_folder(options.socket_dir, error)) {
    std::cerr << "keysuite-engine: " << error << "\n";
    return std::nullopt;
  }
  gid_t group = 0;
  if (const struct group* entry = ::getgrnam(options.group.c_str()); entry != nullptr) {
    group = entry->gr_gid;
  } else {
    std::cerr << "keysuite-engine: there is no group " << options.group
              << ": only root may load definitions\n";
  }
  const auto folder = options.socket_dir + "/";
  auto control =
      platform::ListeningSocket::open(folder + std::string(programs::control::control_socket_name),
                                      ::geteuid(), group, 0660, error);
  if (!control) {
    std::cerr << "keysuite-engine: " << error << "\n";
    return std::nullopt;
  }
  auto status =
      platform::ListeningSocket::open(folder + std::string(programs::control::status_socket_name),
                                      ::geteuid(), ::getegid(), 0666, error);
  if (!status) {
    std::cerr << "keysuite-engine: " << error << "\n";
    return std::nullopt;
  }
  return programs::ControlSockets{std::move(*control), std::move(*status), group, options.group};
}

// The definitions to start with: those named, else those kept from the last run.
bool load_first(programs::EngineLoop& loop, const Options& options,
                const programs::KeptDefinitions& kept) {
  std::string error;
  if (!options.load.empty()) {
    const auto bytes = read_file(options.load, error);
    if (error.empty() && loop.load(bytes, options.load, error)) return true;
    std::cerr << "keysuite-engine: " << options.load << ": " << error << "\n";
    return false;
  }
  if (const auto last = kept.read(); last && !loop.load(last->bytes, last->name, error))
    std::cerr << "keysuite-engine: the definitions kept from the last run (" << last->name
              << ") are not loaded: " << error << "\n";
  return true;
}

// The engine on the keyboards: SIGTERM, the panic chord or a fault lets every key go and gives
// every keyboard back.
int run_on_devices(const Options& options, const engine::EngineSettings& settings) {
#ifdef KEYSUITE_DEVICE_MODE
  std::string error;
  auto output = platform::evdev::make_uinput_keyboard(
      "keysuite virtual keyboard " + std::to_string(::getpid()), error);
  if (!output) {
    std::cerr << "keysuite-engine: " << error << "\n";
    return status_trouble;
  }
  programs::EngineLoop loop(-1, output->fd(), settings, engine::RecordingFormat::raw);
  const programs::KeptDefinitions kept(options.state_dir);
  if (!load_first(loop, options, kept)) return status_trouble;
  platform::SignalPipe signals;
  loop.listen_for_signals(&signals);
  std::optional<programs::ControlSockets> sockets;
  if (options.sockets) {
    sockets = open_sockets(options);
    if (!sockets) return status_trouble;
    loop.serve(&*sockets, &kept);
  }
  auto opener = platform::evdev::make_evdev_opener();
  platform::evdev::KeyboardSetOptions keyboard_options;
  keyboard_options.max_keyboards = settings.sources;
  keyboard_options.grab_virtual = options.grab_virtual;
  platform::evdev::KeyboardSet keyboards(*opener, *output, loop.keyboard_listener(),
                                         keyboard_options);
  platform::evdev::NodeWatch watch;
  loop.use_keyboards(&keyboards, &watch);
  return loop.run();
#else
  (void)options;
  (void)settings;
  std::cerr << "keysuite-engine: built without libevdev: no --devices; --replay reads "
               "recordings\n";
  return status_trouble;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = programs::answer_standard_option(argc, argv, engine_program))
    return *status;
  const auto options = read_options(argc, argv);
  if (!options) return status_trouble;

  engine::EngineSettings settings;
  settings.timing = options->timing;
  if (options->devices) return run_on_devices(*options, settings);

  int input = STDIN_FILENO;
  if (options->replay != "-") {
    input = ::open(options->replay.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      std::cerr << "keysuite-engine: " << options->replay << ": " << std::strerror(errno) << "\n";
      return status_trouble;
    }
  }
  programs::EngineLoop loop(input, STDOUT_FILENO, settings, options->format);
  const programs::KeptDefinitions kept(options->state_dir);
  if (!load_first(loop, *options, kept)) return status_trouble;

  platform::SignalPipe signals;
  loop.listen_for_signals(&signals);
  std::optional<programs::ControlSockets> sockets;
  if (options->sockets) {
    sockets = open_sockets(*options);
    if (!sockets) return status_trouble;
    loop.serve(&*sockets, &kept);
  }
  return loop.run();
}
