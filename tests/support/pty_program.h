#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A program on a pseudo-terminal that the test plays byte by byte: it reads what the program
// writes, types bytes, resizes the window and sends signals. The test keeps the terminal's
// slave side open, so its settings can still be read once the program has ended.
//
// The program runs as a job-control shell runs a command: in a process group of its own, in
// the foreground of the terminal, below a small session leader that waits for it and ends
// the same way. So a stop signal stops it as it would under a shell.
class PtyProgram {
 public:
  // Starts `argv` (argv[0] a path) in `folder` on an 80 x `rows` terminal, with every signal at
  // its default action. `environment` changes the test's environment for the program:
  // "NAME=value" sets a variable, a bare "NAME" removes it. Standard error goes to the file
  // errors_path() names. Throws when the terminal or the process cannot be made.
  PtyProgram(const std::vector<std::string>& argv, const std::string& folder,
             const std::vector<std::string>& environment = {}, int rows = 25);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // Reads until `part` appears in the output at or after offset `from`, or the time is up.
  bool wait_for_output(const std::string& part, std::size_t from = 0,
                       std::chrono::milliseconds limit = std::chrono::seconds(15));
  // Keeps reading the output until `done` holds or the time is up.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(15));

  bool type(const std::string& bytes);
  // Types all the bytes however long the program takes to read them, reading its output
  // meanwhile; false when the time is up first.
  bool type_all(std::string_view bytes, std::chrono::milliseconds limit = std::chrono::seconds(15));
  // The kernel sends SIGWINCH to the program.
  void resize(int rows, int columns);
  void signal(int number);
  // The terminal hangs up as it does for a shell: the session leader, given SIGHUP (by the test,
  // or by the kernel when `close_terminal` closes the terminal's master side, as a window that
  // closes does), sends SIGHUP on to the program and ends, and the kernel sends the program's
  // process group a SIGHUP of its own. The program, left without a parent, is this process's
  // to wait for (wait_for_exit gives its status).
  void hang_up(bool close_terminal);
  pid_t pid() const { return program_; }
  // The program's state and what it waits in, as /proc tells, for a message when it hangs.
  std::string process_state() const;
  // Waits until the program is stopped (by a stop signal), reading its output meanwhile.
  bool wait_until_stopped(std::chrono::milliseconds limit = std::chrono::seconds(15));
  // The program's wait status (as waitpid gives it), once it has ended and its last output
  // has been read; nothing when it is still running at the deadline.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit = std::chrono::seconds(15));
  // The terminal's settings as the program left them (or has them now).
  std::optional<termios> terminal_settings() const;
  bool set_terminal_settings(const termios& settings);
  const std::string& errors_path() const { return errors_path_; }

 private:
  // Reads what is there, waiting at most `wait` for the first byte; false when nothing came.
  bool read_some(std::chrono::milliseconds wait);

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;    // the session leader, whose end the test waits for
  pid_t program_ = -1;  // the program itself
  pid_t orphan_ = -1;   // the program, once the session leader has ended before it
  std::optional<int> exit_status_;
  std::string errors_path_;
  std::string output_;
};

}  // namespace testing_support
