#include "editor/undo_history.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "console/line_list.h"

namespace editor {

namespace {

std::size_t bytes_of(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const auto& line : lines) n += line.size() + sizeof(std::string);
  return n;
}

int used_lines(const Text& text) {
  return std::max(text.last_line, console::last_nonempty_line(text.lines, max_lines));
}

bool same_truncation(const std::optional<TruncatedLoad>& a, const std::optional<TruncatedLoad>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->file_name == b->file_name && a->lines_in_file == b->lines_in_file &&
         a->lines_cut == b->lines_cut && a->read_in_part == b->read_in_part;
}

// The lines from `first` on that were `from` become `to`; the lines after them move up or
// down, and the buffer keeps its fixed size (the lines past the text are empty).
void replace_lines(Text& text, int first, const std::vector<std::string>& from,
                   const std::vector<std::string>& to) {
  auto& lines = text.lines;
  const auto at = lines.begin() + first;
  lines.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
  lines.insert(lines.begin() + first, to.begin(), to.end());
  lines.resize(static_cast<std::size_t>(max_lines) + 1);
}

// What changed between two texts: the lines between their common start and their common end.
UndoStep difference(const Text& old_text, const Text& new_text) {
  const int old_used = used_lines(old_text);
  const int new_used = used_lines(new_text);
  int first = 1;
  while (first <= old_used && first <= new_used && old_text.lines[first] == new_text.lines[first])
    ++first;
  int old_end = old_used;
  int new_end = new_used;
  while (old_end >= first && new_end >= first &&
         old_text.lines[old_end] == new_text.lines[new_end]) {
    --old_end;
    --new_end;
  }
  UndoStep step;
  step.first_line = first;
  step.before.assign(old_text.lines.begin() + first, old_text.lines.begin() + old_end + 1);
  step.after.assign(new_text.lines.begin() + first, new_text.lines.begin() + new_end + 1);
  step.last_line_before = old_text.last_line;
  step.last_line_after = new_text.last_line;
  return step;
}

CursorPlace earlier(CursorPlace a, CursorPlace b) {
  return std::pair(a.line, a.column) <= std::pair(b.line, b.column) ? a : b;
}

}  // namespace

std::size_t UndoStep::bytes() const {
  return bytes_of(before) + bytes_of(after) + name_before.size() + name_after.size();
}

void UndoHistory::reset(const Document& document, CursorPlace cursor) {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  take_snapshot(document);
  shadow_cursor_ = cursor;
  started_ = true;
}

void UndoHistory::take_snapshot(const Document& document) {
  shadow_ = document.text;
  shadow_name_ = document.current_file_name;
  shadow_truncated_ = document.truncated_load;
}

void UndoHistory::close_step(const Document& document, CursorPlace cursor) {
  if (!started_) {
    reset(document, cursor);
    return;
  }
  const bool text_same =
      shadow_.last_line == document.text.last_line && shadow_.lines == document.text.lines;
  const bool name_same = shadow_name_ == document.current_file_name &&
                         same_truncation(shadow_truncated_, document.truncated_load);
  if (text_same) {
    shadow_name_ = document.current_file_name;
    shadow_truncated_ = document.truncated_load;
    shadow_cursor_ = cursor;
    return;
  }
  auto step = difference(shadow_, document.text);
  step.renames = !name_same;
  step.name_before = shadow_name_;
  step.name_after = document.current_file_name;
  step.truncated_before = shadow_truncated_;
  step.truncated_after = document.truncated_load;
  step.cursor_before = shadow_cursor_;
  step.cursor_after = cursor;
  take_snapshot(document);
  shadow_cursor_ = cursor;
  for (const auto& undone : redo_) bytes_ -= undone.bytes();
  redo_.clear();
  push_undo(std::move(step));
}

void UndoHistory::push_undo(UndoStep step) {
  bytes_ += step.bytes();
  undo_.push_back(std::move(step));
  while (undo_.size() > 1 && (undo_.size() > most_steps || bytes_ > most_bytes)) forget_oldest();
}

void UndoHistory::forget_oldest() {
  bytes_ -= undo_.front().bytes();
  undo_.pop_front();
}

std::optional<CursorPlace> UndoHistory::undo(Document& document) {
  if (undo_.empty()) return std::nullopt;
  auto step = std::move(undo_.back());
  undo_.pop_back();
  bytes_ -= step.bytes();
  replace_lines(document.text, step.first_line, step.after, step.before);
  document.text.last_line = step.last_line_before;
  if (step.renames) {
    document.current_file_name = step.name_before;
    document.truncated_load = step.truncated_before;
  }
  document.modified = true;
  take_snapshot(document);
  const auto cursor = earlier(step.cursor_before, step.cursor_after);
  shadow_cursor_ = cursor;
  bytes_ += step.bytes();
  redo_.push_back(std::move(step));
  return cursor;
}

std::optional<CursorPlace> UndoHistory::redo(Document& document) {
  if (redo_.empty()) return std::nullopt;
  auto step = std::move(redo_.back());
  redo_.pop_back();
  bytes_ -= step.bytes();
  replace_lines(document.text, step.first_line, step.before, step.after);
  document.text.last_line = step.last_line_after;
  if (step.renames) {
    document.current_file_name = step.name_after;
    document.truncated_load = step.truncated_after;
  }
  document.modified = true;
  take_snapshot(document);
  const auto cursor = step.cursor_after;
  shadow_cursor_ = cursor;
  push_undo(std::move(step));
  return cursor;
}

}  // namespace editor
