/*
 * Opens a definition by key and condition; its macro is captured only if that selection succeeds.
 */
#include "wizard/program_key.h"

#include "wizard/key_selection.h"
#include "wizard/macro_capture.h"

namespace wizard {

void program_key(platform::Machine& m, WizardState& state) {
  if (select_key_and_condition(m, state)) capture_macro(m, state);
}

}  // namespace wizard
