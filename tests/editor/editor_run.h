#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "tests/support/test_machine.h"

namespace editor::testing {

namespace keys = testing_support::keys;
using platform::Keystroke;

inline const std::string mark(1, line_end_mark);

// File bytes: the lines, each ended by CR LF.
std::string file_bytes(std::span<const std::string> lines);
std::string file_bytes(std::initializer_list<std::string> lines);

// A settings file with the given wrap column and colour flag.
std::string settings_bytes(std::string_view colour, std::string_view wrap_column);

// The extended key with code 5, which a programmed key can send.
inline Keystroke back_tab_key() {
  return keys::extended(5);
}

// Lines "line 1", "line 2" ... of the given count.
std::vector<std::string> numbered(int count);

// Keys that move the cursor from line 1, column 1 to the position (wrapping off).
std::vector<Keystroke> go_to(int line, int column);

// Keys that answer a file name field with the name: Alt+C blanks the field, the name is typed
// and Enter accepts it.
std::vector<Keystroke> name_entry(std::string_view name);

// The lines "L1" to "Ln", or with another word before each number.
std::vector<std::string> numbered_lines(int count, std::string_view word = "L");

// Keys that answer a question read as a typed line: the text and Enter.
std::vector<Keystroke> typed_line(std::string_view text);

// The whole program on the in-memory machine: files and keys in, screen and state out.
class EditorRun {
 public:
  explicit EditorRun(platform::AdapterType adapter = platform::AdapterType::vga_colour)
      : tm_(adapter) {}

  testing_support::TestMachine& machine() { return tm_; }
  testing_support::MemoryDisk& disk() { return tm_.disk; }
  const platform::Video& video() const { return tm_.video; }

  // Lines put into the buffer before the program starts (line 1 first).
  void preset_lines(std::vector<std::string> lines) { preset_ = std::move(lines); }
  void preset_line(int line, std::string text) { extra_.emplace_back(line, std::move(text)); }

  EditorRun& type(Keystroke key);
  EditorRun& type(std::span<const Keystroke> keys);
  EditorRun& type(std::initializer_list<Keystroke> keys);
  EditorRun& type_text(std::string_view text);
  // A paste the terminal brackets, arriving after the keys typed so far.
  EditorRun& paste(std::string text);

  // Starts the program with the command tail and runs it until the keys run out or a command
  // ends it. Returns true when the program ended by itself.
  // A test replaces commands by passing a table built from built_in_commands().
  bool run(std::string_view command_tail = "", CommandTable commands = built_in_commands());
  // How the program ended; nothing while it was still waiting for a key.
  std::optional<Outcome> outcome() const { return outcome_; }
  // What the program left typed ahead for the command interpreter, taken out of the keyboard.
  std::vector<Keystroke> take_type_ahead() { return tm_.keyboard.take_type_ahead(); }

  Editor& editor() { return *editor_; }
  const Document& document() const { return editor_->document(); }
  const Layout& layout() const { return editor_->layout(); }
  const Modes& modes() const { return editor_->modes(); }
  const PassState& pass() const { return editor_->pass(); }
  const std::string& line(int k) const { return document().text.lines.at(k); }
  std::vector<std::string> lines(int first, int count) const;
  std::string row(int r) const;
  std::string text_at(int r, int c, int length) const;
  std::uint8_t character_at(int r, int c) const;
  std::uint8_t attribute_at(int r, int c) const;
  std::string dump() const;

 private:
  testing_support::TestMachine tm_;
  std::unique_ptr<Editor> editor_;
  std::optional<Outcome> outcome_;
  std::vector<std::string> preset_;
  std::vector<std::pair<int, std::string>> extra_;
};

}  // namespace editor::testing
