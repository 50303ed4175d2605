#pragma once

#include <string>
#include <string_view>
#include <vector>

// What KEYPILOT holds while it runs.
namespace wizard {

inline constexpr std::string_view version_text = "Version 2.4";

// Screen attributes, chosen from the display adapter at start-up.
struct Attributes {
  int normal = 0x07;     // cleared areas, frames, fields once edited
  int highlight = 0x70;  // fields while they are edited, highlighted texts
  int alert = 0x70;      // messages on row 24
};

// The definition source lines being built, lines 1 to 1500 (entry 0 is never used), filled
// from line 1 without gaps.
struct DefinitionList {
  static constexpr int capacity = 1500;
  // A new definition takes the ON, PRESS, RELEASE and DONE lines.
  static constexpr int lines_per_definition = 4;

  std::vector<std::string> lines = std::vector<std::string>(capacity + 1);
  int count = 0;         // lines 1 to count are in use
  int current_line = 0;  // the line most recently written or read

  bool has_room_for_a_definition() const { return capacity - count >= lines_per_definition; }
  // Every line empty, count and current line 0.
  void clear();
};

// The definition being programmed, from the choice of its key to its acceptance or abort.
struct Definition {
  std::string key_name;       // the name of the key the burst came from
  std::string modifier_text;  // one of the sixteen conditions, beginning with a blank
  std::string macro_text;     // the PRESS words, each after a blank
  // The force-down codes in effect at the end of the macro text, each after a blank.
  std::string modifier_state;
  bool exists = false;    // an existing definition is being extended
  bool lock_key = false;  // the last special key added is a lock or modifier key
};

// The last keystroke taken into a macro; the key codes line shows it, across definitions.
struct SampledKeystroke {
  int shift_flags = 0;
  int scan = 0;
  int ascii = 0;
  std::string key_name_text;
};

struct WizardState {
  DefinitionList list;
  std::string current_file_name;  // the .SRC name last loaded or saved, in capitals
  bool saved = false;             // the list was written since the last Program Key
  // Definitions were added or changed since the list was loaded, saved or cleared: what an
  // emergency copy keeps when the program is made to end.
  bool modified = false;
  // The compiled file of the current file name is there to be loaded: BINDGEN made it, or it
  // stood beside the file loaded. Quit leaves the loader command only then.
  bool compiled_file_ready = false;
  Attributes attributes;
  Definition definition;
  SampledKeystroke last_keystroke;
  // The entry of the special keys menu chosen last (0: none), highlighted when it opens.
  int special_keys_index = 0;
};

}  // namespace wizard
