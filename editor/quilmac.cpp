#include "editor/quilmac.h"

#include "editor/editor.h"

namespace editor {

Outcome run_quilmac(platform::Machine& machine, std::string_view command_tail) {
  Editor editor(machine, command_tail);
  return editor.run();
}

}  // namespace editor
