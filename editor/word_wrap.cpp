#include "editor/word_wrap.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {
namespace {

constexpr char blank = ' ';

bool is_just_mark(const std::string& line) {
  return line.size() == 1 && line[0] == line_end_mark;
}
bool holds_mark(const std::string& line) {
  return line.find(line_end_mark) != std::string::npos;
}

// The lines `from` .. 2000 of a text, with last-line bookkeeping, where inserting or removing
// a line costs time proportional to the distance from the previous insert or removal rather
// than to the rest of the buffer.
//
// The lines base .. last_line (the active lines) move into a gap buffer at the first insert or
// removal: `head_` holds the lines before the gap, `tail_` those after it. Lines outside the
// active range stay in the text. Every line that leaves the active range is an emptied one,
// so the text gets an empty line at that place; `commit` moves the active lines back.
class LineStore {
 public:
  LineStore(Text& text, int from)
      : text_(text),
        base_(std::clamp(std::min(from, text.last_line + 1), 1, max_lines)),
        last_line_(std::clamp(text.last_line, 0, max_lines)) {}
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  int last_line() const { return last_line_; }

  std::string& line(int k) {
    if (!in_gap_buffer_ || k < base_ || k > last_line_) return text_.lines[k];
    const auto index = static_cast<std::size_t>(k - base_);
    return index < head_.size() ? head_[index] : tail_[index - head_.size()];
  }

  // The lines from `k` on (k at most the last line) move down one and `text` becomes line k;
  // the line that then stands after the last line leaves the buffer. The last line goes up by
  // one, at most to 2000, where line 2000 is the one that leaves.
  void insert_line(int k, std::string text) {
    enter_gap_buffer();
    if (last_line_ == max_lines) {
      drop_last_active_line();
    } else {
      ++last_line_;
    }
    move_gap_to(k);
    tail_.push_front(std::move(text));
    if (tracked_ != nullptr && *tracked_ >= k) ++*tracked_;
  }

  // Line `k` (at most the last line) leaves; the lines after it move up one, and the last line
  // goes down by one, its place getting an empty line.
  void remove_line(int k) {
    enter_gap_buffer();
    move_gap_to(k);
    tail_.pop_front();
    text_.lines[last_line_].clear();
    --last_line_;
    if (tracked_ != nullptr && *tracked_ > k) --*tracked_;
  }

  // The last line goes up by one, the line after it joining the text as it stands.
  void extend_last_line() {
    ++last_line_;
    if (in_gap_buffer_ && last_line_ >= base_) tail_.push_back(std::move(text_.lines[last_line_]));
  }

  // A line number that should follow its line through inserts and removals (0 is left alone).
  void track(int* line_number) { tracked_ = line_number; }
  void forget_tracked() {
    if (tracked_ != nullptr) *tracked_ = 0;
  }

  void commit() {
    if (!in_gap_buffer_) return;
    for (int k = base_; k <= last_line_; ++k) text_.lines[k] = std::move(line(k));
    head_.clear();
    tail_.clear();
    in_gap_buffer_ = false;
    text_.last_line = last_line_;
  }

  ~LineStore() {
    commit();
    text_.last_line = last_line_;
  }

 private:
  void enter_gap_buffer() {
    if (in_gap_buffer_) return;
    for (int k = base_; k <= last_line_; ++k) tail_.push_back(std::move(text_.lines[k]));
    in_gap_buffer_ = true;
  }

  // Afterwards the gap stands right before line k.
  void move_gap_to(int k) {
    const auto before = static_cast<std::size_t>(k - base_);
    while (head_.size() > before) {
      tail_.push_front(std::move(head_.back()));
      head_.pop_back();
    }
    while (head_.size() < before) {
      head_.push_back(std::move(tail_.front()));
      tail_.pop_front();
    }
  }

  void drop_last_active_line() {
    if (!tail_.empty()) {
      tail_.pop_back();
    } else {
      head_.pop_back();
    }
  }

  Text& text_;
  int base_;
  int last_line_;
  bool in_gap_buffer_ = false;
  std::vector<std::string> head_;
  std::deque<std::string> tail_;
  int* tracked_ = nullptr;
};

void follow_cursor(View& view, const WrapGeometry& geometry, int line, int shift) {
  view.cursor_column -= shift;
  view.cursor_line = line;
  const int width = std::max(geometry.window_width, 1);
  view.left_column = (view.cursor_column - 1) / width * width + 1;
  const int height = std::max(geometry.window_height, 1);
  if (view.cursor_line > view.top_line + height - 1) view.top_line = view.cursor_line - height + 1;
}

// Makes room for a new line w of its own, empty for now (the line before it ended a paragraph
// or line w is empty). Refuses, leaving everything as it was, when that would push a line with
// text out of the buffer or write over one.
bool make_new_line(LineStore& store, int w) {
  const int old_last = store.last_line();
  const int new_last = std::min(old_last + 1, max_lines);
  const bool shifts = new_last > w;
  const int leaving = shifts ? new_last : w;
  if (!store.line(leaving).empty()) return false;
  if (shifts) {
    if (old_last == max_lines) store.forget_tracked();
    store.insert_line(w, std::string());
    return true;
  }
  store.forget_tracked();
  if (old_last < max_lines) store.extend_last_line();
  return true;
}

// The line a wrap forward is working on: the overflow carried into it from the line above,
// followed by what the line held. The text is written to the line only when wrapping leaves
// it, and the overflow moves on by taking characters from the front, so a cascade whose
// overflow grows from line to line still copies each character only a few times.
class LineInProgress {
 public:
  explicit LineInProgress(const std::string& text) : text_(text) {}

