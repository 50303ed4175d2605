#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"
#include "editor/block_buffer.h"
#include "editor/document.h"
#include "editor/layout.h"
#include "editor/lower_panel.h"
#include "editor/modes.h"
#include "platform/machine.h"

namespace editor {

inline constexpr std::string_view paste_refused_message =
    " The block cannot be pasted here: the text would pass line 2000.";

// A block being selected by moving the cursor with Shift held. The block's bounds are worked
// out again at every turn of the edit loop while the selection is active, and kept afterwards:
// the next selection's first turn looks at the left column the last one had.
struct Selection {
  bool active = false;
  bool first_turn = false;
  int anchor_line = 0;  // where the cursor stood before the first move with Shift
  int anchor_column = 0;
  int start_top_line = 1;  // the view at that moment
  int start_left_column = 1;
  BlockBounds block;
  std::optional<std::uint8_t> last_move;  // scan code of the last key handled while selecting
};

// The block step of the edit loop, before commands and editing keys: Shift and a movement key
// select, any other key captures the block into the block buffer (Del also cuts it, Esc drops
// it), and Shift+Ins pastes the block buffer when nothing is selected.
class BlockKeys {
 public:
  BlockKeys(platform::Machine& m, Document& document, Layout& layout, Modes& modes,
            BarMessage& bar_message, Selection& selection)
      : m_(m),
        doc_(document),
        layout_(layout),
        modes_(modes),
        bar_message_(bar_message),
        selection_(selection) {}

  // Before the loop waits for a key, once the window is up to date: while a block is being
  // selected, its bounds for the cursor as it stands now and its highlight in the window.
  void show_highlight();

  // The key just read and whether Shift was held with it. Gives the key that goes on to the
  // commands and the editing keys (a keypad digit read with Shift as the movement key it
  // stands for), or nothing when the key has been dealt with here.
  std::optional<console::Key> handle(console::Key key, bool shift);

 private:
  void start_selection();
  void work_out_block();
  void end_selection();
  void capture();
  void cut();
  void paste();

  platform::Machine& m_;
  Document& doc_;
  Layout& layout_;
  Modes& modes_;
  BarMessage& bar_message_;
  Selection& selection_;
};

}  // namespace editor
