#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "platform/terminal_modes.h"
#include "platform/write_all.h"

namespace terminal {

namespace {

using namespace std::chrono_literals;

// How long a terminal may take to answer the queries sent at start.
constexpr auto answer_limit = 500ms;
// The keyboard protocol's flags, whether mode 2026 (synchronized output) is known, and the
// device attributes, which every terminal answers and answers last.
// A paste comes between brackets, so that a program that asks can tell it from typing; the
// restore turns it off with every other input mode.
constexpr const char* bracketed_paste_on = "\x1b[?2004h";
// The keyboard protocol's flags, whether mode 2026 (synchronized output) is known, and the
// device attributes, which every terminal answers and answers last.
constexpr const char* queries = "\x1b[?u\x1b[?2026$p\x1b[c";
// Disambiguate, report event types, alternate keys, all keys as escape codes, and text.
constexpr const char* push_kitty_flags = "\x1b[>31u";
constexpr const char* pop_kitty_flags = "\x1b[<u";

int require_terminals() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw NotATerminal("standard input and output must be a terminal");
  return STDIN_FILENO;
}

// Rounding up matters: 0.3 ms left becomes 1, not 0, which would make the caller spin until the
// deadline. A wait longer than 60 s ends early with an empty arrival, and the keyboard's loops
// then look at the clock again.
int poll_timeout(std::optional<std::chrono::nanoseconds> deadline, std::chrono::nanoseconds now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
  return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 60'000));
}

}  // namespace

TerminalSession::TerminalSession()
    : in_(require_terminals()), out_(STDOUT_FILENO), traits_(traits_from_environment()) {
  if (const auto why = unusable_terminal()) throw UnusableTerminal(*why);
  if (::tcgetattr(in_, &original_) != 0) throw NotATerminal("cannot read the terminal's settings");
  video_.set_adapter(adapter_for(traits_));
  try {
    enter(true);
  } catch (...) {
    leave();
    throw;
  }
}

TerminalSession::~TerminalSession() {
  leave();
}

std::vector<std::string> TerminalSession::too_small_message(int rows, int columns) {
  const auto size = [](int c, int r) { return std::to_string(c) + " x " + std::to_string(r); };
  const auto needed = size(platform::Video::columns, rows_needed);
  const auto own = size(columns, rows);
  // Each wording is a list of sentences, each a list of words; a size is one word. The first
  // wording that fits is shown, else the last one, cut to the rows there are.
  using Sentence = std::vector<std::string>;
  const std::vector<std::vector<Sentence>> wordings = {
      {{"Screen", "needs", needed + ";", "terminal", "is", own + "."},
       {"Make", "it", "larger,", "or", "press", "Ctrl-C", "to", "leave", "(unsaved", "work", "goes",
        "to", "a", ".save", "file)."}},
      {{"Screen", "needs", needed + ";", "terminal", "is", own + "."}, {"Ctrl-C", "leaves."}},
      {{"Needs", needed + ",", "is", own + ".", "Ctrl-C", "leaves."}},
  };
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  const auto height = static_cast<std::size_t>(std::max(rows, 1));
  std::vector<std::string> lines;
  for (const auto& wording : wordings) {
    lines.clear();
    for (const auto& sentence : wording) {
      lines.emplace_back();
      for (auto word : sentence) {
        auto& line = lines.back();
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
          line += ' ' + word;
          continue;
        }
        if (!line.empty()) lines.emplace_back();
        // A word wider than the terminal is broken, never cut.
        for (; word.size() > width; word.erase(0, width)) {
          lines.back() = word.substr(0, width);
          lines.emplace_back();
        }
        lines.back() = word;
      }
    }
    if (lines.size() <= height) return lines;
  }
  lines.resize(height);
  return lines;
}

void TerminalSession::present() {
  if (!active_) return;
  if (!screen_fits()) {
    if (showing_too_small_) return;
    std::string message = "\x1b[0m\x1b[?7l\x1b[2J\x1b[?25l";
    const auto lines = too_small_message(size_.rows, size_.columns);
    for (std::size_t i = 0; i < lines.size(); ++i)
      message += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
    send(message);
    showing_too_small_ = true;
    repaint_all();
    return;
  }
  showing_too_small_ = false;
  const auto mode = colour_mode_for(traits_, video_.adapter());
  if (presented_generation_ == video_.generation() && presented_mode_ == mode) return;
  const Frame frame{video_.page_cells(0), video_.cursor(), video_.cursor_shape(), mode};
  send(renderer_.render(frame));
  presented_generation_ = video_.generation();
  presented_mode_ = mode;
}

void TerminalSession::suspend() {
  leave();
  signals_.set_child_running(true);
}

void TerminalSession::resume() {
  signals_.set_child_running(false);
  if (active_) return;
  enter(false);
  present();
}

