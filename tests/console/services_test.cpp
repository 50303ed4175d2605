#include "console/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

namespace keys = testing_support::keys;
namespace bits = platform::shift_bits;
using platform::Keystroke;
using namespace std::chrono_literals;

class ServicesTest : public ::testing::Test {
 protected:
  testing_support::TestMachine tm;
  // A reference into tm, so tm has to be declared first.
  platform::Machine& m = tm.machine;
};

// --- shift state ---------------------------------------------------------------------------

struct ShiftCase {
  std::uint8_t state;
  bool shift, ctrl, alt, scroll, num, caps;
};

// ServicesTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second, ambiguous Test base.
class ShiftReaderTest : public ServicesTest, public ::testing::WithParamInterface<ShiftCase> {};

// The shift bits a state holds, by name.
std::string shift_bits_name(std::uint8_t state) {
  const std::pair<std::uint8_t, const char*> names[] = {{bits::right_shift, "right_shift"},
                                                        {bits::left_shift, "left_shift"},
                                                        {bits::ctrl, "ctrl"},
                                                        {bits::alt, "alt"},
                                                        {bits::scroll_lock, "scroll_lock"},
                                                        {bits::num_lock, "num_lock"},
                                                        {bits::caps_lock, "caps_lock"},
                                                        {bits::insert, "insert"}};
  std::string name;
  for (const auto& [bit, bit_name] : names)
    if ((state & bit) != 0) name += (name.empty() ? "" : "_") + std::string(bit_name);
  return name.empty() ? "no_bits" : name;
}

TEST_P(ShiftReaderTest, EachReaderLooksAtItsOwnBits) {
  const auto c = GetParam();
  tm.keyboard.hold(c.state);
  EXPECT_EQ(console::shift_down(m), c.shift);
  EXPECT_EQ(console::ctrl_down(m), c.ctrl);
  EXPECT_EQ(console::alt_down(m), c.alt);
  EXPECT_EQ(console::scroll_lock_on(m), c.scroll);
  EXPECT_EQ(console::num_lock_on(m), c.num);
  EXPECT_EQ(console::caps_lock_on(m), c.caps);
}

INSTANTIATE_TEST_SUITE_P(
    States, ShiftReaderTest,
    ::testing::Values(ShiftCase{0x00, false, false, false, false, false, false},
                      ShiftCase{bits::left_shift, true, false, false, false, false, false},
                      ShiftCase{bits::right_shift, true, false, false, false, false, false},
                      ShiftCase{bits::ctrl, false, true, false, false, false, false},
                      ShiftCase{bits::alt, false, false, true, false, false, false},
                      ShiftCase{bits::scroll_lock, false, false, false, true, false, false},
                      ShiftCase{bits::num_lock, false, false, false, false, true, false},
                      ShiftCase{bits::caps_lock, false, false, false, false, false, true},
                      ShiftCase{bits::insert, false, false, false, false, false, false},
                      ShiftCase{0x7F, true, true, true, true, true, true}),
    [](const auto& info) { return shift_bits_name(info.param.state); });

// Three bits are held so that a clear that wipes the whole state would show: Num Lock and Shift
// must outlive the first call, Shift the second.
TEST_F(ServicesTest, ClearingALockSwitchesOffThatLockOnly) {
  tm.keyboard.hold(bits::caps_lock | bits::num_lock | bits::left_shift);
  console::clear_caps_lock(m);
  EXPECT_FALSE(console::caps_lock_on(m));
  EXPECT_TRUE(console::num_lock_on(m));
  EXPECT_TRUE(console::shift_down(m));
  console::clear_num_lock(m);
  EXPECT_FALSE(console::num_lock_on(m));
  EXPECT_TRUE(console::shift_down(m));
}

// --- reading and peeking -------------------------------------------------------------------

TEST_F(ServicesTest, PeekWithNothingWaitingGivesZerosEvenWithShiftHeld) {
  // A peek that mixed in the live shift state would report this bit.
  tm.keyboard.hold(bits::left_shift);
  const auto peek = console::peek_key(m);
  EXPECT_EQ(peek.shift_flags, 0);
  EXPECT_EQ(peek.scan, 0);
  EXPECT_EQ(peek.ascii, 0);
}

// The peek shows the raw key with 0xE0 in ascii, while read_key turns the same key into the
// standard form with ascii 0. That the read still finds it proves that the peek took nothing out.
TEST_F(ServicesTest, PeekReportsTheStoredKeyWithItsShiftAndLeavesIt) {
  tm.keyboard.type(keys::up(bits::right_shift));
  const auto peek = console::peek_key(m);
  EXPECT_EQ(peek.ascii, 0xE0);
  EXPECT_EQ(peek.scan, 0x48);
  EXPECT_EQ(peek.shift_flags, bits::right_shift);
  EXPECT_EQ(console::read_key(m), (Keystroke{0, 0x48, bits::right_shift}));
}

