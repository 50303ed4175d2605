/*
 * Rewrites the special codes of enhanced-keyboard keystrokes, passing others through unchanged and
 * keeping the shift byte in every case.
 */
#include "platform/keyboard.h"

namespace platform {

Keystroke standard_form(Keystroke stored) {
  // E0h with scan code 0 is left alone, as it stands for a character and not a cursor key.
  if (stored.ascii == 0xE0 && stored.scan != 0) return {0, stored.scan, stored.shift};
  if (stored.scan == 0xE0) {
    if (stored.ascii == 0x0D || stored.ascii == 0x0A) return {stored.ascii, 0x1C, stored.shift};
    if (stored.ascii == '/') return {stored.ascii, 0x35, stored.shift};
  }
  return stored;
}

}  // namespace platform
