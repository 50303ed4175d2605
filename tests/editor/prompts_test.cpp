// Every question of the file commands, with each way a user may answer it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/support/memory_disk.h"

namespace editor::testing {
namespace {

// Brings up the questions asked before clearing, quitting, loading or saving, and checks how they
// look and what each kind of answer does. The prompts table pairs a function that prepares files
// and keys with one that checks the result; the answers table holds keys and whether they confirm.
// Question runs a prompt without an answer and inspects the waiting screen. Answered combines
// every prompt with every answer, queues the answer's keys after the opening ones, and hands the
// outcome to the prompt's own check.
const std::string keys_src = file_bytes({"one", "two", "ENDMACROS"});
// An x typed at the start of the loaded text replaces the o, as typing overwrites.
const std::string edited_keys_src = file_bytes({"xne", "two", "ENDMACROS"});

// How a question is answered: a one-letter question (ask_yes_no) takes the keys as they are;
// one read as a typed line gets an Enter after them, Esc ending the line by itself.
struct Answer {
  const char* label;
  std::vector<Keystroke> keys;
  bool ends_line;  // Esc ends a typed line without Enter
  bool one_letter_yes;
  bool typed_line_yes;
};

const Answer answers[] = {
    {"Y", {keys::ch('Y')}, false, true, true},
    {"y", {keys::ch('y')}, false, true, true},
    {"N", {keys::ch('N')}, false, false, false},
    {"Enter", {}, false, false, false},
    {"Esc", {keys::esc()}, true, false, false},
    // A one-letter question takes the Y at once; E and S are then typed into the text.
    {"YES", keys::text("YES"), false, true, false},
};

// The Enter answer has no keys of its own, so a one-letter question would get nothing without the
// first rule. Y stays a single key for a one-letter question and becomes Y, Enter for a typed
// line; Esc is sent alone to both.
std::vector<Keystroke> keys_of(const Answer& answer, bool one_letter) {
  auto out = answer.keys;
  if (one_letter && out.empty()) out.push_back(keys::enter());
  if (!one_letter && !answer.ends_line) out.push_back(keys::enter());
  return out;
}

struct Prompt {
  const char* label;
  bool one_letter;
  std::string_view command_tail;
  void (*open)(EditorRun&);  // files and the keys that bring the question up
  std::string_view question;
  int question_column;
  void (*expect)(EditorRun&, bool ended, bool confirmed);
};

const Prompt prompts[] = {
    {"clear", true, "keys.src",
     [](EditorRun& run) {
       run.disk().put("KEYS.SRC", keys_src);
       run.type(keys::f(3));
     },
     "   OKAY TO CLEAR (Y/N)   ", 30,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_FALSE(ended);
       EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command) << "through the common exit";
       EXPECT_EQ(run.line(2), confirmed ? "" : "two" + mark);
       EXPECT_EQ(run.document().current_file_name, confirmed ? "" : "KEYS.SRC");
       if (!confirmed) {
         EXPECT_EQ(run.row(24).substr(0, 7), "F1-Help");
       }
     }},
    {"quit", true, "", [](EditorRun& run) { run.type_text("abc").type(keys::f(6)); },
     "   OKAY TO CLEAR (Y/N)   ", 30,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_EQ(ended, confirmed);
       if (confirmed) {
         EXPECT_EQ(run.outcome(), Outcome::quit);
         EXPECT_EQ(run.disk().writes(), 0) << "nothing is saved";
       } else {
         EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
         EXPECT_EQ(run.line(1).substr(0, 3), "abc");
       }
     }},
    {"load_missing_file", false, "",
     [](EditorRun& run) { run.type(keys::f(9)).type(name_entry("nofile.src")); },
     "File does not Exists, Enter new file name (Y/N)  ? ", 10,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_FALSE(ended);
       // Y asks for the name again: the run ends waiting in the field, in the same pass.
       EXPECT_EQ(run.pass().entry_mode,
                 confirmed ? EntryMode::first_pass : EntryMode::after_command);
       EXPECT_EQ(run.document().current_file_name, "");
     }},
    {"save_over_a_file", false, "keys.src",
     [](EditorRun& run) {
       run.disk().put("KEYS.SRC", keys_src);
       // The x changes the text, so an overwritten file can be told from the old one; F10 and
       // Enter then save under the name already loaded.
       run.type_text("x").type({keys::f(10), keys::enter()});
     },
     "File Exists, Over write (Y/N) ? ", 10,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_EQ(ended, confirmed);
       EXPECT_EQ(run.disk().contents("KEYS.SRC"), confirmed ? edited_keys_src : keys_src);
       EXPECT_EQ(run.disk().has("QUIL.BAT"), confirmed);
       if (!confirmed) {
         EXPECT_EQ(run.pass().entry_mode, EntryMode::after_command);
       }
     }},
    {"save_over_a_cut_load", false, "keys.src",
     [](EditorRun& run) {
       // The file has 2004 lines. Of the 2003 before ENDMACROS, 2000 are loaded, which leaves the
       // 3 the question names; a confirmed save writes those 2000 plus ENDMACROS, 2001 in all, and
       // a refused one leaves 2004.
       auto lines = numbered_lines(2003);
       lines.emplace_back("ENDMACROS");
       run.disk().put("KEYS.SRC", file_bytes(lines));
       run.type({keys::f(10), keys::enter()});
     },
     "3 lines were not loaded and would be lost. Save (Y/N) ? ", 10,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_EQ(ended, confirmed);
       const auto file = run.disk().read_lines("KEYS.SRC", SIZE_MAX).lines;
       EXPECT_EQ(file.size(), confirmed ? 2001u : 2004u);
       EXPECT_EQ(file.back(), "ENDMACROS");
       EXPECT_EQ(run.disk().has("QUIL.BAT"), confirmed);
     }},
    {"save_over_a_load_cut_by_one_line", false, "keys.src",
     [](EditorRun& run) {
       // One line more than the 2000 that are loaded, which brings up the singular wording.
       auto lines = numbered_lines(2001);
       lines.emplace_back("ENDMACROS");
       run.disk().put("KEYS.SRC", file_bytes(lines));
       run.type({keys::f(10), keys::enter()});
     },
     "1 line was not loaded and would be lost. Save (Y/N) ? ", 10,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_EQ(ended, confirmed);
       EXPECT_EQ(run.disk().read_lines("KEYS.SRC", SIZE_MAX).lines.size(),
                 confirmed ? 2001u : 2002u);
     }},
    // Every line loaded, one of them only up to the longest line the disk keeps.
    {"save_over_a_line_loaded_in_part", false, "keys.src",
     [](EditorRun& run) {
       run.disk().put("KEYS.SRC", file_bytes({std::string(platform::longest_kept_line + 1, 'q')}));
       run.type({keys::f(10), keys::enter()});
     },
     "1 line was loaded only in part and would be cut. Save (Y/N) ? ", 10,
     [](EditorRun& run, bool ended, bool confirmed) {
       EXPECT_EQ(ended, confirmed);
       const auto file = run.disk().read_lines("KEYS.SRC", SIZE_MAX);
       // A confirmed save writes the shortened line, which now fits, so reading it back cuts
       // nothing; otherwise the overlong line is still on the disk.
       EXPECT_EQ(file.lines_cut, confirmed ? 0u : 1u);
       EXPECT_EQ(run.disk().has("QUIL.BAT"), confirmed);
     }},
};

