#include "tests/engine/compile_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "language/checker.h"
#include "language/compiled_file.h"
#include "language/definition_compiler.h"

namespace engine_testing {

Compiled compile_text(const std::vector<std::string>& lines) {
  Compiled compiled;
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  text += "ENDMACROS\r\n";
  std::istringstream source(text);
  language::DefinitionCompiler compiler([&](const language::CompiledDefinition& definition) {
    compiled.definitions.definitions.push_back(definition);
  });
  language::check_stream(
      source,
      [&](const language::Diagnostic& diagnostic) {
        compiled.has_errors |= diagnostic.severity == language::Severity::error;
        compiled.diagnostics.push_back(language::describe(diagnostic));
      },
      &compiler);
  return compiled;
}

std::string compiled_file_of(const std::vector<std::string>& lines) {
  const auto compiled = compile_text(lines);
  EXPECT_FALSE(compiled.has_errors) << testing::PrintToString(compiled.diagnostics);
  return language::encode_compiled(compiled.definitions);
}

}  // namespace engine_testing
