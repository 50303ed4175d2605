/*
 * Checks the scripted keyboard on a virtual clock, so no test really waits. Keys are scripted
 * first and then taken with the calls a program would make, and the clock or the remaining keys
 * are compared with the expected outcome. The fixture gives each test a fresh clock at 0, so times
 * can be stated exactly.
 */
#include "tests/support/scripted_keyboard.h"

#include <gtest/gtest.h>

#include "tests/support/keys.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ScriptedKeyboard;
using testing_support::VirtualClock;
namespace keys = testing_support::keys;

struct ScriptedKeyboardTest : testing::Test {
  VirtualClock clock;
  // Must be declared after the clock, whose reference it keeps.
  ScriptedKeyboard keyboard{clock};
};

TEST_F(ScriptedKeyboardTest, AKeyAfterAPauseIsNotSeenBeforeItsTime) {
  keyboard.type(keys::ch('a'));
  keyboard.pause(1s);
  keyboard.type(keys::ch('b'));

  EXPECT_EQ(keyboard.read(), keys::ch('a'));
  EXPECT_FALSE(keyboard.peek());
  EXPECT_FALSE(keyboard.wait_for_key(500ms));
  EXPECT_EQ(clock.monotonic(), 500ms);
  // The wait stops at the arrival of b, 1 s, not at its own end of 10.5 s.
  EXPECT_TRUE(keyboard.wait_for_key(10s));
  EXPECT_EQ(clock.monotonic(), 1s);
  EXPECT_EQ(keyboard.peek(), keys::ch('b'));
  EXPECT_EQ(keyboard.read(), keys::ch('b'));
}

TEST_F(ScriptedKeyboardTest, StuffReplacesWhatHasArrivedButNotWhatIsStillToCome) {
  keyboard.type(keys::ch('a'));
  keyboard.pause(1s);
  keyboard.type(keys::ch('z'));
  const platform::Keystroke stuffed[] = {keys::ch('R'), keys::enter()};
  keyboard.stuff(stuffed);

  EXPECT_EQ(keyboard.take_type_ahead(),
            (std::vector<platform::Keystroke>(std::begin(stuffed), std::end(stuffed))));
  // The read moves the clock to 1 s to get z, which had not arrived when stuff cleared the queue.
  EXPECT_EQ(keyboard.read(), keys::ch('z'));
}

TEST_F(ScriptedKeyboardTest, WaitingForAKeyThatNeverComesEndsTheRun) {
  EXPECT_THROW(keyboard.read(), testing_support::ScriptExhausted);
  EXPECT_THROW(
      {
        for (;;) keyboard.peek();
      },
      testing_support::ScriptExhausted);
  EXPECT_THROW(
      {
        for (;;) keyboard.wait_for_key(10ms);
      },
      testing_support::ScriptExhausted);
}

TEST_F(ScriptedKeyboardTest, TheLookBeforeEachReadComesBeforeTheKeyIsTaken) {
  keyboard.type({keys::ch('a'), keys::ch('b')});
  std::vector<std::size_t> keys_left_seen;
  keyboard.before_each_read([&] { keys_left_seen.push_back(keyboard.keys_left()); });

  keyboard.read();
  keyboard.read();
  EXPECT_THROW(keyboard.read(), testing_support::ScriptExhausted);

  // The last 0 is from the read that throws: the look runs before the empty queue is noticed.
  EXPECT_EQ(keys_left_seen, (std::vector<std::size_t>{2, 1, 0}));
}

}  // namespace
