#include "platform/posix_command_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/cp437.h"
#include "platform/terminal_modes.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// A content byte that a terminal would take as a control code is shown as its PC glyph.
std::string shown_on_terminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\n' || c == '\t' || (byte >= 0x20 && byte != 0x7F))
      out.push_back(c);
    else
      append_utf8(out, glyph_of(byte));
  }
  return out;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Keys one at a time, not echoed; Ctrl-C and the other signal keys still signal.
termios cbreak_mode(const termios& original) {
  termios cbreak = original;
  cbreak.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // A read blocks until at least one byte has arrived, with no time limit.
  cbreak.c_cc[VMIN] = 1;
  cbreak.c_cc[VTIME] = 0;
  return cbreak;
}

// Nothing when standard input is not a terminal; switching and restoring modes then leave it
// alone.
std::optional<termios> terminal_settings() {
  termios settings{};
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return std::nullopt;
  return settings;
}

}  // namespace

PosixCommandHost::PosixCommandHost(const DriveMap& drives)
    : drives_(drives),
      original_(terminal_settings()),
      programs_([this] { signals_.set_child_running(true); },
                [this] {
                  signals_.set_child_running(false);
                  restore_terminal_settings();
                  reset_terminal_modes();
                },
                process_environment, {}, &signals_) {}

void PosixCommandHost::write(std::string_view text) {
  write_all(STDOUT_FILENO, shown_on_terminal(text));
}

void PosixCommandHost::wait_for_key(std::string_view prompt) {
  check_break();
  enter_cbreak_mode();
  const auto restore = [](PosixCommandHost* host) { host->restore_terminal_settings(); };
  const std::unique_ptr<PosixCommandHost, decltype(restore)> restore_on_return(this, restore);
  // Only now: a key typed as soon as the prompt shows is not echoed.
  write(prompt);
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.read_fd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if ((fds[1].revents & POLLIN) && take_signals()) enter_cbreak_mode();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      // One read takes the whole key, however many bytes its sequence has.
      char key[64];
      const auto n = ::read(STDIN_FILENO, key, sizeof key);
      if (n > 0) return;
      if (n == 0 || (errno != EINTR && errno != EAGAIN))
        throw std::runtime_error("the terminal has closed");
    }
  }
}

void PosixCommandHost::check_break() {
  take_signals();
}

std::string PosixCommandHost::current_directory() {
  return current_directory_name(drives_);
}

bool PosixCommandHost::replace_process(std::string_view name,
                                       const std::vector<std::string>& arguments) {
  const auto folder = own_program_folder();
  if (!folder) return false;
  // The name is lowered before the lookup, so "EDIT" runs the file "edit" beside this program.
  const auto path = join_host_path(*folder, lower_case(name));
  // execv takes char* for C's sake and writes through none of them.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast)
  std::vector<char*> argv;
  // execv wants non-const pointers but does not change the strings. They point into path and
  // arguments, which must stay alive until the call; the null added last marks the end of the
  // list.
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // NOLINTEND(cppcoreguidelines-pro-type-const-cast)
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  // Reached only when execv fails, because a successful call does not return.
  return false;
}

void PosixCommandHost::enter_cbreak_mode() {
  if (!original_) return;
  const auto cbreak = cbreak_mode(*original_);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &cbreak);
  // Only the settings to put back: the screen is the user's own. (An empty view with a null
  // pointer would reach memcpy.)
  signals_.arm_restore(STDOUT_FILENO, STDIN_FILENO, *original_, {});
}

void PosixCommandHost::reset_terminal_modes() {
  if (::isatty(STDOUT_FILENO)) write_all(STDOUT_FILENO, reset_input_modes);
}

void PosixCommandHost::restore_terminal_settings() {
  signals_.disarm_restore();
  // TCSADRAIN lets output already written reach the terminal before the settings change.
  if (original_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*original_);
}

bool PosixCommandHost::take_signals() {
  bool continued = false;
  for (const int signal_number : signals_.take()) {
    // SIGCONT is only reported to the caller and SIGWINCH is ignored; any other signal throws.
    if (signal_number == SIGCONT)
      continued = true;
    else if (signal_number != SIGWINCH)
      throw Interrupted(signal_number);
  }
  return continued;
}

}  // namespace platform