// The pause puts 500 ms before the next typed key; until the clock has moved that far, the peek
// answers as for an empty buffer.
TEST_F(ServicesTest, PeekSeesAKeyOnlyOnceItHasArrived) {
  tm.keyboard.pause(500ms);
  tm.keyboard.type(keys::ch('a'));
  EXPECT_EQ(console::peek_key(m).ascii, 0);
  tm.clock.advance(500ms);
  EXPECT_EQ(console::peek_key(m).ascii, 'a');
}

// In the standard form a cursor key such as Home has ascii 0, and keypad Enter has the code pair
// of the main Enter, 0x0D with scan 0x1C. Characters and function keys come through unchanged, in
// the order typed.
TEST_F(ServicesTest, ReadKeyGivesTheStandardForm) {
  tm.keyboard.type({keys::home(), keys::keypad_enter(), keys::ch('x'), keys::f(10)});
  EXPECT_EQ(console::read_key(m), (Keystroke{0, 0x47, 0}));
  EXPECT_EQ(console::read_key(m), (Keystroke{0x0D, 0x1C, 0}));
  EXPECT_EQ(console::read_key(m), keys::ch('x'));
  EXPECT_EQ(console::read_key(m), keys::f(10));
}

// The ascii byte alone decides the length: non-zero gives that one character, zero gives a zero
// byte and the scan code. So 0xE0 counts as a character here, and {0, 0, 0} still yields two
// bytes.
TEST(KeyTextTest, AsciiKeysAreOneCharacterExtendedKeysTwo) {
  using namespace std::string_literals;
  EXPECT_EQ(console::key_text({'a', 0x1E, 0}), "a");
  EXPECT_EQ(console::key_text({0x0D, 0x1C, 0}), "\r");
  EXPECT_EQ(console::key_text({0xE0, 0x48, 0}), "\xE0");
  EXPECT_EQ(console::key_text({0, 0x3B, 0}), "\0\x3B"s);
  EXPECT_EQ(console::key_text({0, 0, 0}), "\0\0"s);
}

// --- flushing and stuffing -----------------------------------------------------------------

std::vector<Keystroke> plain(std::string_view text) {
  std::vector<Keystroke> out;
  for (char c : text) out.push_back({static_cast<std::uint8_t>(c), 0, 0});
  return out;
}

TEST_F(ServicesTest, FlushDiscardsWhatIsWaiting) {
  tm.keyboard.type(keys::text("abc"));
  console::flush_keyboard(m);
  EXPECT_TRUE(tm.keyboard.take_type_ahead().empty());
}

TEST_F(ServicesTest, StuffReplacesTheTypeAheadWithTheText) {
  tm.keyboard.type(keys::text("old"));
  console::stuff_keyboard(m, "R STDKEYS.DEF \r");
  EXPECT_EQ(tm.keyboard.take_type_ahead(), plain("R STDKEYS.DEF \r"));
}

TEST_F(ServicesTest, StuffKeepsEveryKeystrokeBeyondFifteen) {
  const std::string loader = "R MYKEYSET.DEF \r";  // 16 keystrokes
  const std::string longer = "R C:\\KEYS\\DEFS\\MYKEYSET.DEF \r";
  for (const auto& text : {loader, longer}) {
    console::stuff_keyboard(m, text);
    EXPECT_EQ(tm.keyboard.take_type_ahead(), plain(text)) << text;
  }
}

// An empty text does not even clear the buffer, unlike a text that merely holds no complete
// keystroke.
TEST_F(ServicesTest, StuffWithAnEmptyTextLeavesTheTypeAheadAlone) {
  tm.keyboard.type(keys::text("ab"));
  console::stuff_keyboard(m, "");
  EXPECT_EQ(tm.keyboard.take_type_ahead(), keys::text("ab"));
}

TEST_F(ServicesTest, StuffTurnsZeroAndAByteIntoOneExtendedKeystroke) {
  using namespace std::string_literals;
  // Five bytes become three keystrokes: 0 with 0x3B, then A alone, then 0 with 0. A needs its own
  // literal because it is a hex digit and would be read as part of the \x3B escape.
  console::stuff_keyboard(m, "\0\x3B"s + "A"s + "\0\0"s);
  EXPECT_EQ(tm.keyboard.take_type_ahead(),
            (std::vector<Keystroke>{{0, 0x3B, 0}, {'A', 0, 0}, {0, 0, 0}}));
}

