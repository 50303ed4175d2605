#include "editor/emergency_save.h"

#include <span>

#include "console/services.h"
#include "editor/text_lines.h"
#include "platform/video.h"

namespace editor {

namespace {

// The copy's names for a file name that the editor could have saved; a name it could not
// have gets only QUILMAC.save.
std::vector<std::string> copy_names(std::string_view file_name,
                                    std::span<const std::string> spare_folders = {}) {
  const bool usable = !file_name.empty() && console::valid_file_name(file_name);
  return language::emergency_copy_names(usable ? file_name : std::string_view(), program_name,
                                        spare_folders);
}

std::string_view last_component(std::string_view name) {
  // A drive colon ends the path part just as a backslash does: "B:NOTES.save" gives "NOTES.save".
  const auto cut = name.find_last_of("\\:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

std::optional<language::EmergencyCopy> save_emergency_copy(platform::Disk& disk,
                                                           const Document& document) {
  if (!document.modified) return std::nullopt;
  const auto spare_folders = disk.spare_folders();
  return language::write_emergency_copy(disk, copy_names(document.current_file_name, spare_folders),
                                        lines_as_saved(document.text));
}

std::optional<std::string> emergency_copy_notice(platform::Disk& disk, std::string_view file_name) {
  const auto copy = language::find_emergency_copy(disk, copy_names(file_name));
  if (!copy) return std::nullopt;
  const std::string lead = " Unsaved changes of an earlier run are in ";
  auto notice = lead + *copy;
  // A notice longer than a screen row is worded again with the bare file name, so that a long path
  // doesn't push the name out of sight.
  if (notice.size() > static_cast<std::size_t>(platform::Video::columns))
    notice = lead + std::string(last_component(*copy)) + ", beside the file";
  return notice;
}

}  // namespace editor
