/*
 * Runs the keyboard against scripted input on a virtual clock, so timeouts and pacing are checked
 * exactly and without real waiting. A test puts arrivals into a ScriptedPort and calls the
 * TerminalKeyboard, which calls back into the port to present the screen, wait for input and ask
 * the time. A wait moves the clock to the next arrival or the deadline and records how it was
 * called; the test then compares keys, times and frames. The last tests check how colours, adapter
 * and usability of the terminal follow from environment variables, with a lookup function in place
 * of the real environment.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/terminal_environment.h"

namespace {

using namespace std::chrono_literals;
using platform::Keystroke;
using terminal::InputPort;
using terminal::TerminalKeyboard;

// Input that arrives at given times on a virtual clock, or an endless flood of it; records
// how it was waited for and when the screen was presented.
class ScriptedPort : public InputPort {
 public:
  // Entries are searched in the order they were added and not sorted by time, so a test has to add
  // them in the order they are due.
  void arrive(std::chrono::nanoseconds at, std::string bytes) {
    Arrival a;
    a.bytes = std::move(bytes);
    script_.push_back({at, a});
  }
  void signal(std::chrono::nanoseconds at, int s) {
    Arrival a;
    a.signal = s;
    script_.push_back({at, a});
  }
  void close(std::chrono::nanoseconds at) {
    Arrival a;
    a.closed = true;
    script_.push_back({at, a});
  }
  // The terminal is resized to a size that fits the screen or not.
  void resize(std::chrono::nanoseconds at, bool fits) {
    // The new size counts only once the keyboard takes this entry; until then screen_fits() gives
    // the old answer.
    Arrival a;
    a.redraw = true;
    script_.push_back({at, a, fits});
  }
  // A writer that types the pattern over and over and never stops: every read of the
  // terminal finds read_size more bytes of it.
  void flood(std::string pattern) { flood_ = std::move(pattern); }
  static constexpr std::size_t read_size = 4096;

  void present() override { presented_at.push_back(now_); }
  // Plays one wait. An entry already due comes back at once, then flood input, both without moving
  // the clock. Otherwise the clock jumps to the next entry if it falls within the deadline, or
  // else to the deadline, and an empty Arrival reports the timeout. The deadline is a point on the
  // virtual clock, not a duration.
  Arrival wait(std::optional<std::chrono::nanoseconds> deadline, Listen listen) override {
    // A deadline that is not in the future is a mere look and is left out. A wait that could block
    // is recorded even if something is already due.
    if (!deadline || *deadline > now_) blocking_waits.push_back(deadline);
    waits.push_back(listen);
    const bool reads = listen == Listen::input_and_signals;
    // With signals_only, entries with bytes or a closed terminal are passed over and stay in the
    // script, while signals and resizes still get through.
    const auto next = std::find_if(script_.begin(), script_.end(), [&](const Scripted& s) {
      return reads || (s.arrival.bytes.empty() && !s.arrival.closed);
    });
    // Due entries go before the flood; otherwise an endless flood would hide a scripted signal or
    // resize for good.
    if (next != script_.end() && next->at <= now_) return take(next);
    if (reads && !flood_.empty()) return flood_chunk();
    // Nothing could ever end this wait, so the test fails here instead of hanging.
    if (next == script_.end() && !deadline) throw std::runtime_error("waiting for ever");
    if (next != script_.end() && (!deadline || next->at <= *deadline)) {
      now_ = next->at;
      return take(next);
    }
    // The deadline is set here, since a wait without one has thrown or returned above. max() keeps
    // the clock from running backwards when the deadline has already passed.
    now_ = std::max(now_, *deadline);
    return {};
  }
  std::chrono::nanoseconds now() override { return now_; }
  bool screen_fits() override { return fits_; }
  // Stands for time the program spends between calls. Entries that fall due meanwhile stay in the
  // script until the next wait.
  void advance(std::chrono::nanoseconds by) { now_ += by; }

  std::vector<std::chrono::nanoseconds> presented_at;
  // An empty optional stands for a wait without a time limit.
  std::vector<std::optional<std::chrono::nanoseconds>> blocking_waits;
  std::vector<Listen> waits;
  std::size_t flooded_bytes = 0;

 private:
  struct Scripted {
    std::chrono::nanoseconds at;
    Arrival arrival;
    bool fits = true;  // after a resize
  };
  // The entry is copied before erase() makes the iterator invalid. The size changes on a redraw
  // only, because other entries carry the default fits = true and would end a too-small state by
  // accident.
  Arrival take(std::deque<Scripted>::iterator at) {
    auto a = at->arrival;
    if (a.redraw) fits_ = at->fits;
    script_.erase(at);
    return a;
  }
  // Goes on in the pattern where the last read stopped. 4096 bytes of a 26-letter pattern are 157
  // rounds and 14 letters, so the next read starts at offset 14.
  Arrival flood_chunk() {
    // Far more than any bounded type-ahead: the reader does not stop.
    if (flooded_bytes > 100 * TerminalKeyboard::type_ahead_limit)
      throw std::runtime_error("the terminal is read far ahead of the program");
    Arrival a;
    while (a.bytes.size() < read_size) {
      const auto offset = flooded_bytes % flood_.size();
      const auto part = std::min(flood_.size() - offset, read_size - a.bytes.size());
      a.bytes += flood_.substr(offset, part);
      flooded_bytes += part;
    }
    return a;
  }
  std::deque<Scripted> script_;
  std::string flood_;
  std::chrono::nanoseconds now_{0};
  bool fits_ = true;
};

// The port is declared first because the keyboard is constructed with it. GoogleTest builds a new
// fixture for each test, so clock, script and records start afresh.
struct TerminalKeyboardTest : testing::Test {
  ScriptedPort port;
  TerminalKeyboard keyboard{port};
};

TEST_F(TerminalKeyboardTest, ReadPresentsThenBlocksWithoutATimeLimit) {
  port.arrive(5s, "ab");
  EXPECT_EQ(keyboard.read(), (Keystroke{'a', 0x1E, 0}));
  EXPECT_EQ(port.presented_at.size(), 1u);
  ASSERT_EQ(port.blocking_waits.size(), 1u);
  EXPECT_FALSE(port.blocking_waits[0]);  // poll with no timeout: nothing spins
  EXPECT_EQ(keyboard.read(), (Keystroke{'b', 0x30, 0}));
  EXPECT_EQ(port.blocking_waits.size(), 1u);  // the second key was already there
}

TEST_F(TerminalKeyboardTest, TimedWaitBlocksUntilAKeyOrTheLimitAndLeavesTheKey) {
  port.arrive(2s, "x");
  EXPECT_FALSE(keyboard.wait_for_key(1s));
  EXPECT_EQ(port.now(), 1s);
  ASSERT_EQ(port.blocking_waits.size(), 1u);
  EXPECT_EQ(port.blocking_waits[0], 1s);  // one poll with the limit as its timeout

  // The time-out at 1s has taken nothing; the x, due at 2s, ends this wait early and is still
  // there for read().
  EXPECT_TRUE(keyboard.wait_for_key(5s));
  EXPECT_EQ(port.now(), 2s);
  EXPECT_EQ(keyboard.read(), (Keystroke{'x', 0x2D, 0}));
}

// Esc may be the start of a longer sequence, so the wait has to stop at the shorter Esc timeout to
// decide it, and must not run on to its own limit of 1s.
TEST_F(TerminalKeyboardTest, TimedWaitDecidesALoneEscAndEndsOnASignal) {
  port.arrive(0s, "\x1b");
  EXPECT_TRUE(keyboard.wait_for_key(1s));
  EXPECT_EQ(port.now(), terminal::KeyDecoder::escape_timeout);
  EXPECT_EQ(keyboard.read(), (Keystroke{0x1B, 0x01, 0}));

  port.signal(3s, SIGTERM);
  EXPECT_THROW(keyboard.wait_for_key(10s), platform::Interrupted);
}

TEST_F(TerminalKeyboardTest, LoneEscWaitsOnlyForItsTimeout) {
  port.arrive(1s, "\x1b");
  EXPECT_EQ(keyboard.read(), (Keystroke{0x1B, 0x01, 0}));
  ASSERT_EQ(port.blocking_waits.size(), 2u);
  // The first wait, for the Esc itself, had no limit; this second one ends a fixed time after the
  // Esc came in at 1s.
  EXPECT_EQ(port.blocking_waits[1], 1s + terminal::KeyDecoder::escape_timeout);
}

TEST_F(TerminalKeyboardTest, SignalWhileWaitingInterruptsTheRead) {
  port.signal(2s, SIGTERM);
  try {
    keyboard.read();
    FAIL() << "no exception";
  } catch (const platform::Interrupted& e) {
    EXPECT_EQ(e.signal, SIGTERM);
  }
}

TEST_F(TerminalKeyboardTest, SignalWhileNotWaitingIsNoticedAtTheNextRead) {
  port.arrive(0s, "x");
  port.signal(0s, SIGHUP);
  EXPECT_EQ(keyboard.shift_state(), 0);  // takes the input in, does not throw
  EXPECT_THROW(keyboard.read(), platform::Interrupted);
  EXPECT_EQ(keyboard.read(), (Keystroke{'x', 0x2D, 0}));  // the typed key is still there
}

// The port reports the closing once, yet the later peek() throws as well: the keyboard has to
// remember it. take_type_ahead() gives an empty list instead of throwing.
TEST_F(TerminalKeyboardTest, TerminalGoneEndsEveryRead) {
  port.close(1s);
  EXPECT_THROW(keyboard.read(), platform::Interrupted);
  EXPECT_THROW(keyboard.peek(), platform::Interrupted);
  EXPECT_TRUE(keyboard.take_type_ahead().empty());
}

TEST_F(TerminalKeyboardTest, PeekLeavesTheKeyAndGivesItsShiftState) {
  EXPECT_FALSE(keyboard.peek());
  EXPECT_EQ(port.presented_at.size(), 1u);
  // The first peek has just presented, so a full interval must pass before the next one presents
  // again.
  port.advance(TerminalKeyboard::frame_interval);
  port.arrive(port.now(), "A");
  const auto peeked = keyboard.peek();
  ASSERT_TRUE(peeked);
  // A plain byte carries no shift state; the left Shift is derived from the capital letter.
  EXPECT_EQ(*peeked, (Keystroke{'A', 0x1E, platform::shift_bits::left_shift}));
  EXPECT_EQ(keyboard.shift_state(), platform::shift_bits::left_shift);
  EXPECT_EQ(keyboard.read(), *peeked);
  EXPECT_GE(port.presented_at.size(), 2u);
}

TEST_F(TerminalKeyboardTest, KittyShiftEventsChangeTheShiftStateInOrder) {
  keyboard.use_kitty_protocol(true);
  // Left Shift pressed, a with Shift, left Shift released, all in one arrival. The key must still
  // report the Shift that was down when it was typed, although the release has already been
  // received.
  port.arrive(0s, "\x1b[57441;2u\x1b[97:65;2;65u\x1b[57441;1:3u");
  EXPECT_EQ(keyboard.read().shift, platform::shift_bits::left_shift);
  EXPECT_EQ(keyboard.shift_state(), 0);  // the release came after the key
  port.arrive(0s, "\x1b[57447;2u");
  EXPECT_EQ(keyboard.shift_state(), platform::shift_bits::right_shift);
}

// The word "old" is already due when stuff() is called and must vanish, while the z that arrives
// afterwards is added behind the two stuffed keys: 2 + 1 = 3.
TEST_F(TerminalKeyboardTest, StuffReplacesAndTypeAheadTakesEverything) {
  port.arrive(0s, "old");
  const Keystroke f1{0, 0x3B, 0};
  const std::vector<Keystroke> stuffed = {{'R', 0, 0}, f1};
  keyboard.stuff(stuffed);
  port.arrive(0s, "z");
  const auto type_ahead = keyboard.take_type_ahead();
  ASSERT_EQ(type_ahead.size(), 3u);
  EXPECT_EQ(type_ahead[0], stuffed[0]);
  EXPECT_EQ(type_ahead[1], f1);
  EXPECT_EQ(type_ahead[2].ascii, 'z');
  EXPECT_FALSE(keyboard.peek());
}

TEST_F(TerminalKeyboardTest, APasteTakenWholeIsOneKeyWithItsTextAndNoKeyForTheTypeAhead) {
  keyboard.take_pastes_whole(true);
  // ESC[200~ and ESC[201~ enclose a paste. The first paste is read in its place between a and b;
  // the second is left unread to see what the type-ahead makes of it.
  port.arrive(0s, "a\x1b[200~x\ry\x1b[201~b\x1b[200~gone\x1b[201~");
  EXPECT_EQ(keyboard.read().ascii, 'a');
  EXPECT_EQ(keyboard.read(), platform::paste_keystroke);
  EXPECT_EQ(keyboard.take_paste(), std::optional<std::string>("x\ry"));
  EXPECT_EQ(keyboard.take_paste(), std::nullopt) << "taken once";
  EXPECT_EQ(keyboard.read().ascii, 'b');
  const auto type_ahead = keyboard.take_type_ahead();
  EXPECT_TRUE(type_ahead.empty()) << "the second paste is no key for the command interpreter";
}

// Without take_pastes_whole() the pasted text comes as single keys, and the two markers around it
// produce none.
TEST_F(TerminalKeyboardTest, APasteNotTakenWholeIsItsTypedKeys) {
  port.arrive(0s, "\x1b[200~x\r\x1b[201~");
  EXPECT_EQ(keyboard.read().ascii, 'x');
  EXPECT_EQ(keyboard.read().ascii, '\r');
  EXPECT_FALSE(keyboard.peek());
}

// Fifteen keys is what the keyboard buffer of a PC holds; here nothing may be dropped at that
// size.
TEST_F(TerminalKeyboardTest, TypeAheadKeepsMoreThanFifteenKeys) {
  port.arrive(0s, std::string(40, 'k'));
  EXPECT_EQ(keyboard.take_type_ahead().size(), 40u);
}

TEST_F(TerminalKeyboardTest, ClearCapsLockReadsOffAndLettersComeInLowerCase) {
  keyboard.use_kitty_protocol(true);
  // The protocol sends modifiers as 1 plus their bits: 65 is 1 + 64, and 64 is Caps Lock.
  port.arrive(0s, "\x1b[97;65;65u\x1b[98;65;66u");
  EXPECT_EQ(keyboard.read().ascii, 'A');
  EXPECT_TRUE(keyboard.shift_state() & platform::shift_bits::caps_lock);
  keyboard.clear_locks(platform::shift_bits::caps_lock);
  EXPECT_FALSE(keyboard.shift_state() & platform::shift_bits::caps_lock);
  // A key typed before the call keeps its letter, but the lock reads off with it too.
  EXPECT_EQ(keyboard.peek(), (Keystroke{'B', 0x30, 0}));
  EXPECT_FALSE(keyboard.shift_state() & platform::shift_bits::caps_lock);
  EXPECT_EQ(keyboard.read(), (Keystroke{'B', 0x30, 0}));
  // The terminal still reports Caps Lock as on and sends the text A. After clear_locks() the
  // keyboard has to turn that back into a small a.
  port.arrive(0s, "\x1b[97;65;65u");
  EXPECT_EQ(keyboard.read(), (Keystroke{'a', 0x1E, 0}));
}

// The device attributes, which end in c, close the query: a kitty answer has to come before them.
// The q between the two answers belongs to the user and must survive.
TEST_F(TerminalKeyboardTest, KittyAnswerBeforeDeviceAttributesMeansSupport) {
  port.arrive(10ms, "\x1b[?0u");
  port.arrive(12ms, "q\x1b[?62c");
  EXPECT_TRUE(keyboard.await_answers(500ms).kitty);
  EXPECT_EQ(keyboard.read().ascii, 'q');  // typed during the query: kept
}

TEST_F(TerminalKeyboardTest, NoKittyAnswerOrNoAnswerAtAll) {
  port.arrive(10ms, "\x1b[?62;22c");
  const auto answers = keyboard.await_answers(500ms);
  EXPECT_FALSE(answers.kitty);
  EXPECT_FALSE(answers.synchronized_output);
  // A second keyboard on the same port gets no answer at all and waits its full time: it starts at
  // 10ms, when the attributes ended the first query, and 10 + 500 gives the 510ms below.
  TerminalKeyboard silent_terminal{port};
  const auto silence = silent_terminal.await_answers(500ms);
  EXPECT_FALSE(silence.kitty);
  EXPECT_FALSE(silence.synchronized_output);
  EXPECT_EQ(port.now(), 510ms);
}

TEST_F(TerminalKeyboardTest, SynchronizedOutputOnlyWhereTheTerminalReportsTheMode) {
  struct Case {
    const char* answer;  // before the device attributes
    bool synchronized_output;
  };
  const Case cases[] = {
      {"\x1b[?2026;2$y", true},   // known, reset
      {"\x1b[?2026;1$y", true},   // known, set
      {"\x1b[?2026;0$y", false},  // not recognized
      {"\x1b[?2026;4$y", false},  // permanently reset
      {"\x1b[?2027;2$y", false},  // another mode
      {"", false},                // no answer but the device attributes
  };
  for (const auto& c : cases) {
    ScriptedPort terminal;
    TerminalKeyboard keys{terminal};
    // The z comes in the same arrival as the answers, so it also shows that bytes behind the
    // device attributes are not swallowed.
    terminal.arrive(5ms, std::string(c.answer) + "\x1b[?62;22cz");
    EXPECT_EQ(keys.await_answers(500ms).synchronized_output, c.synchronized_output) << c.answer;
    EXPECT_EQ(keys.read().ascii, 'z') << c.answer;  // the report is no key
  }
}

TEST_F(TerminalKeyboardTest, AKeyTypedSoonAfterAFrameIsShownAtOnce) {
  port.arrive(5ms, "a");
  port.arrive(12ms, "b");
  EXPECT_EQ(keyboard.read().ascii, 'a');
  EXPECT_EQ(keyboard.read().ascii, 'b');
  port.arrive(20ms, "cd");  // two keys at once: paced as a flood is
  EXPECT_EQ(keyboard.read().ascii, 'c');
  EXPECT_EQ(keyboard.read().ascii, 'd');
  port.arrive(1s, "e");
  EXPECT_EQ(keyboard.read().ascii, 'e');
  // The first frame comes before any key. The lone a and b are each followed by a frame at once,
  // at 5 and 12 ms. After c and d, which came together, the next frame is held back to 37 ms, 25
  // ms after the previous one.
  const std::vector<std::chrono::nanoseconds> frames = {0ms, 5ms, 12ms, 37ms};
  EXPECT_EQ(port.presented_at, frames);
}

TEST_F(TerminalKeyboardTest, AfterALoneKeyTheNextReadPresentsAndWaitsWithoutLookingFirst) {
  port.arrive(5ms, "a");
  port.arrive(1s, "b");
  EXPECT_EQ(keyboard.read().ascii, 'a');
  const auto waits_before = port.waits.size();
  port.advance(1ms);  // the program's work on the key
  EXPECT_EQ(keyboard.read().ascii, 'b');
  // waits records mere looks too, so a count of 1 shows that nothing was polled before the
  // blocking wait.
  EXPECT_EQ(port.waits.size() - waits_before, 1u) << "one wait, the one that blocks";
  const std::vector<std::chrono::nanoseconds> frames = {0ms, 6ms};
  EXPECT_EQ(port.presented_at, frames);
}

// After a lone key the next read goes straight to its blocking wait. A signal taken in between
// must be checked before that, or the read would wait although the signal is already known.
TEST_F(TerminalKeyboardTest, ASignalTakenInAfterALoneKeyEndsTheNextReadInsteadOfAWait) {
  port.arrive(5ms, "a");
  port.signal(6ms, SIGTERM);
  EXPECT_EQ(keyboard.read().ascii, 'a');
  port.advance(2ms);
  keyboard.shift_state();  // takes the signal in; only a read or a peek acts on it
  EXPECT_THROW(keyboard.read(), platform::Interrupted);
}

const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";

TEST_F(TerminalKeyboardTest, AFloodIsReadNoFurtherAheadThanTheTypeAheadHoldsAndNoKeyIsLost) {
  port.flood(alphabet);
  // A read may start while the queue has room for just one more key and then bring in 4096 bytes,
  // so the limit can be passed by one read at most.
  const std::size_t bound = TerminalKeyboard::type_ahead_limit + ScriptedPort::read_size;
  for (std::size_t delivered = 0; delivered < 5 * TerminalKeyboard::type_ahead_limit;) {
    const auto key = keyboard.read();
    // Key n must be letter n % 26, so a lost, doubled or swapped key shows up at once.
    ASSERT_EQ(key.ascii, 'a' + delivered % 26) << "key " << delivered;
    ++delivered;
    ASSERT_LE(port.flooded_bytes, delivered + bound) << "key " << delivered;
  }
  EXPECT_NE(std::find(port.waits.begin(), port.waits.end(), InputPort::Listen::signals_only),
            port.waits.end())
      << "while full, only the signals";
}

TEST_F(TerminalKeyboardTest, ASequenceSplitBetweenReadsOfAFloodStaysOneKey) {
  // 4096 is 819 * 5 + 1, so the first read ends right after an Esc whose remaining four bytes come
  // with the next read.
  port.flood("\x1b[21~");  // F10; reads of 4096 bytes end within it
  for (std::size_t i = 0; i < 3 * TerminalKeyboard::type_ahead_limit; ++i) {
    ASSERT_EQ(keyboard.read(), (Keystroke{0, 0x44, 0})) << "key " << i;
    port.advance(1ms);  // longer than the Esc timeout between two reads while the queue is full
  }
}

// The signal is not yet due at the first read. At the second, b is already queued, but the signal
// goes first and leaves b in the queue.
TEST_F(TerminalKeyboardTest, ASignalIsActedOnAtTheNextReadWhateverIsQueued) {
  port.flood(alphabet);
  port.signal(1ms, SIGTERM);
  EXPECT_EQ(keyboard.read().ascii, 'a');
  port.advance(1ms);
  EXPECT_THROW(keyboard.read(), platform::Interrupted);
  EXPECT_EQ(keyboard.read().ascii, 'b');  // the keys typed are still there
}

TEST_F(TerminalKeyboardTest, WhileKeysWaitTheScreenIsPresentedOncePerFrameNotPerKey) {
  port.flood(alphabet);
  constexpr auto per_key = 1ms;  // the program's time for each key
  constexpr int keys = 1000;
  // The flood does not move the clock, so time passes only through advance(): 1000 keys make one
  // second. The lower bound below shows that the screen keeps being updated, the gap check that it
  // is not updated per key.
  for (int i = 0; i < keys; ++i) {
    keyboard.read();
    port.advance(per_key);
  }
  const auto& shown = port.presented_at;
  EXPECT_GE(shown.size(), keys * per_key / TerminalKeyboard::frame_interval - 1);
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_GE(shown[i] - shown[i - 1], TerminalKeyboard::frame_interval) << "frame " << i;
}

TEST_F(TerminalKeyboardTest, ABurstOfResizesIsPresentedOnce) {
  // The resizes are 1 us apart and lie between 10 ms and just under 11 ms.
  for (int i = 0; i < 1000; ++i) port.resize(10ms + i * 1us, true);
  port.arrive(1s, "k");
  EXPECT_EQ(keyboard.read().ascii, 'k');
  const auto during_burst = std::count_if(port.presented_at.begin(), port.presented_at.end(),
                                          [](auto at) { return at >= 10ms && at < 1s; });
  EXPECT_EQ(during_burst, 1);
  ASSERT_FALSE(port.presented_at.empty());
  EXPECT_EQ(port.presented_at.front(), 0s);  // before the burst, when the read began to wait
}

// The z arrives at 1s and is held back: neither the timed wait nor peek() may report a key the
// user typed without seeing the screen. It is delivered when the terminal fits again at 3s.
TEST_F(TerminalKeyboardTest, KeysWaitWhileTheTerminalIsTooSmallToShowTheScreen) {
  port.resize(0s, false);
  port.arrive(1s, "z");
  EXPECT_FALSE(keyboard.wait_for_key(2s));
  EXPECT_FALSE(keyboard.peek());
  port.resize(3s, true);
  EXPECT_EQ(keyboard.read().ascii, 'z');
  EXPECT_EQ(port.now(), 3s);
}

// Ctrl-C is the way out of a terminal too small to show anything: the read ends as an
// interruption that keeps unsaved work; typed while the screen shows, it is a key like any other.
TEST_F(TerminalKeyboardTest, CtrlCWhileTheTerminalIsTooSmallLeaves) {
  port.arrive(0s, "\x03");
  EXPECT_EQ(keyboard.read(), (Keystroke{0x03, 0x2E, platform::shift_bits::ctrl}));
  port.resize(1s, false);
  port.arrive(2s, "z\x1b[17~\x03");  // a letter and F6 wait; Ctrl-C does not
  try {
    keyboard.read();
    FAIL() << "Ctrl-C did not end the read";
  } catch (const platform::Interrupted& e) {
    EXPECT_EQ(e.signal, SIGINT);
    EXPECT_EQ(e.cause, platform::Interrupted::Cause::left_unseen);
  }
  EXPECT_EQ(port.now(), 2s);
  // The keys typed before Ctrl-C stay in the queue, but Ctrl-C itself is used up by the
  // interruption.
  const auto waiting = keyboard.take_type_ahead();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].ascii, 'z');
  EXPECT_EQ(waiting[1].scan, 0x40);
}

TEST_F(TerminalKeyboardTest, AFloodWhileTheTerminalIsTooSmallFillsTheTypeAheadAndWaits) {
  port.resize(0s, false);
  port.flood(alphabet);
  port.resize(5s, true);
  EXPECT_EQ(keyboard.read().ascii, 'a');
  // The flood takes no time, so the clock can reach 5s only by a wait that ignores input. The
  // resize gets through because it is neither bytes nor a closing.
  EXPECT_EQ(port.now(), 5s);  // one wait for the resize, without reading on
  EXPECT_LE(port.flooded_bytes, TerminalKeyboard::type_ahead_limit + ScriptedPort::read_size);
}

TEST_F(TerminalKeyboardTest, ModifiersAreExactOnlyWithTheKittyProtocol) {
  EXPECT_FALSE(keyboard.exact_modifiers());
  keyboard.use_kitty_protocol(true);
  EXPECT_TRUE(keyboard.exact_modifiers());
}

// One environment and the traits expected of it; nullptr stands for a variable that is not set.
struct TraitsCase {
  const char* term;
  const char* colorterm;
  const char* no_color;
  bool colours;
  bool true_colour;
};

TEST(TerminalEnvironment, ColoursFromTermColortermAndNoColor) {
  // The two traits are independent: with NO_COLOR set to 1 colours go off, yet true_colour still
  // follows COLORTERM.
  const TraitsCase cases[] = {
      {"xterm-256color", nullptr, nullptr, true, false},
      {"xterm-256color", "truecolor", nullptr, true, true},
      {"tmux-256color", "24bit", nullptr, true, true},
      {"xterm-256color", "yes", nullptr, true, false},
      {"xterm-256color", "truecolor", "1", false, true},
      {"xterm-256color", nullptr, "", true, false},  // an empty NO_COLOR does not count
      {"vt100", nullptr, nullptr, false, false},
      {"xterm-mono", nullptr, nullptr, false, false},
      {"dumb", nullptr, nullptr, false, false},
      {nullptr, nullptr, nullptr, false, false},
  };
  for (const auto& c : cases) {
    const auto traits = terminal::traits_from_environment([&c](const char* name) {
      const std::string_view variable = name;
      return variable == "TERM"        ? c.term
             : variable == "COLORTERM" ? c.colorterm
             : variable == "NO_COLOR"  ? c.no_color
                                       : nullptr;
    });
    EXPECT_EQ(traits.colours, c.colours) << (c.term ? c.term : "(unset)");
    EXPECT_EQ(traits.true_colour, c.true_colour) << (c.term ? c.term : "(unset)");
  }
}

TEST(TerminalEnvironment, ATerminalThatCannotAddressTheCursorIsRefused) {
  struct Case {
    const char* term;   // nullptr: not set
    const char* named;  // how the refusal names it; nullptr: not refused
  };
  // The name must match as a whole: dumb is refused, dumb-emacs-ansi is not. An empty TERM and a
  // missing one are refused with different words.
  const Case cases[] = {
      {"dumb", "(TERM=dumb)"},     {"", "(TERM is empty)"}, {nullptr, "(TERM is not set)"},
      {"xterm-256color", nullptr}, {"vt100", nullptr},      {"dumb-emacs-ansi", nullptr},
      {"linux", nullptr}};
  for (const auto& c : cases) {
    const auto why = terminal::unusable_terminal([&c](const char* name) -> const char* {
      return std::string_view(name) == "TERM" ? c.term : nullptr;
    });
    // Streaming a null char pointer is undefined, hence the label for an unset TERM.
    const auto label = c.term ? c.term : "(unset)";
    if (!c.named) {
      EXPECT_FALSE(why) << label;
      continue;
    }
    ASSERT_TRUE(why) << label;
    EXPECT_TRUE(why->starts_with("the terminal cannot address the cursor " + std::string(c.named)))
        << *why;
  }
}

TEST(TerminalEnvironment, BackColourEraseExceptUnderGnuScreen) {
  const auto traits_for = [](std::string term) {
    // The lookup holds its own copy of term, so the pointer from c_str() stays valid as long as
    // the lookup exists.
    return terminal::traits_from_environment([term](const char* name) -> const char* {
      return std::string_view(name) == "TERM" ? term.c_str() : nullptr;
    });
  };
  EXPECT_TRUE(traits_for("xterm-256color").back_colour_erase);
  EXPECT_TRUE(traits_for("tmux-256color").back_colour_erase);
  EXPECT_FALSE(traits_for("screen").back_colour_erase);
  EXPECT_FALSE(traits_for("screen.xterm-256color").back_colour_erase);
}

TEST(TerminalEnvironment, AdapterAndColourMode) {
  using platform::AdapterType;
  using terminal::ColourMode;
  // The first value is colours, the second true_colour. mono has true colour without colours and
  // must still come out as monochrome: colours decides first, and a monochrome adapter such as mda
  // overrides both.
  const terminal::TerminalTraits colour{true, false}, true_colour{true, true}, mono{false, true};
  EXPECT_EQ(terminal::adapter_for(colour), AdapterType::vga_colour);
  EXPECT_EQ(terminal::adapter_for(mono), AdapterType::vga_mono);
  EXPECT_EQ(terminal::colour_mode_for(colour, AdapterType::vga_colour), ColourMode::ansi16);
  EXPECT_EQ(terminal::colour_mode_for(true_colour, AdapterType::vga_colour),
            ColourMode::true_colour);
  EXPECT_EQ(terminal::colour_mode_for(true_colour, AdapterType::mda), ColourMode::monochrome);
  EXPECT_EQ(terminal::colour_mode_for(mono, AdapterType::vga_colour), ColourMode::monochrome);
}

}  // namespace
