/*
 * Maps scan codes to key names and typed characters to key words, using one table for both. A
 * typed character is first reduced to the one its key gives without Shift, then looked up among
 * the entries that is_character_key accepts. Names taken from the table are views of string
 * literals and stay valid for the whole run.
 */
#include "language/key_names.h"

#include <array>

#include "language/words.h"
#include "platform/ascii.h"

namespace language {

namespace {

// The position of an entry is its scan code, so adding or dropping one moves all names after it.
// The number at the end of a row is the code of the row's first entry.
constexpr std::array<std::string_view, key_name_count> scan_names = {
    "",     "ESC",  "1",   "2",    "3",  "4",    "5",  "6",     "7",   "8",    // 0
    "9",    "0",    "-",   "=",    "",   "",     "Q",  "W",     "E",   "R",    // 10
    "T",    "Y",    "U",   "I",    "O",  "P",    "[",  "]",     "",    "",     // 20
    "A",    "S",    "D",   "F",    "G",  "H",    "J",  "K",     "L",   ";",    // 30
    "'",    "`",    "",    "\\",   "Z",  "X",    "C",  "V",     "B",   "N",    // 40
    "M",    ",",    ".",   "/",    "",   "",     "",   "",      "",    "F1",   // 50
    "F2",   "F3",   "F4",  "F5",   "F6", "F7",   "F8", "F9",    "F10", "",     // 60
    "",     "HOME", "UP",  "PGUP", "-d", "LEFT", "",   "RIGHT", "+d",  "END",  // 70
    "DOWN", "PGDN", "INS", "DEL",                                              // 80
};

// Each symbol typed with Shift, next to the key that carries it.
constexpr std::string_view shifted_symbols = "!1@2#3$4%5^6&7*8(9)0_-+={[}]:;\"'~`|\\<,>.?/";

char unshifted(char character) {
  if (platform::is_ascii_letter(character)) return platform::upper_ascii(character);
  // Steps by two to match only the typed symbols: "?" gives the "/" that follows it, while "1" is
  // passed over and returned unchanged below.
  for (std::size_t i = 0; i < shifted_symbols.size(); i += 2)
    if (shifted_symbols[i] == character) return shifted_symbols[i + 1];
  return character;
}

}  // namespace

bool is_character_key(int scan_code) {
  // The gaps between the ranges, codes 14, 15, 28, 29 and 42, have empty entries in the table.
  return (scan_code >= 2 && scan_code <= 13) || (scan_code >= 16 && scan_code <= 27) ||
         (scan_code >= 30 && scan_code <= 41) || (scan_code >= 43 && scan_code <= 53);
}

std::string_view key_name_for_scan(int scan_code) {
  if (scan_code < 0 || scan_code >= key_name_count) return {};
  return scan_names[static_cast<std::size_t>(scan_code)];
}

std::string_view key_word_for_character(char character) {
  if (character == blank) return key::space;
  const char key_character = unshifted(character);
  for (int scan = 0; scan < key_name_count; ++scan) {
    if (!is_character_key(scan)) continue;
    const auto name = key_name_for_scan(scan);
    if (name.size() == 1 && name[0] == key_character) return name;
  }
  return {};
}

}  // namespace language
