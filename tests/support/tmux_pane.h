#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A program running in its own tmux server (a private socket), in an 80 x 25 pane (or of the
// rows asked for) with a UTF-8 locale.
class TmuxPane {
 public:
  static bool available();

  // Starts `argv` in `folder` (a folder of the pane's own: its name names the server and the
  // program's exit status is written there); the pane stays after the program ends so its status
  // can be read. `environment` changes the program's environment: "NAME=value" sets a variable (an
  // empty value included), a bare "NAME" removes it.
  TmuxPane(const std::vector<std::string>& argv, const std::string& folder,
           const std::vector<std::string>& environment = {}, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // tmux send-keys arguments: key names such as "F6", "Down", or literal text with literal=true.
  void send_keys(const std::vector<std::string>& keys, bool literal = false);
  // Pastes the text as tmux's paste-buffer -p does: between bracketed-paste brackets when the
  // program has turned the mode on.
  void paste_bracketed(const std::string& text);
  // Resizes the window, and so the pane; the program gets a SIGWINCH.
  void resize(int columns, int rows);
  // What tmux knows of the pane, in its format language: "#{mouse_any_flag}" for instance.
  std::string pane_format(const std::string& format);
  // The pane's text, one string per row; with escapes=true the SGR sequences too.
  std::vector<std::string> capture(bool escapes = false);
  // Captures until the predicate holds or the deadline passes; the last capture is returned.
  std::vector<std::string> wait_for(
      const std::function<bool(const std::vector<std::string>&)>& done,
      std::chrono::milliseconds deadline = std::chrono::seconds(15), bool escapes = false);
  // Captures until some row contains `text` or the deadline passes.
  std::vector<std::string> wait_for_text(
      const std::string& text, std::chrono::milliseconds deadline = std::chrono::seconds(15));
  // Waits for the program to end; its exit status (128 + n for signal n), or -1 when it is
  // still running at the deadline.
  int wait_for_exit(std::chrono::milliseconds deadline = std::chrono::seconds(15));

 private:
  std::string tmux(const std::vector<std::string>& arguments, bool capture = true);
  std::string status_file_;
  std::string socket_;       // the server's name
  std::string socket_path_;  // where it listens
};

bool contains(const std::vector<std::string>& rows, const std::string& text);

}  // namespace testing_support
