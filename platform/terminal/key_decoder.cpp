#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <span>

#include "platform/cp437.h"
#include "platform/terminal/kitty_keyboard.h"

namespace terminal {

namespace {

using namespace platform::shift_bits;
using Fields = std::vector<std::vector<long>>;

constexpr char esc = 0x1B;
constexpr unsigned char bel = 0x07;
// The 8-bit forms of CSI, SS3 and the string terminator ST.
constexpr unsigned char csi_8bit = 0x9B;
constexpr unsigned char ss3_8bit = 0x8F;
constexpr unsigned char string_terminator_8bit = 0x9C;
constexpr std::string_view paste_end = "\x1b[201~";
constexpr long paste_start_number = 200;

namespace mod = report_modifier;
using platform::PcKey;

// After an Esc: OSC, DCS, APC, PM and SOS.
bool is_string_introducer(unsigned char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// The same in their 8-bit forms: DCS, SOS, OSC, PM, APC.
bool is_8bit_string_introducer(unsigned char b) {
  return b == 0x90 || b == 0x98 || (b >= 0x9D && b <= 0x9F);
}

bool is_parameter_or_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x3F;
}

bool is_final_byte(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

// Semicolons separate fields and colons separate sub-fields; an empty one is kept as -1 so that
// `field` can supply its default. "97:65;5" gives {{97, 65}, {5}}, and an empty string gives
// {{-1}}, so there is at least one field. Any other character rejects the whole list.
std::optional<Fields> parse_fields(std::string_view params) {
  Fields fields(1, std::vector<long>(1, -1));
  for (char c : params) {
    if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      long& v = fields.back().back();
      v = v < 0 ? 0 : v;
      // Digits past this limit are ignored. The largest value is 9,999,999 * 10 + 9 = 99,999,999,
      // which fits a 32-bit long however many digits arrive.
      if (v < 10'000'000) v = v * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

// A field that is absent and one that is present but empty both give the fallback, so callers need
// no bounds checks of their own.
long field(const Fields& f, std::size_t i, std::size_t sub, long fallback) {
  if (i >= f.size() || sub >= f[i].size() || f[i][sub] < 0) return fallback;
  return f[i][sub];
}

// The xterm and kitty modifier parameter is 1 + the modifier bits.
int modifier_bits(long parameter) {
  // 5 gives 4, which is Ctrl; 6 gives 5, which is Ctrl with Shift. Values of 1 and below mean no
  // modifiers.
  return parameter > 1 ? static_cast<int>(parameter - 1) : 0;
}

struct NumberedKey {
  long number;
  PcKey key;
};

struct LetteredKey {
  char final_byte;
  PcKey key;
};

// clang-format off
// The keys of CSI n ~ (VT, xterm, rxvt and the linux console).
constexpr NumberedKey tilde_keys[] = {
    {1,  PcKey::home},     {7,  PcKey::home},
    {2,  PcKey::insert},   {3,  PcKey::del},
    {4,  PcKey::end},      {8,  PcKey::end},
    {5,  PcKey::page_up},  {6,  PcKey::page_down},
    {11, PcKey::f1},       {12, PcKey::f2},  {13, PcKey::f3}, {14, PcKey::f4}, {15, PcKey::f5},
    {17, PcKey::f6},       {18, PcKey::f7},  {19, PcKey::f8}, {20, PcKey::f9}, {21, PcKey::f10},
    {23, PcKey::f11},      {24, PcKey::f12},
    {kitty_code::keypad_begin, PcKey::keypad_5},
};

// rxvt and the linux console send Shift+F3 ... Shift+F10 as these numbers.
constexpr NumberedKey shifted_function_keys[] = {
    {25, PcKey::f3}, {26, PcKey::f4}, {28, PcKey::f5},  {29, PcKey::f6},
    {31, PcKey::f7}, {32, PcKey::f8}, {33, PcKey::f9},  {34, PcKey::f10},
};

// The keys of CSI and SS3 sequences that end in a letter.
constexpr LetteredKey letter_keys[] = {
    {'A', PcKey::up},   {'B', PcKey::down}, {'C', PcKey::right}, {'D', PcKey::left},
    {'H', PcKey::home}, {'F', PcKey::end},  {'E', PcKey::keypad_5},
    {'P', PcKey::f1},   {'Q', PcKey::f2},   {'R', PcKey::f3},    {'S', PcKey::f4},
    {'Z', PcKey::tab},  // Shift+Tab
};
// clang-format on

// rxvt's arrows with Shift (CSI a to d) and Ctrl (SS3 a to d).
constexpr PcKey rxvt_arrows[] = {PcKey::up, PcKey::down, PcKey::right, PcKey::left};

std::optional<PcKey> numbered_key(std::span<const NumberedKey> table, long number) {
  for (const auto& entry : table)
    if (entry.number == number) return entry.key;
  return std::nullopt;
}

std::optional<PcKey> letter_key(char final_byte) {
  for (const auto& entry : letter_keys)
    if (entry.final_byte == final_byte) return entry.key;
  return std::nullopt;
}

}  // namespace

std::vector<InputEvent> KeyDecoder::feed(std::string_view bytes, std::chrono::nanoseconds now) {
  // Old bytes are settled first, so that a late read cannot complete them. An Esc at 0 ms followed
  // by "[A" at 10 ms is the Up key; with "[A" at 30 ms it is the Esc key and then the two typed
  // characters.
  Events out = expire(now);
  // Returns before `last_arrival_` is touched, so an empty read does not put the deadline off.
  if (bytes.empty()) return out;
  pending_ += bytes;
  last_arrival_ = now;
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const auto used = decode_one(std::string_view(pending_).substr(pos), out);
    // Whatever is left stays in `pending_` and is decoded again from its first byte when more
    // arrives. A decoding method must therefore emit nothing before it returns 0, or the event
    // would come twice.
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
  return out;
}

// A string or overlong sequence whose bytes stop coming for the Esc wait is over, so one that
// never ends cannot swallow the keys typed after it.
std::optional<std::chrono::nanoseconds> KeyDecoder::deadline() const {
  if (in_paste_) return last_arrival_ + paste_timeout;
  if (pending_.empty() && dropping_ == Dropping::nothing) return std::nullopt;
  return last_arrival_ + escape_timeout;
}

std::vector<InputEvent> KeyDecoder::expire(std::chrono::nanoseconds now) {
  Events out;
  const auto due = deadline();
  if (!due || now < *due) return out;
  if (in_paste_) {
    // What is held back is the paste's own text, not the start of a key's sequence.
    paste_ += pending_;
    pending_.clear();
    end_paste(out);
    return out;
  }
  // An Esc held inside a string began its terminator: it goes with the string.
  if (dropping_ != Dropping::string) decode_timed_out(pending_, out);
  pending_.clear();
  dropping_ = Dropping::nothing;
  return out;
}

void KeyDecoder::clear_locks(std::uint8_t bits) {
  kitty_modifiers_.clear_locks(bits);
  if (bits & insert) insert_ = 0;
  if (bits & scroll_lock) scroll_lock_ = 0;
}

std::size_t KeyDecoder::decode_one(std::string_view s, Events& out) {
  if (in_paste_) return take_paste_bytes(s, out);
  if (dropping_ == Dropping::string) return drop_string(s, out);
  if (dropping_ == Dropping::sequence_rest) return drop_sequence_rest(s, out);
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == esc) return decode_escape(s, out);
  const std::uint8_t shift = insert_ | scroll_lock_;
  if (b < 0x20 || b == 0x7F) {
    emit_control(b, shift, out);
    return 1;
  }
  if (b < 0x80) {
    emit_character(b, shift, out);
    return 1;
  }
  if (b == csi_8bit) return decode_csi(s, 1, out);
  if (b == ss3_8bit) return decode_ss3(s, 1, out);
  if (is_8bit_string_introducer(b)) {
    open_string();
    return 1;
  }
  return decode_text(s, false, out);
}

std::size_t KeyDecoder::decode_escape(std::string_view s, Events& out) {
  // A lone Esc may be the key or the start of a sequence; it is held until more bytes come or
  // `expire` decides.
  if (s.size() < 2) return 0;
  const auto next = static_cast<unsigned char>(s[1]);
  const std::uint8_t shift = insert_ | scroll_lock_;
  if (next == '[') return decode_csi(s, 2, out);
  if (next == 'O') return decode_ss3(s, 2, out);
  if (is_string_introducer(next)) {
    // Without the kitty protocol these two bytes are also Alt with ], Shift+P, _, ^ or
    // Shift+X. Bytes that arrive with them make a string, as with any sequence; with nothing
    // after them within the Esc wait they are that Alt key (decode_timed_out).
    if (!kitty_ && s.size() < 3) return 0;
    open_string();
    return 2;
  }
  if (next == esc) {
    // rxvt sends Alt with a cursor or function key as an Esc before the key's sequence.
    if (s.size() < 3) return 0;
    if (s[2] == '[' || s[2] == 'O') {
      // The flag reaches `shift_for` through the nested call and is cleared straight after, even
      // if the sequence is incomplete, since the retry starts again from the outer Esc.
      alt_prefix_ = true;
      const auto used = decode_escape(s.substr(1), out);
      alt_prefix_ = false;
      return used == 0 ? 0 : used + 1;
    }
    // Just the first Esc is consumed. The second is decoded afresh, as it may be Alt with the byte
    // after it.
    emit_key(pc_keystroke(PcKey::escape, shift), out);
    return 1;
  }
  if (next < 0x20 || next == 0x7F) {
    emit_control(next, shift | alt, out);
    return 2;
  }
  // Esc before a plain byte is Alt with that key: Esc, 'x' gives Alt+X.
  if (next < 0x80) {
    emit_character(next, shift | alt, out);
    return 2;
  }
  const auto used = decode_text(s.substr(1), true, out);
  return used == 0 ? 0 : used + 1;
}

std::size_t KeyDecoder::decode_csi(std::string_view s, std::size_t start, Events& out) {
  std::size_t i = start;
  if (i >= s.size()) return 0;
  if (s[i] == '[') {  // linux console F1-F5: ESC [ [ A ... ESC [ [ E
    if (s.size() < i + 2) return 0;
    if (s[i + 1] >= 'A' && s[i + 1] <= 'E')
      emit_key(pc_keystroke(function_key(s[i + 1] - 'A' + 1), insert_ | scroll_lock_), out);
    return i + 2;
  }
  // An X10 mouse report: CSI M and three bytes of button and position, whatever their values.
  if (s[i] == 'M') return s.size() < i + 4 ? 0 : i + 4;
  char marker = 0;
  if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?') marker = s[i++];
  const std::size_t params_start = i;
  std::size_t params_end = 0;
  bool intermediates = false;
  for (; i < s.size() && i < longest_sequence; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x30 && c <= 0x3F && !intermediates) continue;
    if (c == '$' && !intermediates && marker == 0) {  // rxvt's Shift form: ESC [ 5 $
      handle_csi(marker, s.substr(params_start, i - params_start), '$', out);
      return i + 1;
    }
    if (c >= 0x20 && c <= 0x2F) {
      if (!intermediates) params_end = i;
      intermediates = true;
      continue;
    }
    if (is_final_byte(c)) {
      if (!intermediates)
        handle_csi(marker, s.substr(params_start, i - params_start), static_cast<char>(c), out);
      else if (marker == '?' && c == 'y' && s.substr(params_end, i - params_end) == "$")
        handle_mode_report(s.substr(params_start, params_end - params_start), out);
      return i + 1;
    }
    return i;  // a control byte or non-ASCII inside a sequence: drop what came before it
  }
  if (i < longest_sequence) return 0;
  dropping_ = Dropping::sequence_rest;
  return i;
}

std::size_t KeyDecoder::decode_ss3(std::string_view s, std::size_t start, Events& out) {
  std::size_t i = start;
  while (i < s.size() && i < longest_sequence && s[i] >= '0' && s[i] <= '9') ++i;
  if (i >= longest_sequence) {
    dropping_ = Dropping::sequence_rest;
    return i;
  }
  if (i >= s.size()) return 0;
  const auto final_byte = static_cast<unsigned char>(s[i]);
  if (!is_final_byte(final_byte)) return i;
  int modifiers = 0;
  if (i > start)
    modifiers = modifier_bits(field(*parse_fields(s.substr(start, i - start)), 0, 0, 1));
  const auto shift = shift_for(modifiers);
  std::optional<PcKey> key;
  bool keypad_digit_typed = false;
  switch (final_byte) {
    case 'M':
      key = PcKey::keypad_enter;
      break;
    case 'j':
      key = PcKey::keypad_star;
      break;
    case 'k':
      key = PcKey::keypad_plus;
      break;
    case 'm':
      key = PcKey::keypad_minus;
      break;
    case 'o':
      key = PcKey::keypad_slash;
      break;
    case 'n':
      key = PcKey::keypad_point;
      keypad_digit_typed = true;
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': {  // rxvt's Ctrl+arrows
      emit_key(pc_keystroke(rxvt_arrows[final_byte - 'a'], shift | ctrl), out);
      return i + 1;
    }
    default:
      if (final_byte >= 'p' && final_byte <= 'y') {
        key = keypad_digit(final_byte - 'p');
        keypad_digit_typed = true;
      } else {
        key = letter_key(static_cast<char>(final_byte));
        if (key == PcKey::tab) key.reset();
      }
  }
  if (!key) return i + 1;
  if (keypad_digit_typed) {
    // The application keypad sent a digit, so the key typed one: Num Lock was in effect.
    auto stroke = pc_keystroke(*key, static_cast<std::uint8_t>(shift | num_lock));
    if (stroke) stroke->shift = shift;
    emit_key(stroke, out);
  } else {
    emit_key(pc_keystroke(*key, shift), out);
  }
  return i + 1;
}

void KeyDecoder::open_string() {
  dropping_ = Dropping::string;
  // A count left by an earlier string would make the first 9Ch of this one look like part of a
  // character.
  string_utf8_due_ = 0;
}

// A string ends with BEL or ST: ESC \ or the 8-bit ST, unless that byte continues a UTF-8
// character of the string. An Esc followed by anything else ends it too and starts a sequence.
std::size_t KeyDecoder::drop_string(std::string_view s, Events& out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == esc) {
      if (i > 0) return i;
      if (s.size() < 2) return 0;  // ST may be on its way
      dropping_ = Dropping::nothing;
      return s[1] == '\\' ? 2 : decode_one(s, out);
    }
    if (b == bel || (b == string_terminator_8bit && string_utf8_due_ == 0)) {
      dropping_ = Dropping::nothing;
      return i + 1;
    }
    if (string_utf8_due_ > 0 && (b & 0xC0) == 0x80)
      --string_utf8_due_;
    else
      string_utf8_due_ = std::max(platform::utf8_sequence_length(b) - 1, 0);
  }
  return s.size();
}

