#pragma once

namespace editor {

// Screen attributes of the editor, chosen from the colour flag of the settings file at every
// pass.
struct Attributes {
  int text = 15;
  int field = 15;
  int error = 15;
  int bar = 15;
  int status = 112;
  // Colours of plain output: prompts written as lines, typed answers, clearing the screen.
  int plain_foreground = 15;
  int plain_background = 0;
};

// The attribute of plain output, from its two colours.
inline int plain_attribute(const Attributes& attributes) {
  return attributes.plain_background * 16 + attributes.plain_foreground;
}

// Black on light grey: scroll bars, arrows, the flash of a deleted line.
inline constexpr int reverse_attribute = 112;

Attributes colour_attributes();
Attributes monochrome_attributes();
Attributes attributes_for(bool colour);

// The frame is drawn in the text attribute made bright when its foreground is dark.
int frame_attribute(int text_attribute);

}  // namespace editor
