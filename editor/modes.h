#pragma once

#include <string>

#include "editor/attributes.h"
#include "editor/settings.h"

namespace editor {

// The settings and modes the editor works in. Every pass reads the settings file again and
// sets all of them but insert mode, which only the Insert key (and the first pass) changes.
struct Modes {
  SettingsTexts settings;
  bool colour = false;  // the colour set of attributes, else the monochrome set
  Attributes attributes;
  int text_attribute = 15;
  int wrap_column = 0;        // 0: wrapping off
  std::string line_end_mark;  // the mark while wrapping is on, else empty
  int tab_width = 5;
  bool insert_mode = false;

  bool wrapping() const { return wrap_column != 0; }
};

}  // namespace editor