// The rest of an overlong sequence runs to its final byte; any other byte ends it and is
// decoded as usual.
std::size_t KeyDecoder::drop_sequence_rest(std::string_view s, Events& out) {
  std::size_t i = 0;
  while (i < s.size() && is_parameter_or_intermediate(static_cast<unsigned char>(s[i]))) ++i;
  if (i == s.size()) return i;
  dropping_ = Dropping::nothing;
  if (is_final_byte(static_cast<unsigned char>(s[i]))) return i + 1;
  // With i at 0 the byte has to be decoded now: returning 0 would hold it back as incomplete.
  return i > 0 ? i : decode_one(s, out);
}

// Bytes inside a paste, up to its closing bracket; a part of the bracket at the end waits for
// the rest.
std::size_t KeyDecoder::take_paste_bytes(std::string_view s, Events& out) {
  const auto end = s.find(paste_end);
  if (end != std::string_view::npos) {
    append_to_paste(s.substr(0, end));
    end_paste(out);
    return end + paste_end.size();
  }
  std::size_t keep = 0;
  for (std::size_t n = std::min(s.size(), paste_end.size() - 1); n > 0 && keep == 0; --n)
    if (paste_end.starts_with(s.substr(s.size() - n))) keep = n;
  const auto taken = s.size() - keep;
  append_to_paste(s.substr(0, taken));
  return taken;
}

