#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "language/compiled_definitions.h"
#include "language/definition_reader.h"

namespace language {

// Turns what the reader finds into compiled definitions, one definition at a time, as each
// ends. It gives a meaning to the words and judges nothing: the checker, reading the same
// events, reports every mistake, and a file with an error is not to be compiled. A definition
// whose key or condition could not be read gives nothing.
class DefinitionCompiler : public DefinitionEvents {
 public:
  using Sink = std::function<void(const CompiledDefinition&)>;
  explicit DefinitionCompiler(Sink sink) : sink_(std::move(sink)) {}

  void definition_begins(const Word& on) override;
  void key_named(const Word& key) override;
  void condition_read(const Condition& condition) override;
  void section_begins(Section section, const Word& keyword) override;
  void macro_word(const Word& word) override;
  void definition_ends(const Word& end) override;

 private:
  void add(Action action);
  void add_key(Key key);
  void add_force(bool down, std::string_view name);
  void end_section();

  Sink sink_;
  CompiledDefinition definition_;
  std::vector<Key> keys_;  // ON shift programs both Shift keys
  bool condition_read_ = false;
  std::optional<Section> section_;
  std::optional<bool> arrows_down_;  // ">>" or "<<" waiting for its modifier name
};

// The steps of a section with every ">>Alt", one to three keypad digits and "<<Alt" made one
// Alt-code step (a code above 255 stays as it is).
void join_alt_codes(std::vector<Action>& actions);

}  // namespace language
