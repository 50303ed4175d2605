/*
 * Builds the file bytes and key sequences that tests feed to the editor, and drives the editor on
 * the in-memory machine. Keys are queued on the machine's keyboard first; run then creates the
 * editor, fills its buffer with the preset lines and lets it use up the queue. Screen readers go
 * to the machine alone, while buffer lines come from the editor and so need an earlier run.
 */
#include "tests/editor/editor_run.h"

namespace editor::testing {

std::string file_bytes(std::span<const std::string> lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string file_bytes(std::initializer_list<std::string> lines) {
  return file_bytes(std::span<const std::string>(lines.begin(), lines.size()));
}

// The order of the five lines matters: colour is first and the wrap column third. For example " 0
// " and "20" give the lines " 0 ", "8", "20", "6", "56".
std::string settings_bytes(std::string_view colour, std::string_view wrap_column) {
  return file_bytes({std::string(colour), "8", std::string(wrap_column), "6", "56"});
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back("line " + std::to_string(k));
  return out;
}

std::vector<Keystroke> go_to(int line, int column) {
  std::vector<Keystroke> out;
  for (int k = 1; k < line; ++k) out.push_back(keys::down());
  for (int k = 1; k < column; ++k) out.push_back(keys::right());
  return out;
}

std::vector<Keystroke> name_entry(std::string_view name) {
  std::vector<Keystroke> out{keys::alt('c')};
  for (const auto key : keys::text(name)) out.push_back(key);
  out.push_back(keys::enter());
  return out;
}

std::vector<std::string> numbered_lines(int count, std::string_view word) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back(std::string(word) + std::to_string(k));
  return lines;
}

std::vector<Keystroke> typed_line(std::string_view text) {
  auto out = keys::text(text);
  out.push_back(keys::enter());
  return out;
}

EditorRun& EditorRun::type(Keystroke key) {
  tm_.keyboard.type(key);
  return *this;
}
EditorRun& EditorRun::type(std::span<const Keystroke> keys) {
  tm_.keyboard.type(keys);
  return *this;
}
EditorRun& EditorRun::type(std::initializer_list<Keystroke> keys) {
  tm_.keyboard.type(keys);
  return *this;
}
EditorRun& EditorRun::paste(std::string text) {
  tm_.keyboard.paste(std::move(text));
  return *this;
}

EditorRun& EditorRun::type_text(std::string_view text) {
  const auto strokes = keys::text(text);
  tm_.keyboard.type(strokes);
  return *this;
}

bool EditorRun::run(std::string_view command_tail, CommandTable commands) {
  editor_ = std::make_unique<Editor>(tm_.machine, command_tail, std::move(commands));
  auto& text = editor_->document().text;
  for (std::size_t k = 0; k < preset_.size(); ++k) text.lines[k + 1] = preset_[k];
  for (const auto& [line, content] : extra_) text.lines[line] = content;
  // Clears an earlier run's outcome, since a run that stops on an exception assigns none.
  outcome_.reset();
  try {
    // Only the end of the script is caught below. Any other exception, such as
    // platform::Interrupted, reaches the test, which can still inspect editor_.
    outcome_ = editor_->run();
    return true;
  } catch (const testing_support::ScriptExhausted&) {
    return false;
  }
}

std::vector<std::string> EditorRun::lines(int first, int count) const {
  std::vector<std::string> out;
  for (int k = first; k < first + count; ++k) out.push_back(line(k));
  return out;
}

std::string EditorRun::row(int r) const {
  return testing_support::row_text(tm_.video, r);
}
std::string EditorRun::text_at(int r, int c, int length) const {
  return testing_support::text_at(tm_.video, r, c, length);
}
std::uint8_t EditorRun::character_at(int r, int c) const {
  return testing_support::character_at(tm_.video, r, c);
}
std::uint8_t EditorRun::attribute_at(int r, int c) const {
  return testing_support::attribute_at(tm_.video, r, c);
}
std::string EditorRun::dump() const {
  return testing_support::screen_dump(tm_.video);
}

}  // namespace editor::testing