void KeyDecoder::append_to_paste(std::string_view bytes) {
  const auto room = longest_paste + 1 - std::min(paste_.size(), longest_paste + 1);
  paste_.append(bytes.substr(0, std::min(bytes.size(), room)));
}

void KeyDecoder::end_paste(Events& out) {
  InputEvent event;
  event.kind = InputEvent::Kind::paste;
  event.text = std::move(paste_);
  out.push_back(std::move(event));
  paste_.clear();
  in_paste_ = false;
}

std::size_t KeyDecoder::decode_text(std::string_view s, bool with_alt, Events& out) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const int length = platform::utf8_sequence_length(lead);
  if (length == 0) return 1;  // not UTF-8: ignored
  char32_t cp = lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    if (static_cast<std::size_t>(k) >= s.size()) return 0;  // the rest is still to come
    const auto byte = static_cast<unsigned char>(s[k]);
    if (!platform::valid_utf8_continuation(lead, static_cast<std::size_t>(k), byte)) return 1;
    cp = (cp << 6) | (byte & 0x3F);
  }
  emit_character(cp, static_cast<std::uint8_t>(insert_ | scroll_lock_ | (with_alt ? alt : 0)), out);
  return static_cast<std::size_t>(length);
}

void KeyDecoder::decode_timed_out(std::string_view s, Events& out) {
  const std::uint8_t shift = insert_ | scroll_lock_;
  // Peels off one Esc key at a time: Esc, Esc, '[' becomes the Esc key and then Alt+[.
  if (s.size() >= 2 && s[0] == esc && s[1] == esc) {  // an Esc key before the rest
    emit_key(pc_keystroke(PcKey::escape, shift), out);
    return decode_timed_out(s.substr(1), out);
  }
  if (s.size() == 1 && s[0] == esc) {
    emit_key(pc_keystroke(PcKey::escape, shift), out);
  } else if (s.size() == 2 && s[0] == esc &&
             (s[1] == '[' || s[1] == 'O' ||
              is_string_introducer(static_cast<unsigned char>(s[1])))) {
    emit_character(static_cast<unsigned char>(s[1]), shift | alt, out);
  }
  // Anything else held back is an unfinished sequence or character: dropped.
}

