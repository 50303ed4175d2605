// The help pages' definitions, compiled by the suite's compiler and acted on by the engine:
// what each types on a US layout when its key is pressed as the page says.
#include <gtest/gtest.h>

#include "editor/help_pages.h"
#include "engine/compiled_table.h"
#include "tests/engine/compile_text.h"
#include "tests/engine/engine_run.h"

namespace {

using engine_testing::EngineRun;
using engine_testing::transitions;
using engine_testing::typed;
using Lines = std::vector<std::string>;

// The rows `first` to `last` of a help page that hold text.
Lines page_rows(int topic, int first, int last) {
  Lines rows;
  for (const auto& row : editor::help_page(topic))
    if (row.row >= first && row.row <= last) rows.emplace_back(row.text);
  return rows;
}

Lines with(Lines lines, const std::string& more) {
  lines.push_back(more);
  return lines;
}

EngineRun loaded(const Lines& source) {
  const auto compiled = engine_testing::compile_text(source);
  EXPECT_FALSE(compiled.has_errors) << testing::PrintToString(compiled.diagnostics);
  EngineRun run;
  run.engine.load(engine::table_of(compiled.definitions), run.now);
  return run;
}

// The text a run typed, and that it left no key down.
std::string typed_by(EngineRun& run) {
  const auto text = typed(run.drain());
  EXPECT_FALSE(run.engine.sent_down().any()) << transitions(run.out);
  return text;
}

TEST(HelpPagesReplayed, PageSixTypesTheBestWithItsSpace) {
  auto run = loaded(with(page_rows(6, 12, 15), "DONE"));
  run.tap("f1");
  EXPECT_EQ(typed_by(run), "The Best");
  run.out.clear();
  run.down("f1");
  for (int i = 0; i < 20; ++i) run.repeat("f1");
  run.up("f1");
  EXPECT_EQ(typed_by(run), "The Best") << "a text typed once however long its key is held";
}

TEST(HelpPagesReplayed, PageSixMakesKeypadMinusCtrlShiftQ) {
  auto run = loaded(page_rows(6, 20, 23));
  run.tap("-k");
  EXPECT_EQ(typed_by(run), "<C-S-q>");
  EXPECT_EQ(transitions(run.out), "+shift +ctrl +q -q -ctrl -shift");
}

TEST(HelpPagesReplayed, PageEightTypesAtSumWhateverModifiersSelectedIt) {
  const auto page = page_rows(8, 16, 23);
  const auto prose = page.back();
  const auto release = prose.substr(prose.find("RELEASE"));
  const Lines definition = {page[0], page[1], page[2], release};
  // The page's other spelling: the unshifted keys, with Shift forced.
  const Lines unshifted = {page[0], page[1], "PRESS SAVE CLEAR >>shift 2 s u m 9 RESTORE",
                           "RELEASE 2 s u m 9 DONE"};
  for (const auto& source : {definition, unshifted}) {
    auto run = loaded(source);
    run.down("alt");
    run.down("shift");
    run.tap("f1");
    run.up("shift");
    run.up("alt");
    run.tap("f1");  // without Alt and Shift: not this definition's
    EXPECT_EQ(typed_by(run), "@SUM(<f1>") << source[2];
  }
}

TEST(HelpPagesReplayed, PageSevenSwapsEscapeAndCapsLock) {
  auto run = loaded(page_rows(7, 13, 21));
  run.tap("esc");
  run.tap("a");
  run.tap("esc");
  run.tap("a");
  run.tap("capslock");
  EXPECT_EQ(typed_by(run), "Aa<esc>");
  // Held, each behaves as the key it was made: it repeats as that key.
  run.out.clear();
  run.down("capslock");
  run.repeat("capslock");
  run.up("capslock");
  EXPECT_EQ(transitions(run.drain()), "+esc *esc -esc");
}

TEST(HelpPagesReplayed, PageFiveForcesShiftUpForALowerCaseT) {
  auto run = loaded(page_rows(5, 13, 17));
  run.down("shift");
  run.tap("a");
  run.tap("a");
  run.up("shift");
  EXPECT_EQ(typed_by(run), "TT") << "the page's first definition: Shift still held";
  Lines lesson = page_rows(5, 13, 17);
  const auto instead = page_rows(5, 21, 21).at(0);
  lesson[2] = instead.substr(0, instead.find("//"));
  auto mended = loaded(lesson);
  mended.down("shift");
  mended.tap("a");
  mended.tap("b");  // Shift comes back once a's definition is done
  mended.up("shift");
  EXPECT_EQ(typed_by(mended), "tB");
}

TEST(HelpPagesReplayed, PagesThreeAndFourTypeTheirWords) {
  auto three = loaded(with(page_rows(3, 16, 18), "RELEASE Q u i l l b o r n e DONE"));
  three.tap("g");
  EXPECT_EQ(typed_by(three), "quillborne") << "no Shift is forced: Q is the Q key";
  auto four = loaded(page_rows(4, 14, 18));
  four.tap("b");
  four.tap("a");
  EXPECT_EQ(typed_by(four), "helloa");
}

}  // namespace
