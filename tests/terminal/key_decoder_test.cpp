/*
 * Checks how bytes read from a terminal turn into BIOS-style keystrokes, pastes and terminal
 * answers. A test feeds a decoder one or more reads, each stamped with a time the test makes up,
 * and calls expire() to let a wait run out, so no test has to sleep. Tables hold the byte
 * sequences and the expected keys, and both sides are flattened into strings of hex triples before
 * they are compared. A decoder carries state from one read to the next, such as the Insert bit,
 * the locks and unfinished sequences, so each table case starts with a fresh one.
 */
#include "platform/terminal/key_decoder.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/keys.h"

namespace {

using namespace std::chrono_literals;
namespace keys = testing_support::keys;
using platform::Keystroke;
using terminal::InputEvent;
using terminal::KeyDecoder;

constexpr std::uint8_t none = 0;
// Legacy sequences say only that Shift is down, not which one, so the legacy table expects `left`
// throughout. `right` can be expected only where kitty modifier events name the key.
constexpr std::uint8_t left = platform::shift_bits::left_shift;
constexpr std::uint8_t right = platform::shift_bits::right_shift;
constexpr std::uint8_t ctrl = platform::shift_bits::ctrl;
constexpr std::uint8_t alt = platform::shift_bits::alt;
constexpr std::uint8_t num = platform::shift_bits::num_lock;
constexpr std::uint8_t caps = platform::shift_bits::caps_lock;
constexpr std::uint8_t ins = platform::shift_bits::insert;

std::string describe(const Keystroke& k) {
  // The triple is character, scan code, shift byte, two hex digits each: an unshifted a is
  // {61,1E,00}.
  char text[48];
  std::snprintf(text, sizeof text, "{%02X,%02X,%02X}", k.ascii, k.scan, k.shift);
  return text;
}

// Joining the keys into one string lets a single comparison cover their number, order and content,
// and a failure prints both lists. No keys at all give the empty string.
std::string describe_all(const std::vector<Keystroke>& keys) {
  std::string out;
  for (const auto& k : keys) out += describe(k);
  return out;
}

// Events of other kinds, such as shift states, pastes and terminal answers, are dropped here, so a
// table case that expects no keys may still have produced events.
std::vector<Keystroke> keystrokes(const std::vector<InputEvent>& events) {
  std::vector<Keystroke> keys;
  for (const auto& e : events)
    if (e.kind == InputEvent::Kind::keystroke) keys.push_back(e.key);
  return keys;
}

// Feeds each chunk 1 ms after the one before, then lets the Esc timeout pass. However long
// the input, no more than the longest sequence is held back.
std::vector<Keystroke> decode(KeyDecoder& decoder, const std::vector<std::string>& chunks) {
  // The wait for more bytes counts from the latest read. A string of 5000 bytes split into single
  // bytes lasts about 5 s on this clock, far beyond the Esc timeout, and stays one sequence only
  // because every byte renews the wait.
  std::vector<InputEvent> events;
  auto now = 1000ms;
  for (const auto& chunk : chunks) {
    auto more = decoder.feed(chunk, now);
    events.insert(events.end(), more.begin(), more.end());
    EXPECT_LE(decoder.held_back(), KeyDecoder::longest_sequence);
    now += 1ms;
  }
  // `now` is already 1 ms past the last read, so this moment lies beyond the deadline of a pending
  // Esc or an unfinished sequence, and whatever is still held is settled.
  auto rest = decoder.expire(now + KeyDecoder::escape_timeout);
  events.insert(events.end(), rest.begin(), rest.end());
  return keystrokes(events);
}

struct DecodeCase {
  // Free text with spaces and signs; the tables pass it through label_name, because googletest
  // allows only letters, digits and underscores in a test name.
  const char* name;
  // One element per read, so a case chooses where a sequence is cut. "\x1b", "[1;", "5D" must give
  // the same key as the uncut "\x1b[1;5D".
  std::vector<std::string> chunks;
  std::vector<Keystroke> keys;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class LegacyDecoding : public testing::TestWithParam<DecodeCase> {};

// Some cases depend on what came before. Ins, Del, Ins expects the Insert bit on the first two
// keys and not on the third, as the first press sets it and the second clears it. Two Esc bytes
// alone are two Esc keys, but when "[5~" arrives in the next read they become Alt+PgUp, so the
// decoder must hold both back until the timeout.
TEST_P(LegacyDecoding, GivesTheBiosKeystrokes) {
  KeyDecoder decoder;
  const auto& c = GetParam();
  EXPECT_EQ(describe_all(decode(decoder, c.chunks)), describe_all(c.keys)) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyDecoding,
    testing::Values(
        DecodeCase{"letter", {"a"}, {keys::ch('a')}},
        DecodeCase{"shifted letter is left Shift", {"A"}, {keys::ch('A')}},
        DecodeCase{"shifted digit", {"!"}, {keys::ch('!')}},
        DecodeCase{"punctuation", {"\\|"}, {keys::ch('\\'), keys::ch('|', left)}},
        DecodeCase{"space", {" "}, {keys::ch(' ')}},
        DecodeCase{"enter", {"\r"}, {keys::enter()}},
        DecodeCase{"tab", {"\t"}, {keys::tab()}},
        DecodeCase{"backspace as DEL and BS", {"\x7f\x08"}, {keys::backspace(), keys::backspace()}},
        DecodeCase{"Ctrl+C stays a key", {"\x03"}, {keys::ctrl('c')}},
        DecodeCase{"Ctrl+Z and Ctrl+backslash", {"\x1a\x1c"}, {keys::ctrl('z'), {0x1C, 0x2B, ctrl}}},
        DecodeCase{"Ctrl+2", {std::string(1, '\0')}, {keys::extended(0x03, ctrl)}},
        DecodeCase{"lone Esc after the timeout", {"\x1b"}, {keys::esc()}},
        DecodeCase{"two Esc keys", {"\x1b\x1b"}, {keys::esc(), keys::esc()}},
        DecodeCase{"arrows CSI and SS3", {"\x1b[A\x1bOB\x1b[C\x1bOD"}, {keys::up(), keys::down(), keys::right(), keys::left()}},
        DecodeCase{"Shift+Up", {"\x1b[1;2A"}, {keys::up(left)}},
        DecodeCase{"Ctrl+arrows", {"\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B"}, {keys::ctrl_left(), keys::ctrl_right(), {0xE0, 0x8D, ctrl}, {0xE0, 0x91, ctrl}}},
        DecodeCase{"Alt+Up", {"\x1b[1;3A"}, {keys::extended(0x98, alt)}},
        DecodeCase{"Home and End in every form", {"\x1b[H\x1b[1~\x1b[7~\x1bOF\x1b[4~\x1b[8~"}, {keys::home(), keys::home(), keys::home(), keys::end(), keys::end(), keys::end()}},
        DecodeCase{"Ctrl+Home, Ctrl+End, Ctrl+PgUp, Ctrl+PgDn", {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~"}, {keys::ctrl_home(), keys::ctrl_end(), keys::ctrl_page_up(), keys::ctrl_page_down()}},
        DecodeCase{"Ins toggles the Insert bit, Del", {"\x1b[2~\x1b[3~\x1b[2~"}, {keys::insert(ins), keys::del(ins), keys::insert()}},
        DecodeCase{"F1-F4 SS3, rxvt and linux forms", {"\x1bOP\x1b[11~\x1b[[A\x1bOS\x1b[[D"}, {keys::f(1), keys::f(1), keys::f(1), keys::f(4), keys::f(4)}},
        DecodeCase{"F5, F6, F10, F11, F12", {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"}, {keys::f(5), keys::f(6), keys::f(10), keys::f(11), keys::f(12)}},
        DecodeCase{"Shift, Ctrl, Alt + F-keys", {"\x1b[1;2P\x1b[15;5~\x1b[1;3P\x1b[24;2~\x1b[21;3~"}, {keys::shift_f(1), keys::ctrl_f(5), keys::alt_f(1), keys::shift_f(12), keys::alt_f(10)}},
        DecodeCase{"rxvt Shift+F3, Ctrl+F1, Shift+PgUp", {"\x1b[25~\x1b[11^\x1b[5$"}, {keys::shift_f(3), keys::ctrl_f(1), keys::page_up(left)}},
        DecodeCase{"rxvt Shift and Ctrl arrows", {"\x1b[a\x1bOd"}, {keys::up(left), keys::ctrl_left()}},
        DecodeCase{"rxvt Alt + cursor and function keys by Esc prefix", {"\x1b\x1b[A\x1b\x1b[11~\x1b\x1bOP"}, {keys::extended(0x98, alt), keys::alt_f(1), keys::alt_f(1)}},
        DecodeCase{"split reads: Esc prefix", {"\x1b\x1b", "[5~"}, {keys::extended(0x99, alt)}},
        DecodeCase{"Shift+Tab", {"\x1b[Z"}, {keys::back_tab()}},
        DecodeCase{"Alt+letters by Esc prefix", {"\x1bx\x1bX"}, {keys::alt('x'), keys::extended(0x2D, alt | left)}},
        DecodeCase{"Alt+digit and Alt+Backspace", {"\x1b" "1\x1b\x7f\x1b\r"}, {keys::extended(0x78, alt), keys::extended(0x0E, alt), keys::extended(0x1C, alt)}},
        DecodeCase{"Alt+[ after the timeout", {"\x1b["}, {keys::alt('[')}},
        DecodeCase{"keypad application keys", {"\x1bOM\x1bOo\x1bOq"}, {keys::keypad_enter(), keys::keypad('/'), keys::keypad('1')}},
        DecodeCase{"UTF-8 to code page 437", {"\xc3\xa9\xe2\x96\x91\xe2\x95\x94"}, {{0x82, 0, none}, {0xB0, 0, none}, {0xC9, 0, none}}},
        DecodeCase{"no CP437 form (euro, CJK, alone and with Alt): the key that says so", {"\xe2\x82\xac\xe6\x97\xa5\x1b\xe2\x82\xac"}, {keys::extended(0xFF), keys::extended(0xFF), keys::extended(0xFF, alt)}},
        DecodeCase{"invalid UTF-8, overlong, a C1 control: ignored", {"\xff\xc0\xaf\xed\xa0\x80\xc2\x85z"}, {keys::ch('z')}},
        DecodeCase{"unfinished UTF-8 at the end is dropped", {"a\xe2\x96"}, {keys::ch('a')}},
        DecodeCase{"split reads: CSI", {"\x1b", "[1;", "5D"}, {keys::ctrl_left()}},
        DecodeCase{"split reads: UTF-8", {"\xe2", "\x96", "\x91"}, {{0xB0, 0, none}}},
        DecodeCase{"garbage sequences are dropped, keys after them kept", {"\x1b[99999999999999999999X\x1b[?1;2$y\x1b[1;5\x03q"}, {keys::ctrl('c'), keys::ch('q')}},
        DecodeCase{"unknown and private sequences ignored", {"\x1b[200~\x1b[>1;2c\x1b[I" "b"}, {keys::ch('b')}},
        DecodeCase{"a sequence after an unterminated string ends the string", {"\x1b]0;no end\x1b[A"}, {keys::up()}}),
    [](const auto& info) { return testing_support::label_name(info.param.name); });
// clang-format on

// Sequences and strings a terminal (or whoever writes to it) may send that are no keys: each
// is consumed whole between the keys `a` and `b`, in one read and split byte by byte, with
// and without the kitty protocol.
struct Junk {
  std::string name;
  // A std::string because some entries are computed, such as the one with 1000 parameters. These
  // are the bytes between the two keys; they must form complete sequences, or the closing b would
  // be taken as part of them.
  std::string bytes;
};

void PrintTo(const Junk& junk, std::ostream* os) {
  *os << junk.name;
}

std::vector<std::string> byte_by_byte(const std::string& bytes) {
  std::vector<std::string> reads;
  // The count-and-character constructor makes a one-byte string of any value, bytes above 0x7F
  // included, so multi-byte UTF-8 characters are cut apart as well.
  for (const char c : bytes) reads.emplace_back(1, c);
  return reads;
}

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int n = 0; n < times; ++n) out += part;
  return out;
}

class JunkBetweenKeys : public testing::TestWithParam<Junk> {};

TEST_P(JunkBetweenKeys, IsConsumedWhole) {
  // The two letters catch both kinds of mistake: a decoder that stops too early yields extra keys
  // between them, and one that runs on too far loses the b.
  const std::string bytes = "a" + GetParam().bytes + "b";
  const auto a_and_b = describe_all({keys::ch('a'), keys::ch('b')});
  // The protocol changes how an introducer such as ESC ] is read, so the same bytes are tried both
  // ways, each time with new decoders that carry nothing over.
  for (const bool kitty : {false, true}) {
    KeyDecoder in_one_read;
    in_one_read.use_kitty_protocol(kitty);
    EXPECT_EQ(describe_all(decode(in_one_read, {bytes})), a_and_b) << "kitty " << kitty;
    KeyDecoder split;
    split.use_kitty_protocol(kitty);
    EXPECT_EQ(describe_all(decode(split, byte_by_byte(bytes))), a_and_b) << "kitty " << kitty;
  }
}

// A literal is split where a hex escape is followed by a hex digit: in "\x9c" "ber", the b and e
// would otherwise belong to the escape. The 8-bit ST cases turn on UTF-8: in \xe2\x9c\x9c\x9c the
// first three bytes are one character and only the last 9C ends the string. The X10 mouse report
// has three bytes after its M, which would come out as a space and two exclamation marks if they
// were not consumed.
INSTANTIATE_TEST_SUITE_P(
    Table, JunkBetweenKeys,
    testing::Values(
        Junk{"CSI with 1000 parameters", "\x1b[" + repeated("1;", 1000) + "m"},
        Junk{"OSC window title ended by BEL", "\x1b]0;evil title\x07"},
        Junk{"DCS reply ended by ESC backslash", "\x1bP1$r0m\x1b\\"},
        Junk{"APC, PM and SOS strings", "\x1b_Gi=1;OK\x1b\\\x1b^note\x1b\\\x1bXsos\x1b\\"},
        Junk{"OSC of 5000 bytes", "\x1b]2;" + std::string(5000, 'x') + "\x07"},
        Junk{"OSC with UTF-8 text ended by the 8-bit ST", "\x1b]2;\xc5\x9c\xe2\x9c\x9c\x9c"},
        Junk{"OSC holding a U umlaut, whose second byte is the 8-bit ST",
             "\x1b]0;\xc3\x9c"
             "ber alles\x07"},
        Junk{"8-bit APC and PM strings",
             "\x9f"
             "Gi=1;OK\x9c\x9e"
             "note\x9c"},
        Junk{"8-bit OSC, DCS and CSI",
             "\x9d"
             "0;title\x07\x90"
             "1$r0m\x9c\x9b"
             "38;5;1m"},
        Junk{"X10 mouse report", "\x1b[M !!"},
        Junk{"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5m"},
        Junk{"urxvt mouse report", "\x1b[32;12;5M"}),
    [](const testing::TestParamInfo<Junk>& info) {
      return testing_support::label_name(info.param.name);
    });

// ESC followed by one of these characters is both the start of a string and what a legacy terminal
// sends for Alt with that key. With nothing after it before the timeout, it is the key. P, _, ^
// and X also expect the Shift bit, since those characters are typed with Shift; ] is not.
TEST(KeyDecoder, StringIntroducerAloneIsTheAltKeyWithoutTheKittyProtocol) {
  struct Introducer {
    std::string bytes;
    Keystroke alt_key;
  };
  const Introducer introducers[] = {{"\x1b]", keys::alt(']')},
                                    {"\x1bP", keys::extended(0x19, alt | left)},
                                    {"\x1b_", keys::extended(0x82, alt | left)},
                                    {"\x1b^", keys::extended(0x7D, alt | left)},
                                    {"\x1bX", keys::extended(0x2D, alt | left)}};
  for (const auto& introducer : introducers) {
    KeyDecoder legacy;
    EXPECT_EQ(describe_all(decode(legacy, {introducer.bytes})), describe_all({introducer.alt_key}))
        << introducer.bytes;
    KeyDecoder kitty;  // Alt comes as CSI u: this begins a string
    kitty.use_kitty_protocol(true);
    // The q arrives 1 ms later and is swallowed as string content. The timeout then ends the
    // string without giving a key, so the list is empty.
    EXPECT_EQ(describe_all(decode(kitty, {introducer.bytes, "q"})), "") << introducer.bytes;
  }
}

TEST(KeyDecoder, UnterminatedStringOrOverlongSequenceEndsWhenItsBytesStop) {
  for (const std::string& unfinished :
       {std::string("\x1b]0;no end"), "\x1b[" + std::string(200, '1')}) {
    KeyDecoder decoder;
    EXPECT_TRUE(keystrokes(decoder.feed(unfinished, 0ms)).empty());
    EXPECT_LE(decoder.held_back(), KeyDecoder::longest_sequence);
    // These digits would be two keys on their own. Arriving 10 ms after the unfinished sequence
    // they still belong to it, and they move the deadline on from 10 ms instead of leaving it
    // counted from 0 ms.
    EXPECT_TRUE(keystrokes(decoder.feed("12", 10ms)).empty()) << "still part of it";
    // ASSERT stops the test here when no deadline is set, as the next line dereferences it.
    ASSERT_TRUE(decoder.deadline());
    EXPECT_EQ(*decoder.deadline(), 10ms + KeyDecoder::escape_timeout);
    EXPECT_TRUE(keystrokes(decoder.expire(10ms + KeyDecoder::escape_timeout)).empty());
    EXPECT_FALSE(decoder.deadline());
    // Once the sequence has expired nothing of it may linger: the z is a key at once, not more
    // content.
    EXPECT_EQ(describe_all(keystrokes(decoder.feed("z", 40ms))), describe_all({keys::ch('z')}));
  }
}

// However long a sequence grows before a byte that cannot be in it, the keys after that byte
// come through at once, without waiting for the Esc timeout.
TEST(KeyDecoder, ACsiOf64BytesOrMoreHoldsNoKeyBackAfterItEnds) {
  // With the two bytes of ESC [ these make sequences of 63, 64, 65, 66 and 202 bytes, so the sizes
  // on both sides of 64 are covered as well as one far above it.
  for (const std::size_t parameters : {61u, 62u, 63u, 64u, 200u}) {
    const std::string sequence = "\x1b[" + std::string(parameters, '1');
    KeyDecoder whole;
    // The carriage return cannot be part of a CSI, so it ends the sequence and counts as Enter
    // itself. No expire() is called, which proves that neither key waits for a timeout.
    EXPECT_EQ(describe_all(keystrokes(whole.feed(sequence + "\rq", 0ms))),
              describe_all({keys::enter(), keys::ch('q')}))
        << sequence.size() << " bytes";
    KeyDecoder in_pieces;
    EXPECT_TRUE(keystrokes(in_pieces.feed(sequence, 0ms)).empty());
    EXPECT_EQ(describe_all(keystrokes(in_pieces.feed("\rq", 1ms))),
              describe_all({keys::enter(), keys::ch('q')}))
        << sequence.size() << " bytes, then the rest";
  }
}

TEST(KeyDecoder, EscTimeoutTellsEscFromASequence) {
  KeyDecoder quick;
  EXPECT_TRUE(quick.feed("\x1b", 0ms).empty());
  ASSERT_TRUE(quick.deadline());
  EXPECT_EQ(*quick.deadline(), KeyDecoder::escape_timeout);
  // At 20 ms the lone Esc is still undecided, so nothing comes out and the bytes that follow at
  // the same moment can complete it as Up.
  EXPECT_TRUE(quick.expire(20ms).empty());
  EXPECT_EQ(describe_all(keystrokes(quick.feed("[A", 20ms))), describe_all({keys::up()}));

  KeyDecoder slow;
  slow.feed("\x1b", 0ms);
  // feed() applies the timeout too: by 30 ms the Esc has run out, even though expire() was not
  // called in between. It becomes a key first, and the [ and A are then plain characters.
  EXPECT_EQ(describe_all(keystrokes(slow.feed("[A", 30ms))),
            describe_all({keys::esc(), keys::ch('['), keys::ch('A')}));
  EXPECT_FALSE(slow.deadline());

  KeyDecoder waiting;
  waiting.feed("\x1b", 0ms);
  EXPECT_EQ(describe_all(keystrokes(waiting.expire(25ms))), describe_all({keys::esc()}));
}

TEST(KeyDecoder, RecognisesTheTerminalAnswers) {
  KeyDecoder decoder;
  const auto events = decoder.feed("\x1b[?31u\x1b[?62;22c", 0ms);
  // ASSERT, because the lines below index both events. The answers must come out in the order of
  // their bytes, and no keystroke may be made of them.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::kitty_flags);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::device_attributes);
}

class KittyDecoding : public testing::TestWithParam<DecodeCase> {};

// The modifier field is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Caps Lock 64, Num Lock 128.
// So 133 in "\x1b[1;133D" is 1 + 4 + 128, Ctrl with Num Lock on, and 66 is 1 + 1 + 64, Shift with
// Caps Lock on. After a colon comes the event type: 2 is a repeat and gives a key, 3 is a release
// and gives none.
TEST_P(KittyDecoding, GivesTheBiosKeystrokes) {
  KeyDecoder decoder;
  decoder.use_kitty_protocol(true);
  // Digits typed on the keypad with Alt held add up to a character code that comes out when Alt is
  // released: 6 then 5 make 65, so the case expects 41 hex with scan code 0. With Ctrl held too,
  // the same digits must give nothing. Greek alpha is E0 in code page 437, the byte that
  // cursor-block keys carry with a scan code, so it is expected with scan code 0 although the A
  // key was pressed.
  const auto& c = GetParam();
  EXPECT_EQ(describe_all(decode(decoder, c.chunks)), describe_all(c.keys)) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, KittyDecoding,
    testing::Values(
        DecodeCase{"letter", {"\x1b[97;1;97u"}, {keys::ch('a')}},
        DecodeCase{"Shift without its press event is the left one", {"\x1b[97:65;2;65u"}, {keys::ch('A')}},
        DecodeCase{"left Shift held", {"\x1b[57441;2u\x1b[97:65;2;65u\x1b[57441;1:3u"}, {keys::ch('A')}},
        DecodeCase{"right Shift held", {"\x1b[57447;2u\x1b[49:33;2;33u\x1b[57447;1:3u"}, {keys::ch('!', right)}},
        DecodeCase{"both Shifts", {"\x1b[57441;2u\x1b[57447;2u\x1b[98:66;2;66u"}, {keys::ch('B', left | right)}},
        DecodeCase{"Caps Lock state", {"\x1b[97;65;65u"}, {keys::ch('A', caps)}},
        DecodeCase{"Caps Lock and Shift give lower case", {"\x1b[97:65;66;97u"}, {keys::ch('a', caps | left)}},
        DecodeCase{"keypad with Num Lock", {"\x1b[57400;129u"}, {keys::keypad('1', num)}},
        DecodeCase{"keypad without Num Lock", {"\x1b[57400u\x1b[57424u"}, {keys::extended(0x4F), keys::extended(0x4F)}},
        DecodeCase{"keypad Enter, slash, star", {"\x1b[57414u\x1b[57410u\x1b[57411u"}, {keys::keypad_enter(), keys::keypad('/'), keys::keypad('*')}},
        DecodeCase{"Ctrl+C", {"\x1b[99;5u"}, {keys::ctrl('c')}},
        DecodeCase{"Alt+x", {"\x1b[120;3u"}, {keys::alt('x')}},
        DecodeCase{"Esc needs no timeout", {"\x1b[27u"}, {keys::esc()}},
        DecodeCase{"Enter, Tab, Backspace", {"\x1b[13u\x1b[9u\x1b[127u"}, {keys::enter(), keys::tab(), keys::backspace()}},
        DecodeCase{"Ctrl+Enter, Ctrl+Backspace, Shift+Tab", {"\x1b[13;5u\x1b[127;5u\x1b[9;2u"}, {{0x0A, 0x1C, ctrl}, {0x7F, 0x0E, ctrl}, keys::back_tab()}},
        DecodeCase{"F1, F3, F12 with modifiers", {"\x1b[P\x1b[13;2~\x1b[24;5~"}, {keys::f(1), keys::shift_f(3), keys::ctrl_f(12)}},
        DecodeCase{"releases give nothing, repeats give keys", {"\x1b[97;1:3u\x1b[1;1:3P\x1b[97;1:2u"}, {keys::ch('a')}},
        DecodeCase{"Ctrl+Left and Num Lock", {"\x1b[1;133D"}, {{0xE0, 0x73, ctrl | num}}},
        DecodeCase{"Cyrillic layout: base key gives Ctrl+C", {"\x1b[1089::99;5u"}, {keys::ctrl('c')}},
        DecodeCase{"letter with no CP437 form: the key that says so", {"\x1b[1089::99;1;1089u\x1b[8364u"}, {keys::extended(0xFF), keys::extended(0xFF)}},
        DecodeCase{"German u umlaut on the [ key", {"\x1b[252::91;1;252u"}, {{0x81, 0x1A, none}}},
        DecodeCase{"Greek alpha on the A key is not a cursor-block key", {"\x1b[945::97;1;945u"}, {{0xE0, 0, none}}},
        DecodeCase{"text from an input method", {"\x1b[0;;233:224u\x1b[0;;26085u"}, {{0x82, 0, none}, {0x85, 0, none}, keys::extended(0xFF)}},
        DecodeCase{"Alt + keypad digits types a character code", {"\x1b[57443;3u\x1b[57405;3u\x1b[57404;3u\x1b[57443;1:3u"}, {{0x41, 0x00, none}}},
        DecodeCase{"Ctrl + Alt + keypad digits types nothing", {"\x1b[57442;5u\x1b[57443;7u\x1b[57405;7u\x1b[57404;7u\x1b[57443;5:3u" "\x1b[57442;1:3u"}, {}},
        DecodeCase{"legacy bytes still decode", {"q\r"}, {keys::ch('q'), keys::enter()}},
        DecodeCase{"a key ends an unterminated string", {"\x1b]0;no end", "\x1b[97;1;97u"}, {keys::ch('a')}}),
    [](const auto& info) { return testing_support::label_name(info.param.name); });
// clang-format on

TEST(KeyDecoder, KittyModifierEventsReportTheShiftByte) {
  KeyDecoder decoder;
  decoder.use_kitty_protocol(true);
  // Right Shift down, Ctrl down, right Shift up, Ctrl up. The second event's 6 is 1 + 1 + 4, Shift
  // and Ctrl; it cannot say which Shift, so the decoder has to remember the right one from the
  // first event. The expected bytes are the state after each step.
  const auto events = decoder.feed("\x1b[57447;2u\x1b[57442;6u\x1b[57447;5:3u\x1b[57442;1:3u", 0ms);
  std::vector<std::uint8_t> shifts;
  for (const auto& e : events) {
    // A modifier on its own is not a keystroke; each press or release is one event whose key
    // carries just the new shift byte.
    ASSERT_EQ(e.kind, InputEvent::Kind::shift_state);
    shifts.push_back(e.key.shift);
  }
  EXPECT_EQ(shifts, (std::vector<std::uint8_t>{right, right | ctrl, ctrl, none}));
}

TEST(KeyDecoder, ClearedLockReadsOffUntilTheUserSwitchesItOn) {
  KeyDecoder decoder;
  decoder.use_kitty_protocol(true);
  // Caps Lock on: upper case.
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[97;65;65u"})), describe_all({keys::ch('A', caps)}));
  // The terminal's own lock cannot be changed from here, so it goes on reporting Caps Lock as on.
  // From now on the decoder has to read that report as off, and give a lower-case a for bytes that
  // gave A before.
  decoder.clear_locks(caps);
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[97;65;65u"})), describe_all({keys::ch('a')}));
  // The user presses Caps Lock: the terminal's lock goes off, this keyboard's on again.
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[57358;65u\x1b[97;1;97u"})),
            describe_all({keys::ch('A', caps)}));
  decoder.clear_locks(num);  // Num Lock is already off: nothing changes
  // Keypad 1 without Num Lock is the End key's scan code, 4F. The caps bit still shows, so
  // clearing one lock leaves the other alone.
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[57400u"})),
            describe_all({keys::extended(0x4F, caps)}));
}

TEST(KeyDecoder, WithoutKittyLocksReadOff) {
  KeyDecoder decoder;
  // 65 and 129 carry the Caps Lock and Num Lock bits. Without the protocol switched on they are
  // ignored: the a stays lower case and keypad 1 stays a cursor key.
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[97;65u\x1b[57400;129u"})),
            describe_all({keys::ch('a'), keys::extended(0x4F)}));
}

// Bracketed paste taken whole: the bytes between the brackets as one event, whatever they hold
// and however the reads cut them; the keys around it stay keys.
struct PasteCase {
  const char* name;
  std::vector<std::string> chunks;
  // The text is expected byte for byte, with \r, \n and \r\n left as they were. {""} means one
  // paste event with no text, which differs from {}, no paste at all.
  std::vector<std::string> pastes;
  std::vector<Keystroke> keys;
};

std::vector<std::string> pastes_of(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.kind == InputEvent::Kind::paste) out.push_back(e.text);
  return out;
}

class WholePastes : public ::testing::TestWithParam<PasteCase> {};

// This repeats the feeding loop of decode() because it needs the paste events, which decode()
// filters out.
TEST_P(WholePastes, AreOneEventEach) {
  const auto& c = GetParam();
  KeyDecoder decoder;
  decoder.take_pastes_whole(true);
  std::vector<InputEvent> events;
  auto now = 1000ms;
  for (const auto& chunk : c.chunks) {
    auto more = decoder.feed(chunk, now);
    events.insert(events.end(), more.begin(), more.end());
    now += 1ms;
  }
  auto rest = decoder.expire(now + KeyDecoder::escape_timeout);
  events.insert(events.end(), rest.begin(), rest.end());
  EXPECT_EQ(pastes_of(events), c.pastes);
  EXPECT_EQ(describe_all(keystrokes(events)), describe_all(c.keys));
}

// Written out as character, scan code and shift byte, to be compared with what the decoder gives
// for a plain a and b.
const Keystroke key_a{'a', 0x1E, none};
const Keystroke key_b{'b', 0x30, none};

// These names go to googletest unchanged, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    KeyDecoder, WholePastes,
    ::testing::Values(
        PasteCase{"lines_with_every_line_end",
                  {"\x1b[200~ON a []\rPRESS A\nRELEASE A\r\nDONE\x1b[201~"},
                  {"ON a []\rPRESS A\nRELEASE A\r\nDONE"},
                  {}},
        PasteCase{
            "keys_before_and_after_stay_keys", {"a\x1b[200~x\x1b[201~b"}, {"x"}, {key_a, key_b}},
        PasteCase{"escapes_and_utf8_inside_are_text",
                  {"\x1b[200~\x1b[A \xc3\xa9\t\x1b\x1b[201~"},
                  {"\x1b[A \xc3\xa9\t\x1b"},
                  {}},
        PasteCase{"the_closing_bracket_cut_between_reads",
                  {"\x1b[200~abc\x1b[2", "01~", "a"},
                  {"abc"},
                  {key_a}},
        PasteCase{"the_opening_bracket_cut_between_reads",
                  {"\x1b[20", "0~abc", "def\x1b[201~"},
                  {"abcdef"},
                  {}},
        PasteCase{"an_empty_paste", {"\x1b[200~\x1b[201~"}, {""}, {}},
        PasteCase{"a_closing_bracket_alone_is_dropped", {"\x1b[201~a"}, {}, {key_a}},
        PasteCase{"two_pastes", {"\x1b[200~1\x1b[201~\x1b[200~2\x1b[201~"}, {"1", "2"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, WithoutWholePastesAPasteIsTypedKeys) {
  KeyDecoder decoder;
  // By default both brackets are dropped like other unknown sequences, and the text between them
  // comes through as single keys.
  EXPECT_EQ(describe_all(decode(decoder, {"\x1b[200~ab\x1b[201~"})), describe_all({key_a, key_b}));
}

TEST(KeyDecoder, APasteWhoseBytesStopEndsAtThePasteTimeout) {
  KeyDecoder decoder;
  decoder.take_pastes_whole(true);
  // The read ends with the first two bytes of what could be the closing bracket, so the decoder
  // must wait without knowing whether they are text.
  EXPECT_TRUE(decoder.feed("\x1b[200~abc\x1b[", 1000ms).empty());
  EXPECT_TRUE(decoder.expire(1000ms + KeyDecoder::escape_timeout).empty())
      << "an Esc wait is no end of a paste";
  const auto events = decoder.expire(1000ms + KeyDecoder::paste_timeout);
  // The closing bracket never came, so its possible beginning is handed over as part of the text.
  EXPECT_EQ(pastes_of(events), std::vector<std::string>{"abc\x1b["});
  EXPECT_EQ(describe_all(keystrokes(decoder.feed("a", 3000ms))), describe_all({key_a}));
}

TEST(KeyDecoder, APastePastItsLimitIsCutJustPastIt) {
  KeyDecoder decoder;
  decoder.take_pastes_whole(true);
  // Of these longest_paste + 100 bytes the event keeps longest_paste + 1. The one extra byte lets
  // a receiver tell a paste that was cut from one that exactly fills the limit.
  const std::string big(KeyDecoder::longest_paste + 100, 'x');
  auto events = decoder.feed("\x1b[200~" + big, 1000ms);
  auto more = decoder.feed("\x1b[201~", 1001ms);
  events.insert(events.end(), more.begin(), more.end());
  const auto pastes = pastes_of(events);
  // The closing bracket comes in a later read than the excess, and must not produce a second paste
  // event.
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].size(), KeyDecoder::longest_paste + 1);
}

}  // namespace
