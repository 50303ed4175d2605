/*
 * Runs a KeyboardSet over fake devices, with moments passed in as numbers, and checks what it
 * tells its listener and does to the devices. A test fills opener.nodes and the options, calls
 * start(), which builds the set and scans, then queues readings and calls ready() with a
 * descriptor, or calls retry() with a later moment. A fake device refers to its state in
 * opener.nodes, so grabs and LEDs show up there and a test can change a device in use. References
 * into that std::map stay valid while other nodes are added.
 */
#include "platform/evdev/keyboard_set.h"

#include "tests/platform/evdev/fake_devices.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform::evdev {
namespace {

using fakes::FakeOpener;
using fakes::FakeState;
using fakes::FakeVirtual;

// Keeps the reports in the order they come. The int in each pair is the number the set gave the
// keyboard, by which the tests tell one from another; the moments are dropped.
struct Recorder final : KeyboardListener {
  std::vector<std::pair<int, InputEvent>> keys;
  std::vector<std::pair<int, KeyBits>> resyncs;
  std::vector<int> gone_sources;
  std::vector<LedBits> led_reports;
  std::vector<std::string> lines;
  void key(int source, const InputEvent& event) override { keys.emplace_back(source, event); }
  void resynced(int source, const KeyBits& down, std::int64_t) override {
    resyncs.emplace_back(source, down);
  }
  void gone(int source, std::int64_t) override { gone_sources.push_back(source); }
  void leds(const LedBits& leds) override { led_reports.push_back(leds); }
  void log(const std::string& line) override { lines.push_back(line); }
  bool logged(const std::string& part) const {
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// The descriptor also makes the sysfs name, so 3 gives "input3". The default `phys` is the same
// for each call, so tests with several keyboards pass another one to make them distinct.
FakeState keyboard(const std::string& name, int fd, std::string phys = "usb-1/input0") {
  FakeState state;
  state.identity = {name, std::move(phys), "", 0x03, 0x046d, 0xc31c, "input" + std::to_string(fd),
                    false};
  state.fd = fd;
  return state;
}

// The value follows evdev: 1 is down, 2 a repeat, 0 up.
Reading key_reading(int code, int value) {
  Reading reading;
  reading.status = Reading::Status::an_event;
  reading.event = {0, EV_KEY, static_cast<std::uint16_t>(code), value};
  return reading;
}

class KeyboardSetTest : public ::testing::Test {
 protected:
  FakeOpener opener;
  FakeVirtual output;
  Recorder listener;
  KeyboardSetOptions options;
  // Declared last, so it is destroyed first, while the opener, output and listener it was given
  // still exist.
  std::unique_ptr<KeyboardSet> set;
  void start(std::int64_t now = 0) {
    // The set is built here and not in the fixture's constructor, so that a test can first change
    // the options and add nodes.
    set = std::make_unique<KeyboardSet>(opener, output, listener, options);
    set->scan(now);
  }
};

// Which devices are grabbed at start, and why the others are not.
struct Refusal {
  // Also becomes the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* what;
  FakeState device;
  bool grab_virtual = false;
  // The expected outcome; some of the cases are grabbed, whatever the struct's name suggests.
  bool grabbed;
  const char* logged;  // part of the line that says why, or "" for none
};

class WhichDevices : public KeyboardSetTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WhichDevices, AreGrabbedOrSkipped) {
  const auto& c = GetParam();
  // The parameter is const, and a grab writes to the state, so the node gets a copy.
  opener.nodes["/dev/input/event3"] = c.device;
  options.grab_virtual = c.grab_virtual;
  start();
  EXPECT_EQ(opener.nodes["/dev/input/event3"].grabbed, c.grabbed) << c.what;
  EXPECT_EQ(set->grabbed(), c.grabbed ? 1 : 0);
  // An empty string means the log is not checked, not that nothing was logged.
  if (*c.logged) {
    EXPECT_TRUE(listener.logged(c.logged)) << c.what;
  }
}

// Takes the state by value and returns it changed, so a case can be written as one expression. The
// lambdas capture nothing, which lets them become plain function pointers.
FakeState with(FakeState state, void (*change)(FakeState&)) {
  change(state);
  return state;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WhichDevices,
    ::testing::Values(
        Refusal{"a_keyboard", keyboard("USB Keyboard", 3), false, true, "grabbed"},
        Refusal{"a_mouse", with(keyboard("Mouse", 3), [](FakeState& s) { s.keyboard = false; }),
                false, false, ""},
        Refusal{"own_virtual_keyboard_by_sysfs_name",
                with(keyboard("renamed", 3),
                     [](FakeState& s) {
                       // The same sysfs name as FakeVirtual's own identity. The device is skipped
                       // even with grab_virtual set, since grabbing it would feed the set its own
                       // output.
                       s.identity.sysfs_name = "input99";
                       s.identity.is_virtual = true;
                     }),
                true, false, ""},
        Refusal{"own_virtual_keyboard_by_ids_and_name",
                with(keyboard("keysuite virtual keyboard", 3),
                     [](FakeState& s) {
                       // Here the sysfs name is "input3" and the device is not marked virtual, so
                       // the bus, vendor, product and name alone must give it away.
                       s.identity.bustype = 0x06;
                       s.identity.vendor = 0x4B53;
                       s.identity.product = 1;
                     }),
                true, false, ""},
        Refusal{
            "another_virtual_device",
            with(keyboard("other remapper", 3), [](FakeState& s) { s.identity.is_virtual = true; }),
            false, false, "virtual"},
        Refusal{
            "another_virtual_device_when_told",
            with(keyboard("other remapper", 3), [](FakeState& s) { s.identity.is_virtual = true; }),
            true, true, "grabbed"},
        Refusal{"busy_keyboard",
                with(keyboard("USB Keyboard", 3), [](FakeState& s) { s.grab_error = EBUSY; }),
                false, false, "another program holds it"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KeyboardSetTest, GrabWaitsWhileAKeyIsDownThenDropsWhatWasQueued) {
  // The assignment returns the element in the map, so `node` is the live state the set's device
  // works on, not a copy.
  auto& node = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  // A grab at this point would take the Enter's up away from the other programs, which would go on
  // seeing the key held.
  node.down.set(KEY_ENTER);
  options.keys_up_limit = 100'000;
  start();
  EXPECT_FALSE(node.grabbed);
  ASSERT_EQ(set->next_retry(), options.keys_up_poll);
  // Reaching the limit brings a line in the log but no grab; the set goes on waiting for the keys
  // to come up.
  set->retry(options.keys_up_limit);
  EXPECT_FALSE(node.grabbed);
  EXPECT_TRUE(listener.logged("keys still down"));
  // The Enter's up, queued while waiting, is not the engine's: it never saw the down.
  node.queue.push_back(key_reading(KEY_ENTER, 0));
  node.down.reset();
  set->retry(options.keys_up_limit + options.keys_up_poll);
  EXPECT_TRUE(node.grabbed);
  // The queue was emptied when the grab succeeded, so this call finds nothing to pass on.
  set->ready(3, 0);
  EXPECT_TRUE(listener.keys.empty());
  EXPECT_FALSE(set->next_retry());
}

TEST_F(KeyboardSetTest, RepeatsAreDroppedAndTheFirstKeyboardsSettingsCopied) {
  auto& node = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  start();
  EXPECT_EQ(output.repeat, (RepeatSettings{400, 25}));
  // Down, repeat and up go in, and the listener gets the first and the last. The output keyboard
  // took over the settings 400 and 25 above, so the repeats are left to it.
  node.queue = {key_reading(KEY_A, 1), key_reading(KEY_A, 2), key_reading(KEY_A, 0)};
  set->ready(3, 0);
  ASSERT_EQ(listener.keys.size(), 2u);
  EXPECT_EQ(listener.keys[0].second.value, 1);
  EXPECT_EQ(listener.keys[1].second.value, 0);
}

TEST_F(KeyboardSetTest, LedsReadAtStartAndMirroredToEveryKeyboardNewOnesToo) {
  auto& first = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  first.leds.set(LED_NUML);
  auto& second = opener.nodes["/dev/input/event4"] = keyboard("Laptop Keyboard", 4, "isa0060");
  start();
  // Num Lock was lit on the first keyboard alone; the scan reports it to the listener and lights
  // it on the second as well.
  ASSERT_FALSE(listener.led_reports.empty());
  EXPECT_TRUE(listener.led_reports.front().test(LED_NUML));
  EXPECT_TRUE(second.leds.test(LED_NUML));

  output.leds_from_desktop = {{0, EV_LED, LED_CAPSL, 1}, {0, EV_LED, LED_NUML, 0}};
  // One call must take both queued LED events, Caps Lock on and Num Lock off, and pass them to
  // each keyboard.
  set->ready(output.fd(), 0);
  for (const auto* node : {&first, &second}) {
    EXPECT_TRUE(node->leds.test(LED_CAPSL));
    EXPECT_FALSE(node->leds.test(LED_NUML));
  }
  EXPECT_TRUE(listener.led_reports.back().test(LED_CAPSL));

  auto& third = opener.nodes["/dev/input/event5"] = keyboard("Bluetooth Keyboard", 5, "bt0");
  set->node_changed("/dev/input/event5", 0);
  EXPECT_TRUE(third.leds.test(LED_CAPSL));
}

TEST_F(KeyboardSetTest, AKeyboardRemovedMidMacroLetsGoAndComesBackAsTheSameKeyboard) {
  auto& usb = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  opener.nodes["/dev/input/event4"] = keyboard("Laptop Keyboard", 4, "isa0060");
  start();
  // F1 goes down and no up follows, so the keyboard vanishes with a key held.
  usb.queue = {key_reading(KEY_F1, 1)};
  set->ready(3, 0);
  ASSERT_EQ(listener.keys.size(), 1u);
  const int source = listener.keys[0].first;

  Reading gone;
  gone.status = Reading::Status::gone;
  usb.queue = {gone};
  set->ready(3, 0);
  EXPECT_EQ(listener.gone_sources, std::vector<int>{source});
  EXPECT_EQ(set->grabbed(), 1);

  // It comes back under another node; a new keyboard meanwhile takes another number.
  auto back = keyboard("USB Keyboard", 7);
  // The state may be erased only now that the device is gone, because a fake device holds a
  // reference to it. `usb` must not be used after this.
  opener.nodes.erase("/dev/input/event3");
  opener.nodes["/dev/input/event9"] = keyboard("Other Keyboard", 9, "usb-2/input0");
  set->node_changed("/dev/input/event9", 0);
  opener.nodes["/dev/input/event7"] = back;
  set->node_changed("/dev/input/event7", 0);
  opener.nodes["/dev/input/event7"].queue = {key_reading(KEY_B, 1)};
  set->ready(7, 0);
  // The keyboard is back with another node, descriptor and sysfs name ("input7" instead of
  // "input3"); its name and `phys` are unchanged, and it gets its old number.
  EXPECT_EQ(listener.keys.back().first, source);
  opener.nodes["/dev/input/event9"].queue = {key_reading(KEY_C, 1)};
  set->ready(9, 0);
  EXPECT_NE(listener.keys.back().first, source);
}

TEST_F(KeyboardSetTest, AResyncReportsTheKeysDownNow) {
  auto& node = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  start();
  Reading resync;
  resync.status = Reading::Status::resynced;
  // Such a reading carries the whole set of keys down instead of one event, and the listener must
  // get that set as it is.
  resync.down.set(KEY_LEFTSHIFT);
  node.queue = {resync};
  set->ready(3, 0);
  ASSERT_EQ(listener.resyncs.size(), 1u);
  EXPECT_TRUE(listener.resyncs[0].second.test(KEY_LEFTSHIFT));
  EXPECT_EQ(listener.resyncs[0].second.count(), 1u);
}

TEST_F(KeyboardSetTest, ANodeWithoutPermissionsYetIsRetriedWithBackoff) {
  opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  opener.open_errors["/dev/input/event3"] = EACCES;
  start();
  // With a first wait of w, the failure at 0 sets the next try at w, and the failure there adds
  // 2w, which makes 3w.
  EXPECT_EQ(set->next_retry(), options.open_retry_first);
  set->retry(options.open_retry_first);
  EXPECT_EQ(set->next_retry(), options.open_retry_first * 3);  // waited twice as long
  opener.open_errors.clear();
  set->retry(options.open_retry_first * 3);
  EXPECT_EQ(set->grabbed(), 1);
  EXPECT_FALSE(set->next_retry());
}

TEST_F(KeyboardSetTest, ANodeThatStaysClosedIsGivenUpAndLogged) {
  opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  opener.open_errors["/dev/input/event3"] = EACCES;
  // The loop below ends only when next_retry() is empty, so it relies on the set giving up after
  // this many retries.
  options.open_retries = 2;
  start();
  while (const auto when = set->next_retry()) set->retry(*when);
  EXPECT_TRUE(listener.logged("cannot open /dev/input/event3"));
}

TEST_F(KeyboardSetTest, ReleaseAllUngrabsEveryKeyboard) {
  auto& a = opener.nodes["/dev/input/event3"] = keyboard("USB Keyboard", 3);
  auto& b = opener.nodes["/dev/input/event4"] = keyboard("Laptop Keyboard", 4, "isa0060");
  start();
  // Without this check the last one would also pass if nothing had been grabbed.
  ASSERT_TRUE(a.grabbed && b.grabbed);
  set->release_all();
  EXPECT_FALSE(a.grabbed || b.grabbed);
}

}  // namespace
}  // namespace platform::evdev
