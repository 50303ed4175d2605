/*
 * Holds the text pages and cursors, and counts accepted writes in generation_ so that a backend
 * can tell whether to draw. Page and index are checked before memory is touched, and a rejected
 * write leaves the count alone.
 */
#include "platform/video.h"

namespace platform {

bool is_monochrome(AdapterType adapter) {
  switch (adapter) {
    case AdapterType::mda:
    case AdapterType::hercules:
    case AdapterType::ega_mono:
    case AdapterType::vga_mono:
      return true;
    default:
      return false;
  }
}

Video::Video(AdapterType adapter) : adapter_(adapter) {}

Cell Video::cell(int page, int index) const {
  if (!valid_page(page) || !valid_index(index)) return Cell{};
  return memory_[page][index];
}

void Video::set_cell(int page, int index, Cell value) {
  if (!valid_page(page) || !valid_index(index)) return;
  memory_[page][index] = value;
  // Counted even when the new value equals the old one, so a changed generation means a write, not
  // necessarily a different screen.
  ++generation_;
}

void Video::set_character(int page, int index, std::uint8_t character) {
  if (!valid_page(page) || !valid_index(index)) return;
  memory_[page][index].character = character;
  ++generation_;
}

void Video::set_attribute(int page, int index, std::uint8_t attribute) {
  if (!valid_page(page) || !valid_index(index)) return;
  memory_[page][index].attribute = attribute;
  ++generation_;
}

const Video::Page& Video::page_cells(int page) const {
  // A reference must point at something, so an invalid page gives page 0 instead of blank cells.
  return memory_[valid_page(page) ? page : 0];
}

void Video::set_active_page(int page) {
  if (!valid_page(page)) return;
  active_page_ = page;
  ++generation_;
}

CursorPosition Video::cursor(int page) const {
  return cursors_[valid_page(page) ? page : 0];
}

void Video::set_cursor(int page, CursorPosition position) {
  if (!valid_page(page)) return;
  cursors_[page] = position;
  ++generation_;
}

}  // namespace platform
