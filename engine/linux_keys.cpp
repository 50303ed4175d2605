#include "engine/linux_keys.h"

#include <linux/input-event-codes.h>
#include <array>

namespace engine {

namespace {

using language::Key;

// The keys of the original PC keyboard send scan codes that Linux took as its key codes: Esc
// (1) to keypad point (83), F11 (87) and F12 (88) are the same numbers. The enhanced
// keyboard's keys, which send E0 before their code, and Pause have codes of their own.
struct Extended {
  Key key;
  int code;
};
constexpr std::array<Extended, 16> extended_keys = {{
    {Key::keypad_enter, KEY_KPENTER},
    {Key::right_ctrl, KEY_RIGHTCTRL},
    {Key::keypad_slash, KEY_KPSLASH},
    {Key::print_screen, KEY_SYSRQ},
    {Key::right_alt, KEY_RIGHTALT},
    {Key::home, KEY_HOME},
    {Key::up, KEY_UP},
    {Key::page_up, KEY_PAGEUP},
    {Key::left, KEY_LEFT},
    {Key::right, KEY_RIGHT},
    {Key::end, KEY_END},
    {Key::down, KEY_DOWN},
    {Key::page_down, KEY_PAGEDOWN},
    {Key::insert, KEY_INSERT},
    {Key::del, KEY_DELETE},
    {Key::pause, KEY_PAUSE},
}};

constexpr bool is_original_key(int value) {
  return (value >= KEY_ESC && value <= KEY_KPDOT) || value == KEY_F11 || value == KEY_F12;
}

}  // namespace

int linux_key_code(Key key) {
  const int value = static_cast<int>(key);
  if (is_original_key(value)) return value;
  for (const auto& extended : extended_keys)
    if (extended.key == key) return extended.code;
  return 0;
}

Key pc_key_of(int linux_code) {
  if (is_original_key(linux_code)) return static_cast<Key>(linux_code);
  for (const auto& extended : extended_keys)
    if (extended.code == linux_code) return extended.key;
  return Key::none;
}

}  // namespace engine
