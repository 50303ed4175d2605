#pragma once

#include "editor/text_state.h"

namespace editor {

// Splits lines longer than the wrap column, from line `from` on, carrying their overflow into
// the following lines; the cursor follows text that moves from under it. Returns the last line
// it reached.
int wrap_forward(Text& text, View& view, const WrapGeometry& geometry, int from);

// Fills lines that end softly, from line `from` on, with words from the lines below.
void pull_up(Text& text, View& view, const WrapGeometry& geometry, int from);

// Pulls up and wraps forward over the whole text; the cursor and the view stay as they were.
void rewrap_all(Text& text, View& view, const WrapGeometry& geometry);

}  // namespace editor
