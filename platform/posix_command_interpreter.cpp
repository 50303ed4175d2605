#include "platform/posix_command_interpreter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/posix_process.h"
#include "platform/program_output_text.h"
#include "platform/suite_programs.h"

namespace platform {

namespace {

using std::chrono::steady_clock;

// How long a wait for output lasts before the program is looked at again (it may have ended
// while a program it started holds the output open).
constexpr int output_wait_ms = 100;
// The least time between two showings of the screen while output streams.
constexpr std::chrono::milliseconds showing_interval{40};
// What is still read once the program has ended: a program it left running may write on.
constexpr std::size_t most_read_after_the_end = std::size_t{64} * 1024;

// The program's output handed on as it comes, in pieces of a bounded size, until the program
// has ended and its output is drained.
class OutputReader {
 public:
  // With `child_program`, an ending signal that comes meanwhile goes on to the child.
  OutputReader(int fd, const ProgramOutput& output, const std::function<void()>& after_output,
               ChildProgram* child_program)
      : fd_(fd), output_(output), after_output_(after_output), child_program_(child_program) {
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }

  RunResult read_until_the_end(pid_t child) {
    std::optional<RunResult> ended;
    std::size_t read_after_the_end = 0;
    while (true) {
      pollfd waiting[2] = {{fd_, POLLIN, 0},
                           {child_program_ ? child_program_->signal_fd() : -1, POLLIN, 0}};
      const int timeout = ended ? 0
                                : (child_program_ ? child_program_->poll_timeout_ms(output_wait_ms)
                                                  : output_wait_ms);
      int ready = poll(waiting, 2, timeout);
      if (child_program_) child_program_->take_signals(child);
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0 && waiting[0].revents == 0) ready = 0;  // signals only
      if (ready == 0) {
        if (ended) break;
        show();
        ended = program_result_if_ended(child);
        continue;
      }
      if (ready < 0) continue;
      const auto got = read_some();
      if (got < 0) continue;
      if (got == 0) break;
      if (ended && (read_after_the_end += static_cast<std::size_t>(got)) > most_read_after_the_end)
        break;
      if (steady_clock::now() - last_shown_ >= showing_interval) show();
    }
    show();
    if (!child_program_) return ended ? *ended : wait_for_program(child);
    if (!ended) return child_program_->wait(child);
    child_program_->finish(child);
    return *ended;
  }

 private:
  // The bytes read and handed on; 0 at the end of the output (or on an error), -1 when
  // nothing was there after all.
  ssize_t read_some() {
    const auto got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0) return errno == EINTR || errno == EAGAIN ? -1 : 0;
    if (got > 0) {
      output_(text_.decode({buffer_.data(), static_cast<std::size_t>(got)}));
      unshown_ = true;
    }
    return got;
  }

  void show() {
    if (!unshown_) return;
    unshown_ = false;
    last_shown_ = steady_clock::now();
    if (after_output_) after_output_();
  }

  const int fd_;
  const ProgramOutput& output_;
  const std::function<void()>& after_output_;
  ChildProgram* child_program_;
  ProgramOutputText text_;
  std::array<char, 4096> buffer_{};
  bool unshown_ = false;
  steady_clock::time_point last_shown_ = steady_clock::now();
};

}  // namespace

PosixCommandInterpreter::PosixCommandInterpreter(Hook before_run, Hook after_run,
                                                 EnvironmentLookup environment, Hook after_output,
                                                 SignalPipe* signals)
    : before_run_(std::move(before_run)),
      after_run_(std::move(after_run)),
      after_output_(std::move(after_output)),
      environment_(std::move(environment)),
      signals_(signals) {}

RunResult PosixCommandInterpreter::run(const std::vector<std::string>& argv) {
  if (before_run_) before_run_();
  RunResult result;
  try {
    result = start_and_wait(argv);
  } catch (...) {
    // The after hook undoes the before hook, so it runs on this path too before the exception goes
    // on.
    if (after_run_) after_run_();
    throw;
  }
  if (after_run_) after_run_();
  return result;
}

RunResult PosixCommandInterpreter::run_with_output(const std::vector<std::string>& argv,
                                                   const ProgramOutput& output) {
  const auto path = program_path(argv);
  if (!path) return {};
  Pipe pipe;
  if (!pipe.ok()) return {};
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), pipe.write_end(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), pipe.write_end(), STDERR_FILENO);
  // The child does not use the terminal: it has no foreground to take.
  std::optional<ChildProgram> child_program;
  if (signals_) child_program.emplace(*signals_, -1);
  const auto child = child_program ? child_program->start(*path, argv, actions.get())
                                   : start_program(*path, argv, actions.get());
  pipe.close_write_end();
  if (!child) return {};
  return OutputReader(pipe.read_end(), output, after_output_,
                      child_program ? &*child_program : nullptr)
      .read_until_the_end(*child);
}

std::optional<std::string> PosixCommandInterpreter::program_path(
    const std::vector<std::string>& argv) const {
  if (argv.empty()) return std::nullopt;
  if (const auto suite = suite_program_for(argv.front()))
    return suite_program_path(*suite, environment_, own_program_folder());
  return find_program(argv.front(), program_search_path(environment_));
}

RunResult PosixCommandInterpreter::start_and_wait(const std::vector<std::string>& argv) {
  const auto path = program_path(argv);
  if (!path) return {};
  if (signals_) {
    const int terminal = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    return ChildProgram(*signals_, terminal).run(*path, argv);
  }
  const auto child = start_program(*path, argv);
  if (!child) return {};
  return wait_for_program(*child);
}

void PosixCommandInterpreter::receive_type_ahead(std::vector<Keystroke> keys) {
  type_ahead_ = std::move(keys);
}

}  // namespace platform
