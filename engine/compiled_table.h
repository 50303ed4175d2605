#pragma once

#include <memory>

#include "engine/table.h"
#include "language/compiled_definitions.h"

namespace engine {

// The engine's table of compiled definitions, keys as Linux key codes.
//
// A key word after PRESS is the key's down code. A definition that makes its key one other
// key (its PRESS words press one key other than Shift, Ctrl and Alt, and that key is the last
// of them: "PRESS capslock", ">>shift a") holds that key down until its RELEASE words, so
// that it behaves as that key, autorepeat included. In every other definition each such key
// goes up again after the minimum hold, right after it went down: a text is typed once
// however long its key is held, and the up codes of its RELEASE words find the keys up
// already. Shift, Ctrl and Alt named as keys stay down as the words say.
std::shared_ptr<Table> table_of(const language::CompiledDefinitions& compiled);

}  // namespace engine
