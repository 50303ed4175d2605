#pragma once

#include "editor/block_buffer.h"
#include "editor/text_state.h"

// What capture, cut and paste do to the text, apart from the keys and the screen.
namespace editor {

// The block's text as a capture takes it, with the block's bounds and kind.
BlockBuffer capture_block(const Text& text, const BlockBounds& block);

// Takes the block out of the text: a rectangle's columns close up on each of its lines; a run
// of lines joins what its top line holds before it to what its bottom line holds after it.
void delete_block(Text& text, const BlockBounds& block);

// Pastes the block buffer at the cursor, which does not move. Refused, leaving the text as it
// was, when it would push text out of the buffer or put a block line beyond line 2000. While
// wrapping is on, the text is wrapped forward from the cursor line (which may carry the cursor
// with it).
bool paste_block(Text& text, View& view, const WrapGeometry& geometry, const BlockBuffer& block);

}  // namespace editor
