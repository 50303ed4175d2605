#include "platform/posix_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix_process.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// Writes into a pipe whose reader may have gone: the write fails with EPIPE instead of
// the SIGPIPE that would end this process.
bool write_to_pipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal, previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  const bool written = write_all(fd, bytes);
  if (!written && errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

}  // namespace

PosixPrinter::PosixPrinter(std::optional<std::string> destination, std::string search_path)
    : destination_(std::move(destination)), search_path_(std::move(search_path)) {
  if (destination_ && destination_->empty()) destination_.reset();
}

PosixPrinter::~PosixPrinter() {
  if (fd_ >= 0) ::close(fd_);
}

PosixPrinter PosixPrinter::from_environment(const EnvironmentLookup& environment) {
  const char* value = environment("KEYSUITE_PRINTER");
  std::optional<std::string> destination;
  if (value != nullptr && *value != '\0') destination = value;
  return PosixPrinter(std::move(destination), program_search_path(environment));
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
    fd_ = open(destination_->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) return false;
  }
  return write_all(fd_, bytes);
}

bool PosixPrinter::finish() {
  bool ok = !failed_;
  failed_ = false;
  if (destination_) {
    if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
    fd_ = -1;
    return ok;
  }
  if (collected_.empty()) return ok;
  if (!hand_to_spooler()) ok = false;
  collected_.clear();
  return ok;
}

bool PosixPrinter::hand_to_spooler() {
  const auto lp = find_program("lp", search_path_);
  if (!lp) return false;
  Pipe text;
  if (!text.ok()) return false;
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), text.read_end(), STDIN_FILENO);
  // lp announces the job on its output; keep that off the program's screen.
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto child = start_program(*lp, {"lp"}, actions.get());
  text.close_read_end();
  if (!child) return false;
  const bool written = write_to_pipe(text.write_end(), collected_);
  const bool closed = text.close_write_end();
  const auto ended = wait_for_program(*child);
  return written && closed && ended.exit_status == 0;
}

}  // namespace platform
