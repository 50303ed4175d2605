#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/test_machine.h"

namespace console_test {

inline constexpr std::uint8_t background_attribute = 0x17;
inline constexpr char background_character = '.';

// A test machine whose pages are filled with dots in a known attribute, so that a test can
// tell which cells an operation touched.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { fill_pages(); }

  void fill_pages() {
    for (int page = 0; page < platform::Video::pages; ++page)
      for (int i = 0; i < platform::Video::cells_per_page; ++i)
        tm.video.set_cell(page, i,
                          {static_cast<std::uint8_t>(background_character), background_attribute});
  }

  // Every cell of a page still holds the background, except those the predicate names.
  template <typename Touched>
  void expect_untouched_except(int page, Touched touched) {
    for (int row = 1; row <= platform::Video::rows; ++row)
      for (int column = 1; column <= platform::Video::columns; ++column) {
        if (touched(row, column)) continue;
        const auto cell = tm.video.cell(page, platform::Video::index_of(row, column));
        ASSERT_EQ(cell.character, background_character) << "row " << row << " column " << column;
        ASSERT_EQ(cell.attribute, background_attribute) << "row " << row << " column " << column;
      }
  }
  void expect_page_untouched(int page) {
    expect_untouched_except(page, [](int, int) { return false; });
  }

  std::uint8_t ch(int row, int column, int page = 0) const {
    return testing_support::character_at(tm.video, row, column, page);
  }
  std::uint8_t attr(int row, int column, int page = 0) const {
    return testing_support::attribute_at(tm.video, row, column, page);
  }
  std::string text(int row, int column, int length, int page = 0) const {
    return testing_support::text_at(tm.video, row, column, length, page);
  }

  testing_support::TestMachine tm;
  platform::Machine& m = tm.machine;
};

}  // namespace console_test
