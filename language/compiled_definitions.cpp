#include "language/compiled_definitions.h"

namespace language {

bool is_pc_key(Key key) {
  const auto value = static_cast<std::uint16_t>(key);
  if (value == 0) return false;
  for (const auto& entry : platform::pc_keys)
    if (entry.make_code == value) return true;
  return false;
}

bool is_known_key(Key key) {
  return is_pc_key(key) || key == Key::user || key == Key::user_lock;
}

KeyRole role_of(Key key) {
  switch (key) {
    case Key::left_shift:
    case Key::right_shift:
      return {true, Modifier::shift};
    case Key::left_ctrl:
    case Key::right_ctrl:
      return {true, Modifier::ctrl};
    case Key::left_alt:
    case Key::right_alt:
      return {true, Modifier::alt};
    case Key::user:
      return {true, Modifier::user};
    case Key::caps_lock:
      return {true, Modifier::caps_lock};
    case Key::num_lock:
      return {true, Modifier::num_lock};
    case Key::scroll_lock:
      return {true, Modifier::scroll_lock};
    case Key::user_lock:
      return {true, Modifier::user_lock};
    default:
      return {};
  }
}

Key key_of(Modifier modifier) {
  switch (modifier) {
    case Modifier::shift:
      return Key::left_shift;
    case Modifier::ctrl:
      return Key::left_ctrl;
    case Modifier::alt:
      return Key::left_alt;
    case Modifier::user:
      return Key::user;
    case Modifier::caps_lock:
      return Key::caps_lock;
    case Modifier::num_lock:
      return Key::num_lock;
    case Modifier::scroll_lock:
      return Key::scroll_lock;
    case Modifier::user_lock:
      return Key::user_lock;
  }
  return Key::none;
}

}  // namespace language