TEST_F(ServicesTest, StuffIgnoresAZeroByteAtTheVeryEnd) {
  using namespace std::string_literals;
  // The last zero has no byte to pair with, so it is dropped and six keystrokes remain.
  console::stuff_keyboard(m, "Quil \r\0"s);
  EXPECT_EQ(tm.keyboard.take_type_ahead(), plain("Quil \r"));
  tm.keyboard.type(keys::text("xy"));
  console::stuff_keyboard(m, "\0"s);  // no keystroke at all: the buffer is emptied
  EXPECT_TRUE(tm.keyboard.take_type_ahead().empty());
}

// --- file names ----------------------------------------------------------------------------

TEST_F(ServicesTest, FileExistsFindsFilesButNotFoldersOrOverlongNames) {
  tm.disk.put("KEYS.SRC", "x");
  tm.disk.put("C:\\HIDDEN\\SECRET.SRC", "");
  tm.disk.add_folder("C:\\KEYDIR");
  const std::string long_folder = "C:\\" + std::string(56, 'D');
  // 3 + 56 + 8 = 67 characters: the file is on the disk, yet its name is too long to be found. The
  // next name has 60 + 4 = 64 and is still accepted.
  const std::string name67 = long_folder + "\\ABC.SRC";
  const std::string name64 = std::string(60, 'A') + ".SRC";
  tm.disk.put(name67, "");
  tm.disk.put(name64, "");

  EXPECT_TRUE(console::file_exists(m, "keys.src"));
  EXPECT_TRUE(console::file_exists(m, "C:\\HIDDEN\\SECRET.SRC"));
  EXPECT_TRUE(console::file_exists(m, "*.SRC"));
  EXPECT_TRUE(console::file_exists(m, "KEYS.S?C"));
  EXPECT_TRUE(console::file_exists(m, name64));
  EXPECT_FALSE(console::file_exists(m, name67));
  EXPECT_FALSE(console::file_exists(m, "KEYDIR"));
  EXPECT_FALSE(console::file_exists(m, "MISSING.SRC"));
  EXPECT_FALSE(console::file_exists(m, ""));
}

TEST(ValidFileNameTest, AcceptsWellFormedNames) {
  for (const char* name :
       {"C:\\KEYS\\MINE.SRC", "MINE", "MINE.", "a:x", "\\KEYS\\X.SRC", "KEYS\\SUB\\A.B",
        "A-B_C.$$$", "\x80\xFF.SRC", "VERYLONGNAME.LONGEXT", "x:a.b", "A:\\X", "$(rm).SRC",
        "a&b.src", "'q'", ".\\X.SRC", "..\\X\\KEYS.SRC", "C:..\\X", "\\A\\..\\.\\B.C", ".\\..\\X"})
    EXPECT_TRUE(console::valid_file_name(name)) << name;
}

TEST(ValidFileNameTest, RejectsMalformedNames) {
  for (const char* name :
       {"",       ".SRC", "MINE..SRC", "A.B.C",  "A.B\\C", "C:",      "C:\\",    "\\\\X",
        "1:X",    ":X",   "AB:X",      "C:.X",   "C:\\.X", "X\\.Y",   "MY FILE", "MY*.SRC",
        "A?.SRC", "A|B",  "A<B",       "A>B",    "A+B",    "A=B",     "A;B",     "A,B",
        "A\"B",   "A/B",  "A[1]",      "A]",     "TAB\tX", "KEYS\\",  "\x01",    ".",
        "..",     ".\\",  "X\\..",     "...\\X", ".X\\Y",  "..\\\\X", "..\\.SRC"})
    EXPECT_FALSE(console::valid_file_name(name)) << name;
}

// --- drive probe ---------------------------------------------------------------------------

// Forwards to a memory disk and records which names were created and removed.
class WatchedDisk : public testing_support::MemoryDisk {
 public:
  platform::DiskStatus create_new(std::string_view name) override {
    const auto status = MemoryDisk::create_new(name);
    if (status == platform::DiskStatus::ok) created.push_back(normalise(name));
    return status;
  }
  platform::DiskStatus remove(std::string_view name) override {
    // Logged before the call and whatever its outcome, so an empty list proves that no removal was
    // even tried; creations are logged when they succeed.
    removed.push_back(normalise(name));
    return MemoryDisk::remove(name);
  }
  std::vector<std::string> created, removed;
};

class DriveReadyTest : public ::testing::Test {
 protected:
  testing_support::TestMachine tm;
  WatchedDisk disk;
  // Shares the devices of tm except for the disk, so files must be set up in disk, not tm.disk. It
  // stands last because its initialiser uses both members above.
  platform::Machine m{tm.video, tm.keyboard, tm.clock, disk, tm.printer, tm.shell};
};

TEST_F(DriveReadyTest, CurrentDriveIsReadyAndTheProbeIsGoneAfterwards) {
  EXPECT_TRUE(console::drive_ready(m, ""));
  EXPECT_EQ(disk.created, (std::vector<std::string>{"C:\\LIKE-WOW.MAN"}));
  EXPECT_EQ(disk.removed, disk.created);
  EXPECT_FALSE(disk.has("LIKE-WOW.MAN"));
}

