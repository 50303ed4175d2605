// The checker on small sources: each mistake at its line and column, with the parts of a
// definition on one line, spread over lines, and with remarks between them.
#include "language/checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/line_form.h"
#include "tests/language/checker_cases.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the whole checker over the lines, given without their line ends, and renders each
// diagnostic with describe, so a case states its expectation as the text a user would read. The
// text begins with line and column, both counted from 1: in "ON [Shift] PRESS a RELEASE a DONE"
// the bracket where a key name was expected is the fourth character of the first line, hence "1:4:
// error: ...". A clean source gives an empty list.
Lines diagnostics_of(const Lines& source) {
  Lines described;
  // The order of check_lines is kept and not sorted, so it is part of what the cases pin.
  // FileEndsInADefinition depends on it: both of its errors stand at 2:10, and the one about the
  // unfinished definition has to come before the one about the absent ENDMACROS.
  for (const auto& diagnostic : language::check_lines(source))
    described.push_back(language::describe(diagnostic));
  return described;
}

using language_testing::CheckCase;

class Check : public testing::TestWithParam<CheckCase> {};

// Compares whole lists, so an extra follow-on message fails a case just as a missing one does.
// That is what tests recovery: after one mistake the checker has to stay quiet about the rest of
// the same definition and still read the next one properly.
TEST_P(Check, GivesExactlyTheseDiagnostics) {
  EXPECT_EQ(diagnostics_of(GetParam().source), GetParam().diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Form, Check, testing::ValuesIn(language_testing::form_cases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Macros, Check, testing::ValuesIn(language_testing::macro_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