void KeyDecoder::handle_mode_report(std::string_view params, Events& out) {
  const auto fields = parse_fields(params);
  if (!fields) return;
  InputEvent report{InputEvent::Kind::mode_report, {}};
  // Missing numbers become 0, which as a setting reads as not recognized.
  report.mode = static_cast<int>(field(*fields, 0, 0, 0));
  report.setting = static_cast<int>(field(*fields, 1, 0, 0));
  out.push_back(report);
}

void KeyDecoder::handle_csi(char marker, std::string_view params, char final_byte, Events& out) {
  const auto fields = parse_fields(params);
  if (!fields) return;
  const auto& f = *fields;
  if (marker == '?') {
    if (final_byte == 'u') out.push_back({InputEvent::Kind::kitty_flags, {}});
    if (final_byte == 'c') out.push_back({InputEvent::Kind::device_attributes, {}});
    return;
  }
  if (marker != 0) return;
  if (final_byte == '~' && field(f, 0, 0, -1) == paste_start_number && pastes_whole_) {
    in_paste_ = true;
    paste_.clear();
    return;
  }
  KeyReport r;
  r.modifiers = modifier_bits(field(f, 1, 0, 1));
  r.event = static_cast<KeyEventType>(field(f, 1, 1, 1));
  if (final_byte == 'u') {
    r.code = field(f, 0, 0, 0);
    r.shifted = field(f, 0, 1, 0);
    r.base = field(f, 0, 2, 0);
    if (f.size() > 2)
      for (long cp : f[2])
        if (cp > 0) r.text.push_back(cp);
  } else if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
    const long n = field(f, 0, 0, -1);
    if (final_byte == '$') r.modifiers |= mod::shift;
    if (final_byte == '^') r.modifiers |= mod::ctrl;
    if (final_byte == '@') r.modifiers |= mod::ctrl | mod::shift;
    if (n == 27) {  // xterm's modifyOtherKeys: ESC [ 27 ; modifiers ; code ~
      r.code = field(f, 2, 0, 0);
    } else if (const auto shifted_f = numbered_key(shifted_function_keys, n)) {
      r.key = shifted_f;
      r.modifiers |= mod::shift;
    } else {
      r.key = numbered_key(tilde_keys, n);
      r.keypad_navigation = n == kitty_code::keypad_begin;
      if (!r.key) return;
    }
  } else if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt's Shift+arrows
    r.key = rxvt_arrows[final_byte - 'a'];
    r.modifiers |= mod::shift;
  } else {
    r.key = letter_key(final_byte);
    if (!r.key) return;
    if (final_byte == 'Z') r.modifiers |= mod::shift;
    r.keypad_navigation = final_byte == 'E';
  }
  handle_report(r, out);
}

