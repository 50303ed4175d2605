/*
 * Runs a program in a tmux server of its own and lets a test type into it, read its screen and
 * wait for it. Each tmux command is one client process, started through a common helper that waits
 * for it to end; a failed command shows only as missing output. The constructor starts the server
 * and then learns its socket path, which the destructor needs after killing the server. The exit
 * status bypasses tmux: the wrapper shell writes it to a file that the exit wait polls.
 */
#include "tests/support/tmux_pane.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

// Runs a program with an argument vector and returns its standard output. A command that
// starts the tmux server must not capture: the server would inherit the pipe and keep it open.
std::string run_capturing(const std::vector<std::string>& argv, bool capture = true) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Without capture the pipe is still made, but the child closes both ends, so the read loop below
  // meets end of file at once and only the wait is left.
  if (capture)
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns an error number. On failure nothing is
  // read or waited for and the result is the empty string, which is how available() learns that
  // tmux is absent.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the read loop: while it is open, read()
  // never reports end of file.
  close(pipe_ends[1]);
  std::string out;
  if (failed == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(pipe_ends[0]);
  return out;
}

std::vector<std::string> split_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// The env arguments that make `changes`: removals first, as env wants its options before
// the assignments.
std::vector<std::string> env_arguments(const std::vector<std::string>& changes) {
  // LANG comes ahead of the caller's assignments because env lets a later one win: {"TERM",
  // "LANG=C"} becomes env -u TERM LANG=C.UTF-8 LANG=C.
  std::vector<std::string> arguments = {"env"};
  for (const auto& change : changes)
    if (change.find('=') == std::string::npos) arguments.insert(arguments.end(), {"-u", change});
  arguments.push_back("LANG=C.UTF-8");
  for (const auto& change : changes)
    if (change.find('=') != std::string::npos) arguments.push_back(change);
  return arguments;
}

// A trailing slash leaves a normalised path without a filename, so the parent supplies it:
// "/tmp/case/" and "/tmp/case" both give "case".
std::string last_name_in(const std::string& folder) {
  const auto path = std::filesystem::path(folder).lexically_normal();
  return (path.has_filename() ? path.filename() : path.parent_path().filename()).string();
}

}  // namespace

bool TmuxPane::available() {
  return !run_capturing({"tmux", "-V"}).empty();
}

TmuxPane::TmuxPane(const std::vector<std::string>& argv, const std::string& folder,
                   const std::vector<std::string>& environment, int rows)
    : status_file_(folder + "/.exit-status"),
      socket_("keysuite-test-" + std::to_string(getpid()) + "-" + last_name_in(folder)) {
  // tmux does not always learn a dead pane's exit status, so a small wrapper writes the
  // program's status to a file when it ends; the pane stays so its last screen can be read.
  std::vector<std::string> arguments = {"-f", "/dev/null", "start-server", ";"};
  // A ";" that is an argument of its own separates commands inside one tmux call. The option is
  // set ahead of new-session so that even a program that ends at once leaves its pane behind.
  arguments.insert(arguments.end(), {"set-option", "-g", "remain-on-exit", "on", ";"});
  arguments.insert(arguments.end(),
                   {"new-session", "-d", "-x", "80", "-y", std::to_string(rows), "-c", folder});
  const auto env = env_arguments(environment);
  arguments.insert(arguments.end(), env.begin(), env.end());
  // sh -c takes the argument after the script as $0 and the rest as $@, so the program and its
  // arguments arrive as separate words and need no quoting.
  arguments.insert(arguments.end(), {"KEYSUITE_EXIT_STATUS=" + status_file_, "sh", "-c",
                                     "\"$0\" \"$@\"; echo $? > \"$KEYSUITE_EXIT_STATUS\""});
  arguments.insert(arguments.end(), argv.begin(), argv.end());
  tmux(arguments, false);
  socket_path_ = tmux({"display-message", "-p", "#{socket_path}"});
  if (socket_path_.ends_with('\n')) socket_path_.pop_back();
}

TmuxPane::~TmuxPane() {
  tmux({"kill-server"});
  // The server leaves its socket behind.
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

std::string TmuxPane::tmux(const std::vector<std::string>& arguments, bool capture) {
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_capturing(argv, capture);
}

void TmuxPane::resize(int columns, int rows) {
  tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxPane::pane_format(const std::string& format) {
  auto answer = tmux({"display-message", "-p", format});
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

void TmuxPane::send_keys(const std::vector<std::string>& keys, bool literal) {
  std::vector<std::string> arguments = {"send-keys"};
  if (literal) arguments.push_back("-l");
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxPane::paste_bracketed(const std::string& text) {
  tmux({"set-buffer", "-b", "pasted", "--", text});
  tmux({"paste-buffer", "-p", "-d", "-b", "pasted"});
}

std::vector<std::string> TmuxPane::capture(bool escapes) {
  std::vector<std::string> arguments = {"capture-pane", "-p"};
  if (escapes) arguments.push_back("-e");
  return split_rows(tmux(arguments));
}

std::vector<std::string> TmuxPane::wait_for(
    const std::function<bool(const std::vector<std::string>&)>& done,
    std::chrono::milliseconds deadline, bool escapes) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  auto rows = capture(escapes);
  // The first capture is tested before the clock matters, so a zero deadline still gets one look.
  // After a timeout the rows returned do not satisfy the predicate, so callers have to check them.
  while (!done(rows) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rows = capture(escapes);
  }
  return rows;
}

std::vector<std::string> TmuxPane::wait_for_text(const std::string& text,
                                                 std::chrono::milliseconds deadline) {
  return wait_for([&](const std::vector<std::string>& rows) { return contains(rows, text); },
                  deadline);
}

int TmuxPane::wait_for_exit(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::ifstream in(status_file_);
    int status = -1;
    // The shell creates the file before echo writes to it, so an empty file can be met. Reading a
    // number fails then, as it does while the file is missing, and the loop tries again.
    if (in >> status) return status;
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool contains(const std::vector<std::string>& rows, const std::string& text) {
  for (const auto& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
