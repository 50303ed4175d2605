#pragma once

#include "editor/attributes.h"
#include "platform/machine.h"

namespace editor {

// The topic chosen last, kept for the whole run: the list's bar starts on it (0: none yet).
struct LastHelpTopic {
  int topic = 0;
};

enum class HelpOutcome {
  list_left,     // Esc: the framed list stays in the lower panel
  page_shown,    // the chosen topic's page fills the lower panel
  header_shown,  // the header text and the command bar are back; the caller redraws the
                 // window frame and the text window
};

struct HelpResult {
  HelpOutcome outcome = HelpOutcome::list_left;
  int topic = 0;  // 1-11 as chosen; 0 after Esc
};

// The help command: shows the topic list in the lower panel and, for a chosen topic, its page
// or the header text.
HelpResult run_help(platform::Machine& m, const Attributes& attributes, LastHelpTopic& last);

}  // namespace editor