void TerminalSession::enter(bool probe) {
  const termios raw = raw_mode(original_);
  if (::tcsetattr(in_, TCSADRAIN, &raw) != 0)
    throw std::system_error(errno, std::generic_category(), "raw mode");
  active_ = true;
  // What a program before this one (or a child of this one) left on stays off.
  std::string start(platform::reset_input_modes);
  if (!probe && keyboard_.kitty_protocol()) start += platform::reset_kitty_flags;
  start += "\x1b[?1049h";
  if (probe)
    start += queries;
  else if (keyboard_.kitty_protocol())
    start += push_kitty_flags;
  start += bracketed_paste_on;
  send(start);
  signals_.arm_restore(out_, in_, original_, restore_sequence());
  if (probe) {
    const auto answers = keyboard_.await_answers(answer_limit);
    renderer_.set_features({.synchronized_output = answers.synchronized_output,
                            .back_colour_erase = traits_.back_colour_erase});
    synchronized_output_ = answers.synchronized_output;
    if (answers.kitty) {
      send(push_kitty_flags);
      keyboard_.use_kitty_protocol(true);
    }
    signals_.arm_restore(out_, in_, original_, restore_sequence());
  }
  take_size(
      window_size(out_).value_or(WindowSize{platform::Video::rows, platform::Video::columns}));
  repaint_all();
}

void TerminalSession::leave() noexcept {
  if (!active_) return;
  signals_.disarm_restore();
  // The settings first: once the normal screen shows, the terminal is the user's again.
  ::tcsetattr(in_, TCSADRAIN, &original_);
  send(restore_sequence());
  active_ = false;
  showing_too_small_ = false;
}

std::string TerminalSession::restore_sequence() const {
  std::string restore = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";
  // A frame cut short (by a signal) must not leave the terminal holding its display.
  if (synchronized_output_) restore += "\x1b[?2026l";
  if (keyboard_.kitty_protocol()) restore += pop_kitty_flags;
  restore += "\x1b[?1049l";
  restore += platform::reset_input_modes;
  if (keyboard_.kitty_protocol()) restore += platform::reset_kitty_flags;
  return restore;
}

void TerminalSession::send(std::string_view bytes) {
  // Never reset: the next Port::wait reports the terminal closed, and the keyboard turns that into
  // an Interrupted with SIGHUP.
  if (!platform::write_all(out_, bytes)) output_lost_ = true;
}

void TerminalSession::repaint_all() {
  renderer_.invalidate();
  presented_generation_.reset();
}

bool TerminalSession::screen_fits() const {
  return size_.rows >= rows_needed && size_.columns >= platform::Video::columns;
}

void TerminalSession::take_size(WindowSize size) {
  size_ = size;
  renderer_.set_shown_rows(std::min(size_.rows, platform::Video::rows));
}

void TerminalSession::take_signals(InputPort::Arrival& arrival) {
  bool screen_lost = false;
  bool continued = false;
  for (int s : signals_.take()) {
    if (s == SIGWINCH) {
      screen_lost = true;
    } else if (s == SIGCONT) {
      screen_lost = continued = true;
    } else if (s == SIGTSTP) {
      stop_for_job_control();
      screen_lost = true;
    } else if (!arrival.signal) {
      arrival.signal = s;
    }
  }
  // While suspended the terminal is the child's, so nothing is touched; resume measures and
  // repaints anyway.
  if (screen_lost && active_) {
    refresh_after_signal(continued);
    arrival.redraw = true;
  }
}

void TerminalSession::refresh_after_signal(bool continued) {
  if (continued) {
    const termios raw = raw_mode(original_);
    ::tcsetattr(in_, TCSADRAIN, &raw);
  }
  take_size(window_size(out_).value_or(size_));
  showing_too_small_ = false;
  repaint_all();
}

void TerminalSession::stop_for_job_control() {
  if (!active_) return;
  leave();
  // The terminal is already restored at this point, and the enter below reuses the answers from
  // the start instead of asking again.
  signals_.stop_process();
  enter(false);
}

InputPort::Arrival TerminalSession::Port::wait(std::optional<std::chrono::nanoseconds> deadline,
                                               Listen listen) {
  Arrival arrival;
  // A terminal that no longer takes output is gone as surely as one that hung up.
  if (session_.output_lost_) {
    arrival.closed = true;
    return arrival;
  }
  for (;;) {
    // A negative descriptor is one poll does not look at.
    const int input = listen == Listen::input_and_signals ? session_.in_ : -1;
    pollfd fds[2] = {{input, POLLIN, 0}, {session_.signals_.read_fd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, poll_timeout(deadline, now()));
    if (ready < 0) {
      // The deadline is absolute, so a retry waits only for what is left of it.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (fds[1].revents & POLLIN) session_.take_signals(arrival);
    // A hang-up is read too: zero bytes or a real error marks the arrival closed, while EAGAIN and
    // EINTR leave it empty and the loop polls again.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const auto n = ::read(session_.in_, buffer, sizeof buffer);
      if (n > 0)
        arrival.bytes.assign(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EAGAIN && errno != EINTR))
        arrival.closed = true;
    }
    if (!arrival.bytes.empty() || arrival.signal || arrival.closed || arrival.redraw)
      return arrival;
    if (ready == 0 || (deadline && now() >= *deadline)) return arrival;
  }
}

}  // namespace terminal
