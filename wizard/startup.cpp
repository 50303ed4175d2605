/*
 * Picks the screen attributes from the display adapter, shows the start screen for a moment and
 * empties the working state. The attributes come first, because both screen clears and the start
 * screen's texts are drawn with them.
 */
#include "wizard/startup.h"

#include "console/cursor.h"
#include "console/screen.h"

namespace wizard {

namespace {

constexpr std::string_view loading_text = "    Loading KEYPILOT.EXE";
constexpr std::string_view notice_text = "Copyright (C) Quillborne 1989-2025";

bool colour_adapter(int adapter_code) {
  return adapter_code == static_cast<int>(platform::AdapterType::ega_colour) ||
         adapter_code == static_cast<int>(platform::AdapterType::vga_colour);
}

}  // namespace

void show_start_screen(platform::Machine& m, const Attributes& attributes) {
  console::print_at(m, loading_text, 0, 12, 25, attributes.normal);
  console::print_at(m, notice_text, 0, 14, 23, attributes.normal);
  console::print_chars_at(m, version_text, 0, 18, 35);
}

Attributes attributes_for_adapter(int adapter_code) {
  if (colour_adapter(adapter_code)) return {.normal = 0x17, .highlight = 0x1F, .alert = 0x4F};
  // Every other code, even an unknown one, ends up here: code 6 gives 07h as normal, where code 7
  // gives 17h.
  return {.normal = 0x07, .highlight = 0x70, .alert = 0x70};
}

void clear_screen(platform::Machine& m, int attribute) {
  console::clear_box(m, 1, 1, platform::Video::rows, platform::Video::columns, attribute);
  console::locate(m, 1, 1);
}

void start_up(platform::Machine& m, WizardState& state) {
  state.attributes = attributes_for_adapter(console::display_adapter_type(m));
  clear_screen(m, state.attributes.normal);
  show_start_screen(m, state.attributes);
  m.clock.sleep_until(m.clock.monotonic() + start_screen_time);
  // The file name, the saved flag and the last keystroke are not touched, so they survive a rerun.
  state.list.clear();
  state.modified = false;
  clear_screen(m, state.attributes.normal);
  state.definition = Definition{};
}

}  // namespace wizard
