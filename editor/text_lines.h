#pragma once

#include <span>
#include <string>
#include <vector>

#include "editor/text_state.h"

namespace editor {

// The entries of the line buffer from `line` on, for the toolkit's line operations.
std::span<std::string> lines_from(Text& text, int line);

// Line `line` (1 to the last line) leaves the text: the lines below it move up one, the last
// line is emptied and the last line goes down by one. A line after the last line stays.
void remove_text_line(Text& text, int line);

// A line-end mark anywhere in the line but at its end stands for a blank, and becomes one.
void blank_inner_marks(std::string& line);

// Lines 1 to the last non-empty line as a file holds them: inner line-end marks as blanks,
// and no mark at the end of a line.
std::vector<std::string> lines_as_saved(const Text& text);

}  // namespace editor
