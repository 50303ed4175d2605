#pragma once

#include "platform/machine.h"
#include "wizard/wizard_state.h"

namespace wizard {

// Program Key: the key to program, its modifier condition, then its macro until Enter.
void program_key(platform::Machine& m, WizardState& state);

}  // namespace wizard
