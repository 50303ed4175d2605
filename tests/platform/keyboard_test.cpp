#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace {

using platform::Keystroke;

TEST(StandardForm, ReportsCursorBlockAndKeypadKeysAsTheStandardReadDoes) {
  struct Case {
    Keystroke stored;
    Keystroke standard;
  };
  const Case cases[] = {
      {{0xE0, 0x48, 0x01}, {0x00, 0x48, 0x01}},  // cursor block Up, Shift kept
      {{0xE0, 0x53, 0x00}, {0x00, 0x53, 0x00}},  // cursor block Del
      {{0x0D, 0xE0, 0x04}, {0x0D, 0x1C, 0x04}},  // keypad Enter
      {{0x0A, 0xE0, 0x04}, {0x0A, 0x1C, 0x04}},  // Ctrl + keypad Enter
      {{'/', 0xE0, 0x00}, {'/', 0x35, 0x00}},    // keypad slash
      {{0xE0, 0x00, 0x00}, {0xE0, 0x00, 0x00}},  // character 224 typed as Alt + 224
      {{0x00, 0x48, 0x00}, {0x00, 0x48, 0x00}},  // keypad Up
      {{'a', 0x1E, 0x00}, {'a', 0x1E, 0x00}},   {{0x0D, 0x1C, 0x00}, {0x0D, 0x1C, 0x00}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::standard_form(c.stored), c.standard)
        << int(c.stored.ascii) << "/" << int(c.stored.scan);
}

}  // namespace
