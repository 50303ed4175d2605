#pragma once

#include <array>
#include <span>
#include <string_view>

namespace editor {

inline constexpr int help_topic_count = 11;
// Topics 1 to 9 each have a page; the last two bring the header text back.
inline constexpr int help_page_count = 9;
// Every topic entry has this width, so that the highlight bar has an even width.
inline constexpr int help_topic_width = 24;

// The entries of the help topic list, in the order shown.
inline constexpr std::array<std::string_view, help_topic_count> help_topics = {
    "How to use // REMARKS   ", "How to select a Key     ", "PRESS code definitions  ",
    "RELEASE code definitions", "<< >>force down/up codes", "Key press Modifiers     ",
    "Lock Keys-Caps-Num-User ", "SAVE, RESTORE and CLEAR ", "Editor Instructions     ",
    "------------------------", "   Sample Definition    ",
};

// One row of a help page: its text is written from column 1 of the screen row.
struct HelpRow {
  int row;
  std::string_view text;
};

// The page of topic 1 to 9; empty for any other topic. Rows a page does not list stay blank.
std::span<const HelpRow> help_page(int topic);

}  // namespace editor
