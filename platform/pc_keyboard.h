#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The keys of a PC's enhanced keyboard (US layout), with what its BIOS stores for each and the
// names the definition language gives them: the one table every reader of scan codes and key
// names is built from.
namespace platform {

enum class PcKey : std::uint8_t {
  escape,
  enter,
  tab,
  backspace,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  // the separate cursor block
  insert,
  del,
  home,
  end,
  page_up,
  page_down,
  up,
  down,
  left,
  right,
  // the numeric keypad
  keypad_0,
  keypad_1,
  keypad_2,
  keypad_3,
  keypad_4,
  keypad_5,
  keypad_6,
  keypad_7,
  keypad_8,
  keypad_9,
  keypad_point,
  keypad_enter,
  keypad_slash,
  keypad_star,
  keypad_minus,
  keypad_plus,
  // keys that store no keystroke of their own
  left_shift,
  right_shift,
  left_ctrl,
  right_ctrl,
  left_alt,
  right_alt,
  caps_lock,
  num_lock,
  scroll_lock,
  print_screen,
  pause,
  // the programmable keyboard's own keys, which a PC keyboard lacks
  user,
  user_lock,
  // the main block's keys that type a character, in the order of their scan codes
  digit_1,
  digit_2,
  digit_3,
  digit_4,
  digit_5,
  digit_6,
  digit_7,
  digit_8,
  digit_9,
  digit_0,
  minus,
  equals,
  q,
  w,
  e,
  r,
  t,
  y,
  u,
  i,
  o,
  p,
  left_bracket,
  right_bracket,
  a,
  s,
  d,
  f,
  g,
  h,
  j,
  k,
  l,
  semicolon,
  apostrophe,
  grave,
  backslash,
  z,
  x,
  c,
  v,
  b,
  n,
  m,
  comma,
  period,
  slash,
  space,
};

// What the BIOS stores for a keystroke besides the shift byte: its ASCII code (0 for an
// extended key, E0h for a key of the separate cursor block) and its scan code. {0, 0}: the
// BIOS stores nothing.
struct BiosCode {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;