  std::size_t size() const { return text_.size() - start_; }
  std::string_view text() const { return std::string_view(text_).substr(start_); }
  bool ends_with_mark() const { return size() > 0 && text_.back() == line_end_mark; }

  void append(const std::string& more) { text_ += more; }

  // The first `count` characters leave the line and are returned.
  std::string take_front(std::size_t count) {
    std::string front = text_.substr(start_, count);
    start_ += count;
    if (start_ > text_.size() / 2) {
      text_.erase(0, start_);
      start_ = 0;
    }
    return front;
  }

  std::string take_all() { return take_front(size()); }

 private:
  std::string text_;
  std::size_t start_ = 0;
};

int wrap_forward_in(LineStore& store, View& view, const WrapGeometry& geometry, int from) {
  const auto wrap = static_cast<std::size_t>(geometry.wrap_column);
  int w = from;
  // This also stops at once on a line shorter than 2 characters or just the mark.
  if (store.line(w).size() <= wrap) return w;
  LineInProgress line(store.line(w));
  while (line.size() > wrap) {
    const std::size_t break_at = line.text().rfind(blank, wrap);
    if (break_at == std::string_view::npos) break;
    const std::size_t tail_start = line.text().find_first_not_of(blank, break_at + 1);
    if (w + 1 > max_lines) break;
    if (tail_start == std::string_view::npos) {
      store.line(w) = line.take_all();
      ++w;
      line = LineInProgress(store.line(w));
      continue;
    }
    if (line.ends_with_mark() || store.line(w + 1).empty()) {
      if (!make_new_line(store, w + 1)) break;
    }
    store.line(w) = line.take_front(tail_start);
    ++w;
    line.append(store.line(w));
    const int tail_column = static_cast<int>(tail_start) + 1;
    if (view.cursor_line == w - 1 && view.cursor_column >= tail_column) {
      follow_cursor(view, geometry, w, tail_column - 1);
    }
    view.repaint = true;
  }
  store.line(w) = line.take_all();
  return w;
}

// How many characters of `next` go up into a line with `room` characters to spare: whole
// words with the blanks after them, or nothing when the first word does not fit.
std::size_t characters_to_pull(const std::string& next, int room) {
  const auto fit = static_cast<std::size_t>(room);
  if (next.size() <= fit) return next.size();
  if (next[fit - 1] == blank) {
    const std::size_t after_run = next.find_first_not_of(blank, fit - 1);
    return after_run == std::string::npos ? next.size() : after_run;
  }
  if (fit < 2) return 0;
  const std::size_t last_blank = next.rfind(blank, fit - 2);
  return last_blank == std::string::npos ? 0 : last_blank + 1;
}

// Returns the line it stopped on.
int pull_up_in(LineStore& store, View& view, const WrapGeometry& geometry, int from) {
  int w = from;
  for (;;) {
    if (w >= store.last_line()) return w;
    std::string& line = store.line(w);
    if (line.empty() || holds_mark(line)) return w;
    const int room = geometry.wrap_column - static_cast<int>(line.size()) + 1;
    std::string& next = store.line(w + 1);
    const auto n = static_cast<int>(next.size());
    if (next.empty() || is_just_mark(next)) return w;
    if (room > 0) {
      const std::size_t count = characters_to_pull(next, room);
      if (count != 0) {
        line.append(next, 0, count);
        next.erase(0, count);
        view.repaint = true;
      }
      if (next.empty()) {
        store.remove_line(w + 1);
        if (w == store.last_line()) return w;
      }
    }
    if (n >= room) ++w;
  }
}

bool wrapping_on(const WrapGeometry& geometry) {
  return geometry.wrap_column > 0;
}

bool within_buffer(int line) {
  return line >= 1 && line <= max_lines;
}

}  // namespace

int wrap_forward(Text& text, View& view, const WrapGeometry& geometry, int from) {
  if (!wrapping_on(geometry) || !within_buffer(from)) return from;
  LineStore store(text, from);
  return wrap_forward_in(store, view, geometry, from);
}

void pull_up(Text& text, View& view, const WrapGeometry& geometry, int from) {
  if (!wrapping_on(geometry) || !within_buffer(from)) return;
  LineStore store(text, from);
  pull_up_in(store, view, geometry, from);
}

// Pull up from a line inside the stretch that an earlier pull up walked over changes nothing:
// every line it left behind had no room for the next line's first word (or held the mark), and
// a later wrap forward touched nothing after the line it stopped on. So pull up runs only from
// lines after that stretch, which keeps the whole re-wrap linear in the size of the text.
void rewrap_all(Text& text, View& view, const WrapGeometry& geometry) {
  if (!wrapping_on(geometry)) return;
  const View before = view;
  {
    LineStore store(text, 1);
    int pulled_through = 0;
    store.track(&pulled_through);
    int line = 1;
    while (line <= store.last_line()) {
      if (store.line(line).empty()) {
        ++line;
        continue;
      }
      if (line > pulled_through) pulled_through = pull_up_in(store, view, geometry, line);
      line = wrap_forward_in(store, view, geometry, line) + 1;
    }
  }
  const bool repaint = view.repaint;
  view = before;
  view.repaint = repaint;
}

}  // namespace editor
