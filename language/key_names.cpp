#include "language/key_names.h"

#include "language/words.h"
#include "platform/pc_keyboard.h"

namespace language {

bool is_character_key(int scan_code) {
  if (scan_code <= 0 || scan_code >= key_name_count) return false;
  const auto* entry = platform::pc_key_with_scan(static_cast<std::uint8_t>(scan_code));
  return entry != nullptr && platform::is_character_key(*entry);
}

std::string_view key_name_for_scan(int scan_code) {
  return platform::key_name_for_scan(scan_code);
}

std::string_view key_word_for_character(char character) {
  if (character == blank) return key::space;
  const auto* entry = platform::pc_key_typing(character);
  return entry != nullptr && platform::is_character_key(*entry) ? entry->name : std::string_view{};
}

}  // namespace language
