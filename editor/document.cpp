/*
 * Words the notice for a cut load, giving the file's full line count.
 */
#include "editor/document.h"

namespace editor {

std::string truncation_message(const TruncatedLoad& truncated) {
  return " " + std::to_string(truncated.lines_in_file) +
         " lines in the file: only the first 2000 are loaded.";
}

}  // namespace editor
