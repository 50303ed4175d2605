#include "console/teletype.h"

#include <algorithm>

#include "console/cell_access.h"
#include "console/list_window.h"

namespace console {

namespace {

using platform::Video;

constexpr char bell = '\a';
constexpr char backspace = '\b';
constexpr char tab = '\t';
constexpr char line_feed = '\n';
constexpr char carriage_return = '\r';
constexpr int tab_width = 8;

class Teletype {
 public:
  Teletype(platform::Machine& m, TeletypeRows rows, int attribute)
      : m_(m),
        top_(std::clamp(rows.top, 1, Video::rows)),
        bottom_(std::clamp(rows.bottom, top_, Video::rows)),
        attribute_(cells::low_byte(attribute)),
        at_(m.video.cursor()) {
    if (at_.row < top_ || at_.row > bottom_) at_.row = top_;
    at_.column = std::clamp(at_.column, 1, Video::columns);
  }

  platform::CursorPosition cursor() const { return at_; }

  void put(char c) {
    switch (c) {
      case bell:
        return;
      case backspace:
        at_.column = std::max(at_.column - 1, 1);
        return;
      case carriage_return:
        at_.column = 1;
        return;
      case line_feed:
        next_row();
        return;
      case tab:
        do write(' ');
        while (at_.column != 1 && (at_.column - 1) % tab_width != 0);
        return;
      default:
        write(c);
    }
  }

 private:
  void write(char c) {
    cells::put(m_.video, m_.video.active_page(), at_.row, at_.column, static_cast<std::uint8_t>(c),
               attribute_, false);
    if (++at_.column <= Video::columns) return;
    at_.column = 1;
    next_row();
  }

  void next_row() {
    if (at_.row < bottom_) {
      ++at_.row;
      return;
    }
    scroll_box_up(m_, top_, 1, bottom_, Video::columns, 1, m_.video.active_page());
    // The row that came free takes the output's attribute.
    for (int column = 1; column <= Video::columns; ++column)
      cells::put(m_.video, m_.video.active_page(), bottom_, column, ' ', attribute_, false);
  }

  platform::Machine& m_;
  const int top_;
  const int bottom_;
  const std::uint8_t attribute_;
  platform::CursorPosition at_;
};

}  // namespace

void teletype_output(platform::Machine& m, std::string_view text, TeletypeRows rows,
                     int attribute) {
  Teletype teletype(m, rows, attribute);
  for (const char c : text) teletype.put(c);
  m.video.set_cursor(teletype.cursor());
}

}  // namespace console
