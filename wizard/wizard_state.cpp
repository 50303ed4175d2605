/*
 * Empties the lines in place, so all 1501 entries stay indexable.
 */
#include "wizard/wizard_state.h"

namespace wizard {

void DefinitionList::clear() {
  for (auto& line : lines) line.clear();
  count = 0;
  current_line = 0;
}

}  // namespace wizard
