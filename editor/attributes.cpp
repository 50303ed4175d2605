/*
 * Supplies the editor's colour and monochrome attribute sets and derives the frame's attribute
 * from that of the text.
 */
#include "editor/attributes.h"

#include "console/screen.h"

namespace editor {

Attributes colour_attributes() {
  return {.text = 31,
          .field = 32,
          .error = 79,
          .bar = 47,
          .status = 47,
          .plain_foreground = 15,
          .plain_background = 1};
}

Attributes monochrome_attributes() {
  return {};
}

Attributes attributes_for(bool colour) {
  return colour ? colour_attributes() : monochrome_attributes();
}

// Attribute 23 has foreground 7 and becomes 31. Below 8 the addition cannot carry into the
// background bits; blinking foregrounds count from 16 and stay unchanged.
int frame_attribute(int text_attribute) {
  return console::split_attribute(text_attribute).foreground < 8 ? text_attribute + 8
                                                                 : text_attribute;
}

}  // namespace editor
