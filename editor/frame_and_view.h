#pragma once

#include <string_view>

#include "editor/layout.h"
#include "editor/modes.h"
#include "editor/text_state.h"
#include "platform/machine.h"

namespace editor {

// The frame and view reset: draws the frame (when the window has one) with the file name,
// keeps the cursor inside the window, forgets what the frame showed so that the next display
// step draws the numbers, the thumbs and the whole window again, and draws the header text and
// the command bar. Every pass runs it on entry; so does Help when it goes back to the header.
void reset_frame_and_view(platform::Machine& m, Layout& layout, const Modes& modes,
                          std::string_view file_name);

// The edit loop's display step, before it waits for each key: the position numbers and the
// thumbs that changed, the shaded left arrow, the whole window when the repaint flag is set;
// then the cursor, shown at its place in the window.
void show_view(platform::Machine& m, Layout& layout, const Modes& modes, const Text& text);

}  // namespace editor
