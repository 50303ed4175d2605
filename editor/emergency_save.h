#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/document.h"
#include "language/emergency_copy.h"
#include "platform/disk.h"

// What QUILMAC keeps when it is made to end with unsaved changes, and what it says about an
// earlier run's copy when it starts again.
namespace editor {

inline constexpr std::string_view program_name = "QUILMAC";

// The text as it would be saved, written as NAME.save beside its file or as QUILMAC.save in the
// current directory or, failing both, in the disk's spare folders; nothing when the text holds no
// changes since it was loaded, saved or cleared.
std::optional<language::EmergencyCopy> save_emergency_copy(platform::Disk& disk,
                                                           const Document& document);

// Row 24 at start-up: where the copy of an earlier run's unsaved changes lies, for the file the
// editor starts on (empty: none); nothing when there is no copy.
std::optional<std::string> emergency_copy_notice(platform::Disk& disk, std::string_view file_name);

}  // namespace editor
