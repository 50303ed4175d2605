#pragma once

#include <optional>
#include <string>

#include "editor/document.h"
#include "editor/layout.h"
#include "platform/video.h"

namespace editor::testing {

// What must hold of QUILMAC whenever it waits for a key, whatever the keys and files before:
// the buffer within its 2000 lines and empty below the last line, the cursor inside the text
// window, the window and the screen's cursor inside the 80 x 25 screen, and, while it edits
// (the screen's cursor in the window), the window showing the text. The first that does not
// hold, described; nothing when all hold.
std::optional<std::string> broken_invariant(const Document& document, const Layout& layout,
                                            const platform::Video& video);

}  // namespace editor::testing