  constexpr bool stored() const { return ascii != 0 || scan != 0; }
  constexpr bool extended() const { return ascii == 0 && scan != 0; }
  friend constexpr bool operator==(BiosCode, BiosCode) = default;
};

// The lock that makes a key give its shifted code without Shift (and its plain code with it).
enum class SwappingLock : std::uint8_t { none, caps_lock, num_lock };

struct PcKeyEntry {
  PcKey key;
  // The scan code the key reports; below 84 its place in the key-name table. The cursor block
  // shares the codes of the keypad, keypad Enter and keypad / store E0h.
  std::uint8_t scan;
  // The code scan code set 1 sends when the key goes down: the code after the E0h prefix, with
  // E0h in the high byte, for the keys the enhanced keyboard added; E11Dh for Pause. 0 for the
  // programmable keyboard's own keys.
  std::uint16_t make_code;
  // Its entry in the key-name table: the word a keystroke of a character key is written as in
  // a macro, the name shown for the others. Empty for keys the table gives no name.
  std::string_view name;
  // The word a definition names the key by: after ON (in lower case) and in a macro.
  std::string_view word;
  // The characters the key types, alone and with Shift (0: none).
  char character;
  char shifted_character;
  SwappingLock lock;
  // What the BIOS stores for the key alone and with Shift, Ctrl or Alt held. Alt counts before
  // Ctrl, and Ctrl before Shift.
  BiosCode alone;
  BiosCode with_shift;
  BiosCode with_ctrl;
  BiosCode with_alt;
};

// The first of the main block's keys that type a character; they run to the end of PcKey.
inline constexpr PcKey first_character_key = PcKey::digit_1;

namespace pc_keyboard_detail {
using enum PcKey;
constexpr SwappingLock no_lock = SwappingLock::none;
constexpr SwappingLock caps = SwappingLock::caps_lock;
constexpr SwappingLock num = SwappingLock::num_lock;
constexpr BiosCode nothing{};
constexpr std::uint8_t cursor = 0xE0;
}  // namespace pc_keyboard_detail

// clang-format off
inline constexpr auto pc_keys = [] {
  using namespace pc_keyboard_detail;
  return std::to_array<PcKeyEntry>({
  // key            scan  make    name    word        characters  lock     alone           with Shift      with Ctrl       with Alt
    {escape,        0x01, 0x0001, "ESC",  "esc",      0,    0,    no_lock, {0x1B, 0x01},   {0x1B, 0x01},   {0x1B, 0x01},   {0, 0x01}},
    {enter,         0x1C, 0x001C, "",     "enter",    0,    0,    no_lock, {0x0D, 0x1C},   {0x0D, 0x1C},   {0x0A, 0x1C},   {0, 0x1C}},
    {tab,           0x0F, 0x000F, "",     "tab",      0,    0,    no_lock, {0x09, 0x0F},   {0, 0x0F},      {0, 0x94},      {0, 0xA5}},
    {backspace,     0x0E, 0x000E, "",     "backsp",   0,    0,    no_lock, {0x08, 0x0E},   {0x08, 0x0E},   {0x7F, 0x0E},   {0, 0x0E}},
    {f1,            0x3B, 0x003B, "F1",   "F1",       0,    0,    no_lock, {0, 0x3B},      {0, 0x54},      {0, 0x5E},      {0, 0x68}},
    {f2,            0x3C, 0x003C, "F2",   "F2",       0,    0,    no_lock, {0, 0x3C},      {0, 0x55},      {0, 0x5F},      {0, 0x69}},
    {f3,            0x3D, 0x003D, "F3",   "F3",       0,    0,    no_lock, {0, 0x3D},      {0, 0x56},      {0, 0x60},      {0, 0x6A}},
    {f4,            0x3E, 0x003E, "F4",   "F4",       0,    0,    no_lock, {0, 0x3E},      {0, 0x57},      {0, 0x61},      {0, 0x6B}},
    {f5,            0x3F, 0x003F, "F5",   "F5",       0,    0,    no_lock, {0, 0x3F},      {0, 0x58},      {0, 0x62},      {0, 0x6C}},
    {f6,            0x40, 0x0040, "F6",   "F6",       0,    0,    no_lock, {0, 0x40},      {0, 0x59},      {0, 0x63},      {0, 0x6D}},
    {f7,            0x41, 0x0041, "F7",   "F7",       0,    0,    no_lock, {0, 0x41},      {0, 0x5A},      {0, 0x64},      {0, 0x6E}},
    {f8,            0x42, 0x0042, "F8",   "F8",       0,    0,    no_lock, {0, 0x42},      {0, 0x5B},      {0, 0x65},      {0, 0x6F}},
    {f9,            0x43, 0x0043, "F9",   "F9",       0,    0,    no_lock, {0, 0x43},      {0, 0x5C},      {0, 0x66},      {0, 0x70}},
    {f10,           0x44, 0x0044, "F10",  "F10",      0,    0,    no_lock, {0, 0x44},      {0, 0x5D},      {0, 0x67},      {0, 0x71}},
    {f11,           0x85, 0x0057, "",     "F11",      0,    0,    no_lock, {0, 0x85},      {0, 0x87},      {0, 0x89},      {0, 0x8B}},
    {f12,           0x86, 0x0058, "",     "F12",      0,    0,    no_lock, {0, 0x86},      {0, 0x88},      {0, 0x8A},      {0, 0x8C}},
    {insert,        0x52, 0xE052, "INS",  "ins",      0,    0,    no_lock, {cursor, 0x52}, {cursor, 0x52}, {cursor, 0x92}, {0, 0xA2}},
    {del,           0x53, 0xE053, "DEL",  "del",      0,    0,    no_lock, {cursor, 0x53}, {cursor, 0x53}, {cursor, 0x93}, {0, 0xA3}},
    {home,          0x47, 0xE047, "HOME", "home",     0,    0,    no_lock, {cursor, 0x47}, {cursor, 0x47}, {cursor, 0x77}, {0, 0x97}},
    {end,           0x4F, 0xE04F, "END",  "end",      0,    0,    no_lock, {cursor, 0x4F}, {cursor, 0x4F}, {cursor, 0x75}, {0, 0x9F}},
    {page_up,       0x49, 0xE049, "PGUP", "pgup",     0,    0,    no_lock, {cursor, 0x49}, {cursor, 0x49}, {cursor, 0x84}, {0, 0x99}},
    {page_down,     0x51, 0xE051, "PGDN", "pgdn",     0,    0,    no_lock, {cursor, 0x51}, {cursor, 0x51}, {cursor, 0x76}, {0, 0xA1}},
    {up,            0x48, 0xE048, "UP",   "up",       0,    0,    no_lock, {cursor, 0x48}, {cursor, 0x48}, {cursor, 0x8D}, {0, 0x98}},
    {down,          0x50, 0xE050, "DOWN", "down",     0,    0,    no_lock, {cursor, 0x50}, {cursor, 0x50}, {cursor, 0x91}, {0, 0xA0}},
    {left,          0x4B, 0xE04B, "LEFT", "left",     0,    0,    no_lock, {cursor, 0x4B}, {cursor, 0x4B}, {cursor, 0x73}, {0, 0x9B}},
    {right,         0x4D, 0xE04D, "RIGHT","right",    0,    0,    no_lock, {cursor, 0x4D}, {cursor, 0x4D}, {cursor, 0x74}, {0, 0x9D}},
    // Alt with a keypad digit builds a character code instead.
    {keypad_0,      0x52, 0x0052, "INS",  "0k",       '0',  0,    num,     {0, 0x52},      {'0', 0x52},    {0, 0x92},      nothing},
    {keypad_1,      0x4F, 0x004F, "END",  "1k",       '1',  0,    num,     {0, 0x4F},      {'1', 0x4F},    {0, 0x75},      nothing},
    {keypad_2,      0x50, 0x0050, "DOWN", "2k",       '2',  0,    num,     {0, 0x50},      {'2', 0x50},    {0, 0x91},      nothing},
    {keypad_3,      0x51, 0x0051, "PGDN", "3k",       '3',  0,    num,     {0, 0x51},      {'3', 0x51},    {0, 0x76},      nothing},
    {keypad_4,      0x4B, 0x004B, "LEFT", "4k",       '4',  0,    num,     {0, 0x4B},      {'4', 0x4B},    {0, 0x73},      nothing},
    {keypad_5,      0x4C, 0x004C, "",     "5k",       '5',  0,    num,     {0, 0x4C},      {'5', 0x4C},    {0, 0x8F},      nothing},
    {keypad_6,      0x4D, 0x004D, "RIGHT","6k",       '6',  0,    num,     {0, 0x4D},      {'6', 0x4D},    {0, 0x74},      nothing},
    {keypad_7,      0x47, 0x0047, "HOME", "7k",       '7',  0,    num,     {0, 0x47},      {'7', 0x47},    {0, 0x77},      nothing},
    {keypad_8,      0x48, 0x0048, "UP",   "8k",       '8',  0,    num,     {0, 0x48},      {'8', 0x48},    {0, 0x8D},      nothing},
    {keypad_9,      0x49, 0x0049, "PGUP", "9k",       '9',  0,    num,     {0, 0x49},      {'9', 0x49},    {0, 0x84},      nothing},
    {keypad_point,  0x53, 0x0053, "DEL",  ".k",       '.',  0,    num,     {0, 0x53},      {'.', 0x53},    {0, 0x93},      nothing},
    {keypad_enter,  0xE0, 0xE01C, "",     "enterk",   0,    0,    no_lock, {0x0D, 0xE0},   {0x0D, 0xE0},   {0x0A, 0xE0},   {0, 0xA6}},
    {keypad_slash,  0xE0, 0xE035, "",     "/k",       '/',  0,    no_lock, {'/', 0xE0},    {'/', 0xE0},    {0, 0x95},      {0, 0xA4}},
    {keypad_star,   0x37, 0x0037, "",     "*k",       '*',  0,    no_lock, {'*', 0x37},    {'*', 0x37},    {0, 0x96},      {0, 0x37}},
    {keypad_minus,  0x4A, 0x004A, "-d",   "-k",       '-',  0,    no_lock, {'-', 0x4A},    {'-', 0x4A},    {0, 0x8E},      {0, 0x4A}},
    {keypad_plus,   0x4E, 0x004E, "+d",   "+k",       '+',  0,    no_lock, {'+', 0x4E},    {'+', 0x4E},    {0, 0x90},      {0, 0x4E}},
    {left_shift,    0x2A, 0x002A, "",     "shift",    0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {right_shift,   0x36, 0x0036, "",     "shift",    0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {left_ctrl,     0x1D, 0x001D, "",     "ctrl",     0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {right_ctrl,    0x1D, 0xE01D, "",     "ctrl",     0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {left_alt,      0x38, 0x0038, "",     "alt",      0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {right_alt,     0x38, 0xE038, "",     "alt",      0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {caps_lock,     0x3A, 0x003A, "",     "capslock", 0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {num_lock,      0x45, 0x0045, "",     "numlock",  0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {scroll_lock,   0x46, 0x0046, "",     "scrllock", 0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {print_screen,  0,    0xE037, "",     "prtsc",    0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {pause,         0,    0xE11D, "",     "pause",    0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {user,          0,    0,      "",     "user",     0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {user_lock,     0,    0,      "",     "userlock", 0,    0,    no_lock, nothing,        nothing,        nothing,        nothing},
    {digit_1,       0x02, 0x0002, "1",    "1",        '1',  '!',  no_lock, {'1', 0x02},    {'!', 0x02},    nothing,        {0, 0x78}},
    {digit_2,       0x03, 0x0003, "2",    "2",        '2',  '@',  no_lock, {'2', 0x03},    {'@', 0x03},    {0, 0x03},      {0, 0x79}},
    {digit_3,       0x04, 0x0004, "3",    "3",        '3',  '#',  no_lock, {'3', 0x04},    {'#', 0x04},    nothing,        {0, 0x7A}},
    {digit_4,       0x05, 0x0005, "4",    "4",        '4',  '$',  no_lock, {'4', 0x05},    {'$', 0x05},    nothing,        {0, 0x7B}},
    {digit_5,       0x06, 0x0006, "5",    "5",        '5',  '%',  no_lock, {'5', 0x06},    {'%', 0x06},    nothing,        {0, 0x7C}},
    {digit_6,       0x07, 0x0007, "6",    "6",        '6',  '^',  no_lock, {'6', 0x07},    {'^', 0x07},    {0x1E, 0x07},   {0, 0x7D}},
    {digit_7,       0x08, 0x0008, "7",    "7",        '7',  '&',  no_lock, {'7', 0x08},    {'&', 0x08},    nothing,        {0, 0x7E}},
    {digit_8,       0x09, 0x0009, "8",    "8",        '8',  '*',  no_lock, {'8', 0x09},    {'*', 0x09},    nothing,        {0, 0x7F}},
    {digit_9,       0x0A, 0x000A, "9",    "9",        '9',  '(',  no_lock, {'9', 0x0A},    {'(', 0x0A},    nothing,        {0, 0x80}},
    {digit_0,       0x0B, 0x000B, "0",    "0",        '0',  ')',  no_lock, {'0', 0x0B},    {')', 0x0B},    nothing,        {0, 0x81}},
    {minus,         0x0C, 0x000C, "-",    "-",        '-',  '_',  no_lock, {'-', 0x0C},    {'_', 0x0C},    {0x1F, 0x0C},   {0, 0x82}},
    {equals,        0x0D, 0x000D, "=",    "=",        '=',  '+',  no_lock, {'=', 0x0D},    {'+', 0x0D},    nothing,        {0, 0x83}},
    {q,             0x10, 0x0010, "Q",    "Q",        'q',  'Q',  caps,    {'q', 0x10},    {'Q', 0x10},    {0x11, 0x10},   {0, 0x10}},
    {w,             0x11, 0x0011, "W",    "W",        'w',  'W',  caps,    {'w', 0x11},    {'W', 0x11},    {0x17, 0x11},   {0, 0x11}},
    {e,             0x12, 0x0012, "E",    "E",        'e',  'E',  caps,    {'e', 0x12},    {'E', 0x12},    {0x05, 0x12},   {0, 0x12}},
    {r,             0x13, 0x0013, "R",    "R",        'r',  'R',  caps,    {'r', 0x13},    {'R', 0x13},    {0x12, 0x13},   {0, 0x13}},
    {t,             0x14, 0x0014, "T",    "T",        't',  'T',  caps,    {'t', 0x14},    {'T', 0x14},    {0x14, 0x14},   {0, 0x14}},
    {y,             0x15, 0x0015, "Y",    "Y",        'y',  'Y',  caps,    {'y', 0x15},    {'Y', 0x15},    {0x19, 0x15},   {0, 0x15}},
    {u,             0x16, 0x0016, "U",    "U",        'u',  'U',  caps,    {'u', 0x16},    {'U', 0x16},    {0x15, 0x16},   {0, 0x16}},
    {i,             0x17, 0x0017, "I",    "I",        'i',  'I',  caps,    {'i', 0x17},    {'I', 0x17},    {0x09, 0x17},   {0, 0x17}},
    {o,             0x18, 0x0018, "O",    "O",        'o',  'O',  caps,    {'o', 0x18},    {'O', 0x18},    {0x0F, 0x18},   {0, 0x18}},
    {p,             0x19, 0x0019, "P",    "P",        'p',  'P',  caps,    {'p', 0x19},    {'P', 0x19},    {0x10, 0x19},   {0, 0x19}},
    {left_bracket,  0x1A, 0x001A, "[",    "[",        '[',  '{',  no_lock, {'[', 0x1A},    {'{', 0x1A},    {0x1B, 0x1A},   {0, 0x1A}},
    {right_bracket, 0x1B, 0x001B, "]",    "]",        ']',  '}',  no_lock, {']', 0x1B},    {'}', 0x1B},    {0x1D, 0x1B},   {0, 0x1B}},
    {a,             0x1E, 0x001E, "A",    "A",        'a',  'A',  caps,    {'a', 0x1E},    {'A', 0x1E},    {0x01, 0x1E},   {0, 0x1E}},
    {s,             0x1F, 0x001F, "S",    "S",        's',  'S',  caps,    {'s', 0x1F},    {'S', 0x1F},    {0x13, 0x1F},   {0, 0x1F}},
    {d,             0x20, 0x0020, "D",    "D",        'd',  'D',  caps,    {'d', 0x20},    {'D', 0x20},    {0x04, 0x20},   {0, 0x20}},
    {f,             0x21, 0x0021, "F",    "F",        'f',  'F',  caps,    {'f', 0x21},    {'F', 0x21},    {0x06, 0x21},   {0, 0x21}},
    {g,             0x22, 0x0022, "G",    "G",        'g',  'G',  caps,    {'g', 0x22},    {'G', 0x22},    {0x07, 0x22},   {0, 0x22}},
    {h,             0x23, 0x0023, "H",    "H",        'h',  'H',  caps,    {'h', 0x23},    {'H', 0x23},    {0x08, 0x23},   {0, 0x23}},
    {j,             0x24, 0x0024, "J",    "J",        'j',  'J',  caps,    {'j', 0x24},    {'J', 0x24},    {0x0A, 0x24},   {0, 0x24}},
    {k,             0x25, 0x0025, "K",    "K",        'k',  'K',  caps,    {'k', 0x25},    {'K', 0x25},    {0x0B, 0x25},   {0, 0x25}},
    {l,             0x26, 0x0026, "L",    "L",        'l',  'L',  caps,    {'l', 0x26},    {'L', 0x26},    {0x0C, 0x26},   {0, 0x26}},
    {semicolon,     0x27, 0x0027, ";",    ";",        ';',  ':',  no_lock, {';', 0x27},    {':', 0x27},    nothing,        {0, 0x27}},
    {apostrophe,    0x28, 0x0028, "'",    "'",        '\'', '"',  no_lock, {'\'', 0x28},   {'"', 0x28},    nothing,        {0, 0x28}},
    {grave,         0x29, 0x0029, "`",    "`",        '`',  '~',  no_lock, {'`', 0x29},    {'~', 0x29},    nothing,        {0, 0x29}},
    {backslash,     0x2B, 0x002B, "\\",   "\\",       '\\', '|',  no_lock, {'\\', 0x2B},   {'|', 0x2B},    {0x1C, 0x2B},   {0, 0x2B}},
    {z,             0x2C, 0x002C, "Z",    "Z",        'z',  'Z',  caps,    {'z', 0x2C},    {'Z', 0x2C},    {0x1A, 0x2C},   {0, 0x2C}},
    {x,             0x2D, 0x002D, "X",    "X",        'x',  'X',  caps,    {'x', 0x2D},    {'X', 0x2D},    {0x18, 0x2D},   {0, 0x2D}},
    {c,             0x2E, 0x002E, "C",    "C",        'c',  'C',  caps,    {'c', 0x2E},    {'C', 0x2E},    {0x03, 0x2E},   {0, 0x2E}},
    {v,             0x2F, 0x002F, "V",    "V",        'v',  'V',  caps,    {'v', 0x2F},    {'V', 0x2F},    {0x16, 0x2F},   {0, 0x2F}},
    {b,             0x30, 0x0030, "B",    "B",        'b',  'B',  caps,    {'b', 0x30},    {'B', 0x30},    {0x02, 0x30},   {0, 0x30}},
    {n,             0x31, 0x0031, "N",    "N",        'n',  'N',  caps,    {'n', 0x31},    {'N', 0x31},    {0x0E, 0x31},   {0, 0x31}},
    {m,             0x32, 0x0032, "M",    "M",        'm',  'M',  caps,    {'m', 0x32},    {'M', 0x32},    {0x0D, 0x32},   {0, 0x32}},
    {comma,         0x33, 0x0033, ",",    ",",        ',',  '<',  no_lock, {',', 0x33},    {'<', 0x33},    nothing,        {0, 0x33}},
    {period,        0x34, 0x0034, ".",    ".",        '.',  '>',  no_lock, {'.', 0x34},    {'>', 0x34},    nothing,        {0, 0x34}},
    {slash,         0x35, 0x0035, "/",    "/",        '/',  '?',  no_lock, {'/', 0x35},    {'?', 0x35},    nothing,        {0, 0x35}},
    {space,         0x39, 0x0039, "",     "space",    ' ',  ' ',  no_lock, {' ', 0x39},    {' ', 0x39},    {' ', 0x39},    {' ', 0x39}},
  });
}();
// clang-format on

// The table's entry for a key.
constexpr const PcKeyEntry& pc_key(PcKey key) {
  return pc_keys[static_cast<std::size_t>(key)];
}

// The first entry whose scan code this is; nothing for a code no key reports.
constexpr const PcKeyEntry* pc_key_with_scan(std::uint8_t scan) {
  for (const auto& entry : pc_keys)
    if (entry.scan == scan) return &entry;
  return nullptr;
}

// The key-name table: the name of the key with this scan code, for codes 1 to 83; empty for
// every other code and for the keys the table gives no name.
inline constexpr int key_name_count = 84;
constexpr std::string_view key_name_for_scan(int scan) {
  if (scan <= 0 || scan >= key_name_count) return {};
  for (const auto& entry : pc_keys)
    if (entry.scan == scan) return entry.name;
  return {};
}

// A key of the main block that types an ordinary character (a letter, a digit or a
// punctuation mark): its key-name table entry is the word it is written as in a macro.
constexpr bool is_character_key(const PcKeyEntry& entry) {
  return entry.key >= first_character_key && !entry.name.empty();
}

// The main block's key that types this character, alone or with Shift; nothing for a
// character no key of the main block types.
constexpr const PcKeyEntry* pc_key_typing(char typed) {
  if (typed == 0) return nullptr;
  for (const auto& entry : pc_keys)
    if (entry.key >= first_character_key &&
        (entry.character == typed || entry.shifted_character == typed))
      return &entry;
  return nullptr;
}

namespace pc_keyboard_detail {
constexpr bool keys_in_order() {
  for (std::size_t i = 0; i < pc_keys.size(); ++i)
    if (static_cast<std::size_t>(pc_keys[i].key) != i) return false;
  return pc_keys.back().key == PcKey::space;
}
// Keys that share a scan code (the cursor block and the keypad) share its key-name entry.
constexpr bool one_name_per_scan_code() {
  for (const auto& entry : pc_keys)
    if (entry.scan > 0 && entry.scan < key_name_count &&
        entry.name != key_name_for_scan(entry.scan))
      return false;
  return true;
}
static_assert(keys_in_order(), "the table lists every key once, in the order of PcKey");
static_assert(one_name_per_scan_code());
}  // namespace pc_keyboard_detail

}  // namespace platform