void KeyDecoder::handle_report(const KeyReport& report, Events& out) {
  KeyReport r = report;
  if (!r.key && is_modifier_code(r.code)) {
    handle_modifier_key(r.code, r.event, r.modifiers, out);
    return;
  }
  if (r.event == KeyEventType::release) return;
  if (!r.key) {
    if (const auto coded = coded_key(r.code)) {
      r.key = coded->key;
      r.keypad_navigation = coded->keypad_navigation;
    } else if (is_foreign_key_code(r.code)) {
      return;
    }
  }
  const bool alt_only = (r.modifiers & (mod::alt | mod::ctrl)) == mod::alt;
  if (kitty_ && alt_only && r.key >= PcKey::keypad_0 && r.key <= PcKey::keypad_9 &&
      !r.keypad_navigation) {
    // Alt + keypad digits builds a character code, typed when Alt goes up.
    kitty_modifiers_.add_alt_keypad_digit(static_cast<int>(*r.key) -
                                          static_cast<int>(PcKey::keypad_0));
    return;
  }
  const auto shift = shift_for(r.modifiers);
  if (r.key) {
    emit_key(pc_keystroke(*r.key, shift, r.keypad_navigation), out);
  } else if (r.code == 0) {
    for (long cp : r.text) emit_character(static_cast<char32_t>(cp), shift, out);
  } else {
    emit_key(kitty_character(r, shift), out);
  }
}

