#pragma once

#include "language/compiled_definitions.h"

namespace engine {

// The Linux key code (KEY_*) of a key of the PC keyboard; 0 for the keys no PC keyboard has
// (User, User Lock) and for numbers that name no key.
int linux_key_code(language::Key key);

// The PC key of a Linux key code; Key::none for codes no PC keyboard sends.
language::Key pc_key_of(int linux_code);

}  // namespace engine
