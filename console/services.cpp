#include "console/services.h"

#include <string>
#include <vector>

#include "platform/ascii.h"

namespace console {

namespace {

namespace bits = platform::shift_bits;

constexpr std::uint8_t either_shift = bits::left_shift | bits::right_shift;

// One matching bit is enough, so a mask of both Shift bits asks whether either key is down.
bool shift_bit(platform::Machine& m, std::uint8_t mask) {
  return (m.keyboard.shift_state() & mask) != 0;
}

constexpr std::size_t longest_searchable_name = 64;
constexpr std::string_view probe_base = "LIKE-WOW";
constexpr std::string_view probe_extension = ".MAN";
// How many other probe names drive_ready tries when the usual one is taken.
constexpr int probe_alternatives = 99;

// "LIKE-WOW.MAN" for 0, then LIKE-WO1.MAN ... LIKE-W99.MAN: the same 8.3 shape, so the
// probe is a valid name on any drive.
std::string probe_name(int attempt) {
  std::string base(probe_base);
  if (attempt > 0) {
    const auto digits = std::to_string(attempt);
    base = base.substr(0, base.size() - digits.size()) + digits;
  }
  return base + std::string(probe_extension);
}

// Taking an unsigned char keeps bytes from 0x80 up out of the first test, where a negative char
// would fail. Dot, backslash and colon are not listed because valid_file_name judges them by
// position.
bool forbidden_anywhere(unsigned char c) {
  if (c < 0x21) return true;
  return std::string_view("\"/[]*?|<>+=;,").find(static_cast<char>(c)) != std::string_view::npos;
}

// The length of a "." or ".." folder and the backslash after it at `at`, else 0.
std::size_t dot_folder_length(std::string_view name, std::size_t at) {
  for (const std::string_view folder : {"..\\", ".\\"})
    if (name.substr(at, folder.size()) == folder) return folder.size();
  return 0;
}

}  // namespace

bool shift_down(platform::Machine& m) {
  return shift_bit(m, either_shift);
}
bool shift_down(platform::Keystroke key) {
  return (key.shift & either_shift) != 0;
}
bool ctrl_down(platform::Machine& m) {
  return shift_bit(m, bits::ctrl);
}
bool alt_down(platform::Machine& m) {
  return shift_bit(m, bits::alt);
}
bool scroll_lock_on(platform::Machine& m) {
  return shift_bit(m, bits::scroll_lock);
}
bool num_lock_on(platform::Machine& m) {
  return shift_bit(m, bits::num_lock);
}
bool caps_lock_on(platform::Machine& m) {
  return shift_bit(m, bits::caps_lock);
}
void clear_num_lock(platform::Machine& m) {
  m.keyboard.clear_locks(bits::num_lock);
}
void clear_caps_lock(platform::Machine& m) {
  m.keyboard.clear_locks(bits::caps_lock);
}

// The keystroke is passed on as the buffer holds it, without the standard_form step that read_key
// applies, so the two can report the same key differently.
PeekResult peek_key(platform::Machine& m) {
  const auto key = m.keyboard.peek();
  if (!key) return {};
  return {key->shift, key->scan, key->ascii};
}

void flush_keyboard(platform::Machine& m) {
  m.keyboard.flush();
}

void stuff_keyboard(platform::Machine& m, std::string_view keys) {
  // An empty text leaves the waiting keys alone instead of replacing them with nothing.
  if (keys.empty()) return;
  std::vector<platform::Keystroke> strokes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(keys[i]);
    if (c != 0) {
      strokes.push_back({c, 0, 0});
    } else if (i + 1 < keys.size()) {
      // Stepping i here consumes the scan code, so it is not read again as a character. The bytes
      // 65, 0, 59 make two keystrokes: ASCII 65, then scan code 59.
      strokes.push_back({0, static_cast<std::uint8_t>(keys[++i]), 0});
    }
    // A zero byte at the very end has no scan code after it and makes no keystroke.
  }
  m.keyboard.stuff(strokes);
}

platform::Keystroke read_key(platform::Machine& m) {
  return platform::standard_form(m.keyboard.read());
}

std::string key_text(platform::Keystroke key) {
  if (key.ascii != 0) return std::string(1, static_cast<char>(key.ascii));
  // The braces build a string of exactly two characters; made from a C string, it would end at the
  // zero.
  return std::string{'\0', static_cast<char>(key.scan)};
}

bool file_exists(platform::Machine& m, std::string_view name) {
  if (name.empty() || name.size() > longest_searchable_name) return false;
  return m.disk.file_exists(name);
}

bool valid_file_name(std::string_view name) {
  if (name.empty()) return false;
  bool seen_dot = false;
  unsigned char previous = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // "." and ".." at the start of a component are folders, as DOS took them: no dot of the
    // file name's own.
    if (i == 0 || previous == '\\' || previous == ':') {
      if (const auto length = dot_folder_length(name, i); length > 0) {
        i += length - 1;
        previous = '\\';
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(name[i]);
    if (forbidden_anywhere(c)) return false;
    switch (c) {
      case '.':
        if (i == 0 || seen_dot || previous == '\\' || previous == ':') return false;
        seen_dot = true;
        break;
      case '\\':
        if (seen_dot || previous == '\\') return false;
        break;
      case ':':
        if (i != 1 || !platform::is_ascii_letter(static_cast<char>(previous))) return false;
        break;
      default:
        break;
    }
    previous = c;
  }
  return previous != ':' && previous != '\\';
}

bool drive_ready(platform::Machine& m, std::string_view drive) {
  const std::string prefix = drive.empty() ? std::string() : std::string{drive[0], ':'};
  for (int attempt = 0; attempt <= probe_alternatives; ++attempt) {
    const auto name = prefix + probe_name(attempt);
    const auto status = m.disk.create_new(name);
    // Only a name already taken is worth another try; any other failure ends the search at once.
    // The file removed below is therefore one this call has just created.
    if (status == platform::DiskStatus::exists) continue;
    if (status != platform::DiskStatus::ok) return false;
    m.disk.remove(name);
    return true;
  }
  return false;
}

bool drive_readable(platform::Machine& m, std::string_view drive) {
  return m.disk.drive_readable(drive.substr(0, 1));
}

void wait_ticks(platform::Machine& m, int ticks) {
  // Zero or a negative count returns without waiting.
  for (int i = 0; i < ticks; ++i) platform::wait_next_tick(m.clock);
}

void hide_mouse(platform::Machine&) {}
void show_mouse(platform::Machine&) {}

}  // namespace console
