// The compiler's reading of a definition source on any bytes, through the checker's reader.
// What must hold: the compiler hears the same file the checker does, so the diagnostics are
// exactly those of the checker alone; a file without errors compiles to definitions of known
// keys and steps, which the compiled-file reader takes back unchanged.
//
// Input: [the file text, as fuzzing::file_text makes it, repeated].
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "language/checker.h"
#include "language/compiled_file.h"
#include "language/definition_compiler.h"

namespace {

using fuzzing::require;

std::vector<language::Diagnostic> checked(const std::string& text,
                                          language::DefinitionEvents* also) {
  std::istringstream in(text);
  std::vector<language::Diagnostic> found;
  language::check_stream(
      in, [&](const language::Diagnostic& diagnostic) { found.push_back(diagnostic); }, also);
  return found;
}

void check_steps(const std::vector<language::Action>& steps) {
  for (const auto& step : steps) {
    if (step.kind == language::ActionKind::key_down || step.kind == language::ActionKind::key_up)
      require(language::is_known_key(step.key), "a step of a key no keyboard has");
    require(static_cast<int>(step.modifier) < language::modifier_count, "a modifier past eight");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto text = fuzzing::file_text(input, true);

  language::CompiledDefinitions compiled;
  language::DefinitionCompiler compiler([&](const language::CompiledDefinition& definition) {
    if (compiled.definitions.size() < 4096) compiled.definitions.push_back(definition);
  });
  const auto with_compiler = checked(text, &compiler);
  require(with_compiler == checked(text, nullptr), "the compiler changed what the checker says");

  bool errors = false;
  for (const auto& diagnostic : with_compiler)
    errors = errors || diagnostic.severity == language::Severity::error;
  if (errors) return 0;
  for (const auto& definition : compiled.definitions) {
    require(language::is_pc_key(definition.key), "a definition of a key no keyboard has");
    check_steps(definition.press);
    check_steps(definition.release);
  }
  const auto read = language::read_compiled(language::encode_compiled(compiled));
  require(read.definitions.has_value(), "a compiled file its own reader refuses");
  require(*read.definitions == compiled, "a compiled file that reads back otherwise");
  return 0;
}
