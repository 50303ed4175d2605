#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace console {

// Shift-state readers and lock clearers.
bool shift_down(platform::Machine& m);
// Whether either Shift key was held when the keystroke was typed, from the shift state that
// came with it (the keyboard's state may have moved on since).
bool shift_down(platform::Keystroke key);
bool ctrl_down(platform::Machine& m);
bool alt_down(platform::Machine& m);
bool scroll_lock_on(platform::Machine& m);
bool num_lock_on(platform::Machine& m);
bool caps_lock_on(platform::Machine& m);
void clear_num_lock(platform::Machine& m);
void clear_caps_lock(platform::Machine& m);

struct PeekResult {
  int shift_flags = 0;
  int scan = 0;
  int ascii = 0;
};
// The next keystroke as the enhanced service reports it, left in the buffer; all zero when
// none is waiting.
PeekResult peek_key(platform::Machine& m);
void flush_keyboard(platform::Machine& m);
// Replaces the type-ahead with the keys of the text: a byte c > 0 is ASCII c, scan 0; a zero
// byte and the byte after it are one extended keystroke. A zero byte at the very end is
// ignored. Every keystroke is kept, however many.
void stuff_keyboard(platform::Machine& m, std::string_view keys);

// The standard BIOS read (function 00h): waits for a keystroke and reports it with ASCII 0
// for the cursor block. Callers look at it as a Key (console/key.h).
platform::Keystroke read_key(platform::Machine& m);
// The one- or two-character key text of a keystroke: its ASCII code, or a zero character and
// the scan code for an extended key.
std::string key_text(platform::Keystroke key);

bool file_exists(platform::Machine& m, std::string_view name);
bool valid_file_name(std::string_view name);
// True when a file can be created on the drive of `drive`'s first character (empty: the
// current drive). Never touches an existing file.
bool drive_ready(platform::Machine& m, std::string_view drive);
// True when files can be read on the drive of `drive`'s first character (empty: the current
// drive), whether or not anything can be written there. Writes nothing.
bool drive_readable(platform::Machine& m, std::string_view drive);
void wait_ticks(platform::Machine& m, int ticks);
// No mouse is ever detected, so these do nothing.
void hide_mouse(platform::Machine& m);
void show_mouse(platform::Machine& m);

}  // namespace console