// The first character picks the drive, in either case and with or without a colon. The rest of the
// path is ignored, so the probe lands in the root of D.
TEST_F(DriveReadyTest, ProbesTheDriveOfTheFirstCharacter) {
  disk.set_drive_ready('D', true);
  EXPECT_TRUE(console::drive_ready(m, "d:\\KEYS\\X.SRC"));
  EXPECT_EQ(disk.created, (std::vector<std::string>{"D:\\LIKE-WOW.MAN"}));
  EXPECT_FALSE(console::drive_ready(m, "A"));
}

// With the usual name taken, the probe has to use another one, and remove that one instead of the
// file already there.
TEST_F(DriveReadyTest, AnExistingProbeFileSurvivesWithItsContents) {
  disk.put("LIKE-WOW.MAN", "precious\r\n");
  EXPECT_TRUE(console::drive_ready(m, ""));
  EXPECT_EQ(disk.contents("LIKE-WOW.MAN"), "precious\r\n");
  ASSERT_EQ(disk.created.size(), 1u);
  EXPECT_NE(disk.created[0], "C:\\LIKE-WOW.MAN");
  EXPECT_EQ(disk.removed, disk.created);
  EXPECT_FALSE(disk.has(disk.created[0]));
}

TEST_F(DriveReadyTest, FailsWithoutTouchingAnythingWhenEveryProbeNameIsTaken) {
  // Occupy the usual name and every alternative the probe could pick.
  disk.put("LIKE-WOW.MAN", "0");
  // Digits replace the tail of the eight-character name: 7 gives LIKE-WO7.MAN, 42 gives
  // LIKE-W42.MAN and 999 gives LIKE-999.MAN.
  for (int i = 1; i <= 999; ++i) {
    const auto digits = std::to_string(i);
    disk.put(std::string("LIKE-WOW").substr(0, 8 - digits.size()) + digits + ".MAN", digits);
  }
  EXPECT_FALSE(console::drive_ready(m, ""));
  EXPECT_TRUE(disk.removed.empty());
  EXPECT_EQ(disk.contents("LIKE-WOW.MAN"), "0");
  EXPECT_EQ(disk.contents("LIKE-WO7.MAN"), "7");
}

TEST_F(DriveReadyTest, ReadOnlyFullOrNotReadyDrivesAreNotReady) {
  disk.put("LIKE-WOW.MAN", "keep");
  disk.set_read_only(true);
  EXPECT_FALSE(console::drive_ready(m, ""));
  disk.set_read_only(false);
  disk.set_full(true);
  EXPECT_FALSE(console::drive_ready(m, "C"));
  disk.set_full(false);
  EXPECT_FALSE(console::drive_ready(m, "B:"));
  // A probe that could not be created must not be removed, or the file of that name would be lost.
  EXPECT_TRUE(disk.removed.empty());
  EXPECT_EQ(disk.contents("LIKE-WOW.MAN"), "keep");
}

// Reading needs no probe file: a drive that cannot be written can still be read.
TEST_F(DriveReadyTest, ReadableDrivesAreTheReadyOnesWhetherOrNotTheyCanBeWritten) {
  disk.set_read_only(true);
  EXPECT_TRUE(console::drive_readable(m, ""));
  EXPECT_FALSE(console::drive_ready(m, ""));
  disk.set_read_only(false);
  disk.set_full(true);
  EXPECT_TRUE(console::drive_readable(m, "C"));
  disk.set_drive_ready('D', true);
  EXPECT_TRUE(console::drive_readable(m, "d:\\KEYS\\X.SRC"));
  EXPECT_FALSE(console::drive_readable(m, "B:"));
  EXPECT_TRUE(disk.created.empty());
}

// --- waiting -------------------------------------------------------------------------------

TEST_F(ServicesTest, WaitTicksReturnsAtOnceForZeroOrLess) {
  for (int ticks : {0, -1, -1000}) console::wait_ticks(m, ticks);
  EXPECT_EQ(tm.clock.monotonic(), 0ns);
  // Counted as well, since a sleep of zero length would leave the time unchanged.
  EXPECT_EQ(tm.clock.sleeps(), 0);
}

// Starting inside tick 0, a wait of 3 must leave the count at 3 and a further wait of 1 at 4; the
// 20 ms already gone do not add a tick.
TEST_F(ServicesTest, WaitTicksEndsAtTheNthTickBoundary) {
  tm.clock.advance(20ms);  // part of the first tick has passed
  console::wait_ticks(m, 3);
  EXPECT_EQ(platform::tick_count(tm.clock), 3u);
  console::wait_ticks(m, 1);
  EXPECT_EQ(platform::tick_count(tm.clock), 4u);
}

}  // namespace
