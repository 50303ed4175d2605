#pragma once

#include <optional>
#include <string>

#include "editor/block_buffer.h"
#include "editor/startup_load.h"
#include "editor/text_state.h"

namespace editor {

// The definition file being edited: the text and what belongs to it. Kept from pass to pass;
// Clear, Load and Save act on it.
struct Document {
  Text text;
  // The name shown in the frame; it presets the name field of Load and Save.
  std::string current_file_name;
  // Set when the file was cut to the buffer's size; see TruncatedLoad.
  std::optional<TruncatedLoad> truncated_load;
  // The last block captured.
  BlockBuffer block;
  // The text may differ from the file: it was edited since it was loaded, saved or cleared.
  bool modified = false;
};

}  // namespace editor
