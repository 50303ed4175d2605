#pragma once

#include <array>
#include <string>

#include "platform/terminal/screen_renderer.h"
#include "platform/video.h"
#include "tests/terminal/terminal_model.h"

// A frame to render, built cell by cell.
struct Screen {
  platform::Video::Page cells{};
  platform::CursorPosition cursor{1, 1};
  platform::CursorShape shape{6, 7};
  terminal::Frame frame(terminal::ColourMode mode) const {
    return terminal::Frame{cells, cursor, shape, mode};
  }
  void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    cells[platform::Video::index_of(row, column)] = platform::Cell{character, attribute};
  }
  platform::Cell at(int row, int column) const {
    return cells[platform::Video::index_of(row, column)];
  }
};

// The glyph the terminal should show for a character byte (bytes 0 and 255 show a blank).
char32_t expected_glyph(std::uint8_t character);

// How the terminal shows each attribute byte in a colour mode, as a model terminal reads the
// renderer's full paint of all 256.
using Looks = std::array<TerminalModel::Look, 256>;
Looks reference_looks(terminal::ColourMode mode);

// Empty when the model shows the screen's first `shown_rows` rows: every cell's glyph, its look
// (for a blank only what can be seen: the background and an underline), and the cursor where it
// is visible (hidden when it is below them); else what differs first.
std::string difference(const TerminalModel& model, const Screen& screen, terminal::ColourMode mode,
                       const Looks& looks, int shown_rows = platform::Video::rows);
