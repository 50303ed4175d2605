#pragma once

#include <string>
#include <vector>

#include "language/compiled_definitions.h"

namespace engine_testing {

// The definitions the suite's compiler makes of a source text (ENDMACROS added at its end),
// with the diagnostics it gave, each as "LINE:COLUMN: error|warning: TEXT".
struct Compiled {
  language::CompiledDefinitions definitions;
  std::vector<std::string> diagnostics;
  bool has_errors = false;
};
Compiled compile_text(const std::vector<std::string>& lines);

// The compiled file of a source text that has no error.
std::string compiled_file_of(const std::vector<std::string>& lines);

}  // namespace engine_testing
