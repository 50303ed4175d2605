#include "platform/posix_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/posix_process.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// How long a printer may take no text before it counts as not ready.
constexpr std::chrono::seconds printer_patience{3};

// The text for the spooler's standard input: a file in memory, which the spooler reads in its
// own time while nothing here can block on it.
class SpoolFile {
 public:
  explicit SpoolFile(std::string_view text)
      : fd_(::memfd_create("keysuite-print", MFD_CLOEXEC)),
        ok_(fd_ >= 0 && write_all(fd_, text) && ::lseek(fd_, 0, SEEK_SET) == 0) {}
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

}  // namespace

PosixPrinter::PosixPrinter(std::optional<std::string> destination, std::string search_path,
                           SignalPipe* signals)
    : destination_(std::move(destination)),
      search_path_(std::move(search_path)),
      signals_(signals) {
  if (destination_ && destination_->empty()) destination_.reset();
}

PosixPrinter::~PosixPrinter() {
  if (fd_ >= 0) ::close(fd_);
}

PosixPrinter PosixPrinter::from_environment(const EnvironmentLookup& environment,
                                            SignalPipe* signals) {
  const char* value = environment("KEYSUITE_PRINTER");
  std::optional<std::string> destination;
  if (value != nullptr && *value != '\0') destination = value;
  return PosixPrinter(std::move(destination), program_search_path(environment), signals);
}

bool PosixPrinter::print_line(std::string_view line) {
  std::string bytes(line);
  bytes += destination_ ? "\r\n" : "\n";
  return send(bytes);
}

// A form feed is a line of its own: character 12 and the line end.
bool PosixPrinter::form_feed() {
  return print_line("\f");
}

bool PosixPrinter::send(std::string_view bytes) {
  const bool sent = destination_ ? append_to_destination(bytes) : (collected_.append(bytes), true);
  if (!sent) failed_ = true;
  return sent;
}

bool PosixPrinter::append_to_destination(std::string_view bytes) {
  if (fd_ < 0) {
    // Without blocking: a FIFO that no one reads, or a device that is off line, must not hold
    // the program. A FIFO without a reader cannot be opened at all.
    fd_ = open(destination_->c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd_ < 0) return false;
  }
  return write_all(fd_, bytes, printer_patience);
}

bool PosixPrinter::finish() {
  bool ok = !failed_;
  failed_ = false;
  if (destination_) {
    if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
    // The next line printed opens the destination again.
    fd_ = -1;
    return ok;
  }
  if (collected_.empty()) return ok;
  if (!hand_to_spooler()) ok = false;
  // The text is dropped even when lp failed, so the next finish() sends only what was printed
  // after this one.
  collected_.clear();
  return ok;
}

bool PosixPrinter::hand_to_spooler() {
  const auto lp = find_program("lp", search_path_);
  if (!lp) return false;
  SpoolFile text(collected_);
  if (!text.ok()) return false;
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), text.fd(), STDIN_FILENO);
  // lp announces the job on its output; keep that off the program's screen.
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  RunResult ended;
  if (signals_) {
    ended = ChildProgram(*signals_, -1).run(*lp, {"lp"}, actions.get());
  } else if (const auto child = start_program(*lp, {"lp"}, actions.get())) {
    ended = wait_for_program(*child);
  }
  return ended.started && ended.exit_status == 0;
}

}  // namespace platform
