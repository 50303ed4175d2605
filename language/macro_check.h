#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "language/definition_reader.h"
#include "language/diagnostic.h"

namespace language {

// The rules for the words after PRESS and after RELEASE of one definition at a time, as the
// help pages teach them: every modifier forced down is forced up again (or CLEAR or RESTORE
// follows), a modifier forced up is down, RESTORE follows a SAVE, a word of several
// characters is a key word, and the RELEASE keys are the PRESS keys. Memory stays bounded
// however long a macro is: the RELEASE keys are compared for the first `compared_keys` keys.
class MacroCheck {
 public:
  static constexpr std::size_t compared_keys = 4096;

  explicit MacroCheck(const DiagnosticSink& report) : report_(report) {}

  void begin_definition();
  void hold(const Condition& condition);
  void begin_section(Section section);
  void read(const Word& word);
  void end_definition(const Word& end);

 private:
  // A modifier forced down and not yet up, and the words that would undo it.
  struct ForcedDown {
    Word at;
    std::string down;
    std::string up;
  };
  // The keys of a section, force codes and SAVE, CLEAR and RESTORE left out. The name after
  // the arrows of a two-word force code (">> numlock") is either a key of its own, as the
  // wizard's RELEASE line keeps it, or part of the force code, so both readings are kept.
  struct Keys {
    std::vector<Word> with_lock_names;
    std::vector<Word> without_lock_names;
    bool cut = false;
    void add(const Word& word, bool lock_name);
  };

  void read_force_code(const Word& at, bool down, std::string_view name, std::string spelling);
  void read_key(const Word& word);
  void end_section();
  void compare_release_keys(const Word& end);
  std::string section_words() const;
  void warn(const Word& at, std::string text);
  void error(const Word& at, std::string text);
  // Where a character relies on its case or its shifted form to type what it shows.
  void check_shift_of(const Word& word);

  const DiagnosticSink& report_;
  std::set<std::string_view> held_;
  std::set<std::string_view> forced_down_before_;
  bool saved_ = false;
  std::optional<Section> section_;
  int press_sections_ = 0;
  int release_sections_ = 0;
  std::map<std::string_view, ForcedDown> forced_down_;
  std::optional<Word> arrows_;  // ">>" or "<<" waiting for its modifier name
  // Shift and Caps Lock as the PRESS words leave them, as far as the definition tells.
  bool shift_down_ = false;
  bool caps_on_ = false;
  bool saved_shift_down_ = false;
  bool saved_caps_on_ = false;
  std::optional<Word> capital_without_shift_;
  bool lower_case_without_shift_ = false;
  Keys press_keys_;
  Keys release_keys_;
};

}  // namespace language
