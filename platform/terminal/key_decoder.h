#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/key_report.h"
#include "platform/terminal/kitty_keyboard.h"
#include "platform/terminal/pc_keys.h"

namespace terminal {

// One thing the terminal told us.
struct InputEvent {
  enum class Kind {
    keystroke,          // a key to queue, with its shift byte
    shift_state,        // a modifier or lock key went down or up: the new shift byte
    kitty_flags,        // the answer to the keyboard protocol query
    device_attributes,  // the answer to the device attributes query
    mode_report,        // the answer to a mode query (DECRQM): mode and setting
    paste,              // a bracketed paste taken whole: its text
  };
  Kind kind = Kind::keystroke;
  platform::Keystroke key{};  // for shift_state only key.shift counts
  // For mode_report: the private mode asked about and its setting: 0 not recognized, 1 set,
  // 2 reset, 3 permanently set, 4 permanently reset.
  int mode = 0;
  int setting = 0;
  // For paste: the bytes between the paste's brackets, as they came.
  std::string text{};
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Turns the bytes a terminal sends into BIOS keystrokes: legacy xterm, VT, rxvt and linux
// console sequences, the kitty keyboard protocol, and UTF-8 text (as code page 437). Whatever
// else comes (mouse reports, replies, OSC, DCS, APC, PM and SOS strings) is dropped whole.
// Pure: bytes and their arrival time in, events out.
class KeyDecoder {
 public:
  // An Esc with nothing after it for this long is the Esc key, not the start of a sequence.
  static constexpr std::chrono::milliseconds escape_timeout{25};
  // No more than this is ever held back for a sequence; a longer one is dropped to its end.
  static constexpr std::size_t longest_sequence = 64;
  // A paste whose bytes stop coming for this long without its closing bracket ends there.
  static constexpr std::chrono::milliseconds paste_timeout{1000};
  // No more of a paste is kept; what is larger is cut here (and so is too long to be taken).
  static constexpr std::size_t longest_paste = 4u << 20;

  // With the kitty protocol the terminal reports every modifier and lock exactly;
  // without it Shift, Ctrl and Alt are inferred and the locks read as off.
  void use_kitty_protocol(bool on) { kitty_ = on; }
  bool kitty_protocol() const { return kitty_; }
  // With this on, a bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~) is one paste event;
  // otherwise its brackets are dropped and its bytes decoded as typed keys.
  void take_pastes_whole(bool on) { pastes_whole_ = on; }

  // Decodes the bytes that arrived at `now`, after any held back before.
  std::vector<InputEvent> feed(std::string_view bytes, std::chrono::nanoseconds now);
  // When held-back bytes (an Esc that may start a sequence) are due to be taken as keys, or
  // a string or overlong sequence still being dropped is taken as over.
  std::optional<std::chrono::nanoseconds> deadline() const;
  // Takes held-back bytes as keys, and ends what is being dropped, if the deadline has passed
  // at `now`.
  std::vector<InputEvent> expire(std::chrono::nanoseconds now);
  // How many bytes are held back waiting for the rest of a sequence.
  std::size_t held_back() const { return pending_.size(); }

  // Switches lock bits (and Insert) off until the user switches them on again.
  void clear_locks(std::uint8_t bits);

 private:
  using Events = std::vector<InputEvent>;

  // What is being dropped, across reads: nothing of it is kept.
  enum class Dropping {
    nothing,
    sequence_rest,  // an overlong CSI or SS3 sequence, up to its final byte
    string,         // an OSC, DCS, APC, PM or SOS string, up to its terminator
  };

  std::size_t decode_one(std::string_view s, Events& out);
  std::size_t decode_escape(std::string_view s, Events& out);
  // `start` is where the parameters begin: after ESC [ or ESC O, or after the 8-bit form.
  std::size_t decode_csi(std::string_view s, std::size_t start, Events& out);
  std::size_t decode_ss3(std::string_view s, std::size_t start, Events& out);
  void open_string();
  std::size_t drop_string(std::string_view s, Events& out);
  std::size_t drop_sequence_rest(std::string_view s, Events& out);
  std::size_t take_paste_bytes(std::string_view s, Events& out);
  void append_to_paste(std::string_view bytes);
  void end_paste(Events& out);
  std::size_t decode_text(std::string_view s, bool with_alt, Events& out);
  void decode_timed_out(std::string_view s, Events& out);
  void handle_csi(char private_marker, std::string_view params, char final_byte, Events& out);
  void handle_mode_report(std::string_view params, Events& out);
  void handle_report(const KeyReport& report, Events& out);
  void handle_modifier_key(long code, KeyEventType event, int modifiers, Events& out);
  void emit_key(std::optional<platform::Keystroke> key, Events& out);
  void emit_control(std::uint8_t byte, std::uint8_t shift, Events& out);
  void emit_character(char32_t typed, std::uint8_t shift, Events& out);
  std::uint8_t shift_for(int modifiers);
  std::uint8_t locks_from(int modifiers);

  bool kitty_ = false;
  bool pastes_whole_ = false;
  bool in_paste_ = false;
  std::string paste_;
  std::string pending_;
  std::chrono::nanoseconds last_arrival_{0};
  Dropping dropping_ = Dropping::nothing;
  // Continuation bytes still due in the string's current UTF-8 character.
  int string_utf8_due_ = 0;
  // The sequence being decoded came after an extra Esc: Alt was held.
  bool alt_prefix_ = false;
  // Emulated state: Insert toggles with the Ins key, Scroll Lock with its key.
  std::uint8_t insert_ = 0;
  std::uint8_t scroll_lock_ = 0;
  // What the kitty protocol reports held and locked.
  KittyModifiers kitty_modifiers_;
};

}  // namespace terminal
