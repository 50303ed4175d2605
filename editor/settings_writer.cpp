/*
 * Turns the settings into the five lines that read_settings takes back by position, so the order
 * in the array must match the order there.
 */
#include "editor/settings_writer.h"

#include <array>
#include <string>

namespace editor {

platform::DiskStatus write_settings(platform::Machine& m, const Settings& settings) {
  const auto& texts = settings.texts;
  const std::array<std::string, 5> lines = {settings.colour ? " 1 " : " 0 ", texts.left_margin,
                                            texts.wrap_column, texts.top_margin, texts.page_length};
  return m.disk.write_lines(settings_file_name, lines);
}

}  // namespace editor
