#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/text_state.h"

namespace editor {

// Where the cursor stood, so that undo and redo can bring it back to a change.
struct CursorPlace {
  int line = 1;
  int column = 1;
};

// One step of the undo history: the run of lines that changed, as it was and as it became,
// with the file name, the cut-load record, the cursor and the last line on either side.
// Lines outside the run are not kept.
struct UndoStep {
  int first_line = 1;
  std::vector<std::string> before;
  std::vector<std::string> after;
  int last_line_before = 0;
  int last_line_after = 0;
  // A Load renames the document; no other step touches the name.
  bool renames = false;
  std::string name_before;
  std::string name_after;
  std::optional<TruncatedLoad> truncated_before;
  std::optional<TruncatedLoad> truncated_after;
  CursorPlace cursor_before;
  CursorPlace cursor_after;

  std::size_t bytes() const;
};

// The undo and redo history of one document. The edit loop marks step boundaries with
// `close_step`: whatever changed since the last boundary becomes one step, found by comparing
// the text with the copy kept at that boundary. Steps keep only the lines they changed; the
// one copy of the text is what makes the comparison possible.
class UndoHistory {
 public:
  // At least this many steps are kept; older ones go first once either bound is passed.
  static constexpr std::size_t most_steps = 1000;
  // The lines held by all the steps together; the newest step is kept whatever its size.
  static constexpr std::size_t most_bytes = 32u << 20;

  // Starts the history at this state of the document, with nothing to undo.
  void reset(const Document& document, CursorPlace cursor);
  // Ends the current step: records it when the document changed since the last boundary
  // (and then forgets what could be redone); with no change, only the cursor is noted.
  void close_step(const Document& document, CursorPlace cursor);
  // A change of name alone (Save) is no step: it is taken as the state the steps lead to.
  // Takes the document back one step (forward one step). Returns where the cursor goes (back:
  // the earlier of where the step began and where it left the cursor; forward: where it left
  // it), or nothing when there is no step. The document then counts as changed.
  std::optional<CursorPlace> undo(Document& document);
  std::optional<CursorPlace> redo(Document& document);

  std::size_t undo_steps() const { return undo_.size(); }
  std::size_t redo_steps() const { return redo_.size(); }
  // The bytes of text the steps hold, both ways.
  std::size_t bytes_held() const { return bytes_; }

 private:
  void push_undo(UndoStep step);
  void forget_oldest();
  void take_snapshot(const Document& document);

  bool started_ = false;
  Text shadow_;
  std::string shadow_name_;
  std::optional<TruncatedLoad> shadow_truncated_;
  CursorPlace shadow_cursor_;
  std::deque<UndoStep> undo_;
  std::vector<UndoStep> redo_;
  std::size_t bytes_ = 0;
};

}  // namespace editor
