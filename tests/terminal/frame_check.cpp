/*
 * Compares what a model terminal shows with the screen that was meant to be rendered and puts the
 * first mismatch into words. The wanted looks come from the renderer itself: it paints all 256
 * attributes once, the model reads them back, and the comparison looks each cell's attribute up in
 * that table. The table and the comparison must therefore use the same colour mode.
 */
#include "tests/terminal/frame_check.h"

#include "platform/cp437.h"
#include "platform/terminal/rendition.h"

namespace {

using platform::Video;

// What can be seen of a cell's look: all of it, or for a blank the colour behind it and an
// underline.
bool looks_alike(const TerminalModel::Look& shown, const TerminalModel::Look& wanted, bool blank) {
  if (!blank) return shown == wanted;
  // With reverse on, the colour behind a blank is the foreground. The prefix keeps the two apart,
  // so a reversed cell with foreground "7" does not match a plain one with background "7".
  const auto behind = [](const TerminalModel::Look& l) {
    return l.reverse ? "fg " + l.foreground : "bg " + l.background;
  };
  return behind(shown) == behind(wanted) && shown.underline == wanted.underline;
}

std::string describe(const TerminalModel::Look& l) {
  return l.foreground + "/" + l.background + (l.bold ? " bold" : "") +
         (l.underline ? " underline" : "") + (l.blink ? " blink" : "") +
         (l.reverse ? " reverse" : "");
}

}  // namespace

char32_t expected_glyph(std::uint8_t character) {
  if (character == 0 || character == 0xFF) return U' ';
  return platform::glyph_of(character);
}

Looks reference_looks(terminal::ColourMode mode) {
  Screen screen;
  // Each attribute gets one cell, with a letter in it so that the character is not a blank. With
  // 80 columns, attribute 100 lands on row 2, column 21.
  for (int a = 0; a < 256; ++a)
    screen.put(1 + a / Video::columns, 1 + a % Video::columns, 'X', static_cast<std::uint8_t>(a));
  terminal::ScreenRenderer renderer;
  TerminalModel model;
  model.feed(renderer.render(screen.frame(mode)));
  Looks looks;
  for (int a = 0; a < 256; ++a)
    looks[a] = model.at(1 + a / Video::columns, 1 + a % Video::columns).look;
  return looks;
}

std::string difference(const TerminalModel& model, const Screen& screen, terminal::ColourMode mode,
                       const Looks& looks, int shown_rows) {
  if (!model.errors().empty()) return "terminal error: " + model.errors().front();
  for (int r = 1; r <= shown_rows; ++r)
    for (int c = 1; c <= Video::columns; ++c) {
      const auto cell = screen.at(r, c);
      const bool shows_none = terminal::rendition_of(cell.attribute, mode).blank;
      const auto glyph = shows_none ? U' ' : expected_glyph(cell.character);
      const auto& shown = model.at(r, c);
      const auto where = "row " + std::to_string(r) + " column " + std::to_string(c);
      if (shown.glyph != glyph) return where + ": wrong glyph";
      if (!looks_alike(shown.look, looks[cell.attribute], glyph == U' '))
        return where + ": look " + describe(shown.look) + ", wanted " +
               describe(looks[cell.attribute]);
    }
  // A cursor outside the compared rows counts as hidden, so its position is compared only when it
  // should be seen.
  const bool visible = !screen.shape.hidden() && screen.cursor.row >= 1 &&
                       screen.cursor.row <= shown_rows && screen.cursor.column >= 1 &&
                       screen.cursor.column <= Video::columns;
  if (model.cursor_visible() != visible) return "cursor visibility";
  if (visible &&
      (model.cursor_row() != screen.cursor.row || model.cursor_column() != screen.cursor.column))
    return "cursor at " + std::to_string(model.cursor_row()) + "," +
           std::to_string(model.cursor_column());
  if (model.in_synchronized_update()) return "synchronized update left open";
  return {};
}
