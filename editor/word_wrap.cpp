#include "editor/word_wrap.h"

namespace editor {

int wrap_forward(Text&, View&, const WrapGeometry&, int from) { return from; }
void pull_up(Text&, View&, const WrapGeometry&, int) {}
void rewrap_all(Text&, View&, const WrapGeometry&) {}

}  // namespace editor
