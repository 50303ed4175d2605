#include "console/field.h"

#include <algorithm>
#include <optional>

#include "console/cell_access.h"
#include "console/cursor.h"
#include "console/key.h"
#include "console/services.h"
#include "platform/ascii.h"

namespace console {

namespace {

using cells::low_byte;
using platform::Video;

bool numeric_character(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}

// Position (1-based) of the last non-blank character, 0 when there is none.
int last_non_blank(std::string_view text) {
  const auto at = text.find_last_not_of(' ');
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The exit code of a key that ends input in a field or a yes/no cell, if it is one.
std::optional<ExitCode> exit_key(Key key) {
  if (key.is_character(ascii::enter)) return ExitCode::enter;
  if (key.is_character(ascii::esc)) return ExitCode::esc;
  if (key.is_character(ascii::tab)) return ExitCode::tab;
  if (key.is(scan::down)) return ExitCode::down;
  if (key.is(scan::up)) return ExitCode::up;
  if (const auto n = key.function_key_number()) return function_key_exit(*n);
  return std::nullopt;
}

// The cells of a field on the active page. A field that would run past the end of its row
// ends at the row's last cell; one that starts off the screen has no cells.
class FieldCells {
 public:
  FieldCells(Video& video, int row, int column, std::size_t length)
      : video_(video), page_(video.active_page()), row_(row), column_(column) {
    if (cells::on_screen(row, column))
      size_ = static_cast<int>(std::min<std::size_t>(length, Video::columns - column + 1));
  }

  int size() const { return size_; }
  int last() const { return size_ - 1; }
  int column_of(int i) const { return column_ + i; }

  char character(int i) const { return static_cast<char>(video_.cell(page_, index(i)).character); }
  void set_character(int i, char c) {
    video_.set_character(page_, index(i), static_cast<std::uint8_t>(c));
  }
  void set_attribute(int i, std::uint8_t attribute) {
    video_.set_attribute(page_, index(i), attribute);
  }
  void draw(std::string_view text, std::uint8_t attribute) {
    for (int i = 0; i < size_; ++i)
      video_.set_cell(page_, index(i), {static_cast<std::uint8_t>(text[i]), attribute});
  }
  std::string text() const {
    std::string out;
    for (int i = 0; i < size_; ++i) out.push_back(character(i));
    return out;
  }

 private:
  int index(int i) const { return Video::index_of(row_, column_ + i); }

  Video& video_;
  int page_;
  int row_;
  int column_;
  int size_ = 0;
};

// The editing state of one edit_field call.
class FieldEditor {
 public:
  FieldEditor(platform::Machine& m, FieldCells& field, const std::string& shown_text,
              bool numeric_only, bool upper_case, std::uint8_t edit_attribute)
      : m_(m),
        field_(field),
        restore_text_(shown_text),
        numeric_only_(numeric_only),
        upper_case_(upper_case),
        edit_attribute_(edit_attribute),
        monochrome_(platform::is_monochrome(m.video.adapter())) {}

  void start() {
    field_.draw(restore_text_, edit_attribute_);
    set_shape();
  }

  ExitCode run(int row) {
    for (;;) {
      locate(m_, row, field_.column_of(position_));
      const Key key(read_key(m_));
      if (const auto exit = exit_key(key)) return *exit;
      if (key.extended())
        act_on_extended(key.scan);
      else
        act_on_character(key.ascii);
    }
  }

 private:
  void set_shape() {
    if (insert_)
      set_cursor_shape(m_, 0, monochrome_ ? 13 : 7);
    else
      set_cursor_shape(m_, monochrome_ ? 12 : 6, monochrome_ ? 13 : 7);
  }

  void act_on_character(std::uint8_t code) {
    if (code == ascii::backspace) {
      if (position_ > 0) delete_at(--position_);
      return;
    }
    const auto c = static_cast<char>(code);
    if (numeric_only_ && !numeric_character(c)) return;
    if (insert_)
      for (int i = field_.last(); i > position_; --i)
        field_.set_character(i, field_.character(i - 1));
    field_.set_character(position_, upper_case_ ? platform::upper_ascii(c) : c);
    position_ = std::min(position_ + 1, field_.last());
  }

  void act_on_extended(std::uint8_t scan_code) {
    switch (scan_code) {
      case scan::left:
        position_ = std::max(position_ - 1, 0);
        break;
      case scan::right:
        position_ = std::min(position_ + 1, field_.last());
        break;
      case scan::home:
        position_ = 0;
        break;
      case scan::end:
        position_ = end_position();
        break;
      case scan::del:
        delete_at(position_);
        break;
      case scan::insert:
        insert_ = !insert_;
        set_shape();
        break;
      case scan::alt_c:
        field_.draw(std::string(static_cast<std::size_t>(field_.size()), ' '), edit_attribute_);
        position_ = 0;
        break;
      case scan::alt_r:
        field_.draw(restore_text_, edit_attribute_);
        break;
      default:
        break;
    }
  }

  void delete_at(int at) {
    for (int i = at; i < field_.last(); ++i) field_.set_character(i, field_.character(i + 1));
    field_.set_character(field_.last(), ' ');
  }

  // The cell after the last non-blank character, the last cell when that character is on
  // it, the first cell when the field is blank.
  int end_position() const {
    const int last = last_non_blank(field_.text());
    return last == 0 ? 0 : std::min(last, field_.last());
  }

  platform::Machine& m_;
  FieldCells& field_;
  const std::string& restore_text_;
  const bool numeric_only_;
  const bool upper_case_;
  const std::uint8_t edit_attribute_;
  const bool monochrome_;
  bool insert_ = false;
  int position_ = 0;
};

}  // namespace

// A text that gives the field no cell on the screen (an empty text, or a field starting
// off the screen) cannot be edited: the call reads no key, changes nothing and reports Esc,
// so that a caller treats it as given up rather than asking again in an endless loop.
// Characters of the text beyond the end of the field's row are not edited and come back as
// they were passed (upper-cased when asked for).
FieldResult edit_field(platform::Machine& m, std::string text, bool numeric_only, bool upper_case,
                       int done_attribute, int edit_attribute, int row, int column) {
  if (upper_case) text = platform::upper_ascii(text);
  FieldCells field(m.video, row, column, text.size());
  if (field.size() == 0) return {text, last_non_blank(text), ExitCode::esc};

  FieldEditor editor(m, field, text, numeric_only, upper_case, low_byte(edit_attribute));
  editor.start();
  const ExitCode exit = editor.run(row);

  std::string result = field.text() + text.substr(static_cast<std::size_t>(field.size()));
  const auto done = low_byte(done_attribute);
  for (int i = 0; i < field.size(); ++i) field.set_attribute(i, done);
  hide_cursor(m);
  const int length = last_non_blank(result);
  return {std::move(result), length, exit};
}

YesNoResult ask_yes_no(platform::Machine& m, std::string answer, std::string_view prompt,
                       int prompt_attribute, int answer_attribute, int row, int column) {
  const int page = m.video.active_page();
  const auto prompt_value = low_byte(prompt_attribute);
  const auto answer_value = low_byte(answer_attribute);
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    const long long c = column + static_cast<long long>(i);
    if (c > Video::columns) break;
    if (c >= 1)
      cells::put(m.video, page, row, static_cast<int>(c), static_cast<std::uint8_t>(prompt[i]),
                 prompt_value, false);
  }

  // Right behind the prompt; a prompt that fills its row leaves the cell off the screen.
  const int answer_column = static_cast<int>(std::clamp<long long>(
      column + static_cast<long long>(prompt.size()), -2, Video::columns + 1));
  const auto show_answer = [&](std::uint8_t attribute) {
    const char shown = answer.empty() ? ' ' : answer[0];
    cells::put(m.video, page, row, answer_column, static_cast<std::uint8_t>(shown), attribute,
               false);
  };

  if (m.video.video_mode() == 7)
    set_cursor_shape(m, 12, 13);
  else
    set_cursor_shape(m, 6, 7);
  locate(m, row, answer_column);
  show_answer(answer_value);

  std::optional<ExitCode> exit;
  while (!exit) {
    const Key key(read_key(m));
    const char c = platform::upper_ascii(static_cast<char>(key.ascii));
    if (c == 'Y' || c == 'N') {
      if (answer.empty())
        answer = std::string(1, c);
      else
        answer[0] = c;
      exit = ExitCode::enter;
    } else {
      exit = exit_key(key);
    }
  }
  show_answer(prompt_value);
  hide_cursor(m);
  return {std::move(answer), *exit};
}

}  // namespace console