const Attributes colours = colour_attributes();

class Question : public ::testing::TestWithParam<Prompt> {};

TEST_P(Question, StandsOnRow24AndWaitsForTheAnswer) {
  const auto& prompt = GetParam();
  EditorRun run;
  // The stored choice 1 selects colour, so the attributes can be compared with the colour set.
  run.disk().put("COLRSTAT.MNU", settings_bytes(" 1 ", "0"));
  prompt.open(run);
  // No answer is queued, so the keys run out at the question and run returns false.
  EXPECT_FALSE(run.run(prompt.command_tail));
  const int length = static_cast<int>(prompt.question.size());
  EXPECT_EQ(run.text_at(24, prompt.question_column, length), prompt.question) << run.dump();
  EXPECT_EQ(run.attribute_at(24, prompt.question_column), colours.text);
  // The answer stands right after the question: 25 characters from column 30 put it at column 55.
  // The cursor waits there for both kinds of question, but only a one-letter question shows a
  // preset N.
  const int answer_column = prompt.question_column + length;
  if (prompt.one_letter) {
    EXPECT_EQ(run.character_at(24, answer_column), 'N') << "the answer is preset to N";
    EXPECT_EQ(run.attribute_at(24, answer_column), colours.field);
  }
  EXPECT_EQ(run.video().cursor(), (platform::CursorPosition{24, answer_column}));
}

INSTANTIATE_TEST_SUITE_P(Prompts, Question, ::testing::ValuesIn(prompts),
                         [](const auto& info) { return std::string(info.param.label); });

class Answered : public ::testing::TestWithParam<std::tuple<Prompt, Answer>> {};

TEST_P(Answered, OnlyYConfirms) {
  const auto& [prompt, answer] = GetParam();
  EditorRun run;
  prompt.open(run);
  // These keys are queued behind those that open the question, so both are played in a single run.
  run.type(keys_of(answer, prompt.one_letter));
  const bool ended = run.run(prompt.command_tail);
  prompt.expect(run, ended, prompt.one_letter ? answer.one_letter_yes : answer.typed_line_yes);
}

// Seven prompts with six answers give 42 tests. Names join both labels, as in clear_Y and clear_y,
// which differ only in case, so labels must stay unique within each table.
INSTANTIATE_TEST_SUITE_P(Answers, Answered,
                         ::testing::Combine(::testing::ValuesIn(prompts),
                                            ::testing::ValuesIn(answers)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).label) + "_" +
                                  std::get<1>(info.param).label;
                         });

}  // namespace
}  // namespace editor::testing
