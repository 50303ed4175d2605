#pragma once

#include "editor/settings.h"
#include "platform/disk.h"
#include "platform/machine.h"

namespace editor {

// Replaces colrstat.mnu in the current directory with the settings: the colour flag as " 1 "
// or " 0 ", then the left margin, wrap column, top margin and page length texts as they are
// held. The disk writes it atomically, so a failed write leaves the old file as it was.
platform::DiskStatus write_settings(platform::Machine& m, const Settings& settings);

}  // namespace editor
