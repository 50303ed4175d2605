/*
 * Runs the editor and reports an emergency copy when the keyboard interrupts it.
 */
#include "editor/quilmac.h"

#include "editor/editor.h"

namespace editor {

Outcome run_quilmac(platform::Machine& machine, std::string_view command_tail,
                    const language::EmergencyCopyNote& note) {
  // Declared outside the try block so that the handler can still ask it for the copy.
  Editor editor(machine, command_tail);
  try {
    return editor.run();
  } catch (const platform::Interrupted&) {
    if (note && editor.emergency_copy()) note(*editor.emergency_copy());
    throw;
  }
}

}  // namespace editor