void KeyDecoder::handle_modifier_key(long code, KeyEventType event, int modifiers, Events& out) {
  if (code == kitty_code::scroll_lock && event == KeyEventType::press) scroll_lock_ ^= scroll_lock;
  if (!kitty_modifiers_.modifier_key(code, event)) return;
  const auto shift = static_cast<std::uint8_t>(insert_ | scroll_lock_ | locks_from(modifiers) |
                                               kitty_modifiers_.held());
  out.push_back({InputEvent::Kind::shift_state, {0, 0, shift}});
  if (const auto character = kitty_modifiers_.take_alt_keypad_character())
    out.push_back({InputEvent::Kind::keystroke, {*character, 0, shift}});
}

std::uint8_t KeyDecoder::shift_for(int modifiers) {
  if (alt_prefix_) modifiers |= mod::alt;
  std::uint8_t shift = insert_ | scroll_lock_;
  if (modifiers & mod::ctrl) shift |= ctrl;
  if (modifiers & mod::alt) shift |= alt;
  if (!kitty_) {
    if (modifiers & mod::shift) shift |= left_shift;
    return shift;
  }
  return shift | kitty_modifiers_.shift_bits(modifiers) | locks_from(modifiers);
}

std::uint8_t KeyDecoder::locks_from(int modifiers) {
  return kitty_ ? kitty_modifiers_.locks(modifiers) : 0;
}

void KeyDecoder::emit_key(std::optional<platform::Keystroke> key, Events& out) {
  if (!key) return;
  const bool insert_key =
      key->scan == platform::pc_key(PcKey::insert).alone.scan &&
      (key->ascii == 0 || key->ascii == platform::pc_key(PcKey::insert).alone.ascii);
  if (insert_key) {
    insert_ ^= insert;
    key->shift = static_cast<std::uint8_t>((key->shift & ~insert) | insert_);
  }
  out.push_back({InputEvent::Kind::keystroke, *key});
}

void KeyDecoder::emit_control(std::uint8_t byte, std::uint8_t shift, Events& out) {
  const auto with_ctrl = static_cast<std::uint8_t>(shift | ctrl);
  switch (byte) {
    case 0x00:
      return emit_key(character_keystroke('2', with_ctrl), out);
    case 0x08:
    case 0x7F:
      return emit_key(pc_keystroke(PcKey::backspace, shift), out);
    case 0x09:
      return emit_key(pc_keystroke(PcKey::tab, shift), out);
    case 0x0D:
      return emit_key(pc_keystroke(PcKey::enter, shift), out);
    case 0x1B:
      return emit_key(pc_keystroke(PcKey::escape, shift), out);
    case 0x1C:
      return emit_key(character_keystroke('\\', with_ctrl), out);
    case 0x1D:
      return emit_key(character_keystroke(']', with_ctrl), out);
    case 0x1E:
      return emit_key(character_keystroke('6', with_ctrl), out);
    case 0x1F:
      return emit_key(character_keystroke('-', with_ctrl), out);
    default:
      if (byte >= 1 && byte <= 26)
        emit_key(character_keystroke(static_cast<char>('a' + byte - 1), with_ctrl), out);
  }
}

void KeyDecoder::emit_character(char32_t typed, std::uint8_t shift, Events& out) {
  if (typed >= 0x20 && typed < 0x7F) {
    const auto key = us_key_of(static_cast<char>(typed));
    if (!key) return;
    if (key->shifted && !(shift & (left_shift | right_shift))) shift |= left_shift;
    if (shift & (alt | ctrl)) return emit_key(character_keystroke(key->key, shift), out);
    return emit_key(
        platform::Keystroke{static_cast<std::uint8_t>(typed), us_scan_code(key->key), shift}, out);
  }
  if (typed < 0x20 || typed == 0x7F)
    return emit_control(static_cast<std::uint8_t>(typed), shift, out);
  if (const auto byte = platform::cp437_of(typed))
    emit_key(platform::Keystroke{*byte, 0, shift}, out);
  else
    emit_key(platform::character_not_in_code_page(typed, shift), out);
}

}  // namespace terminal
