#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/evdev/keyboard_set.h"
#include "programs/engine_loop.h"
#include "tests/platform/evdev/fake_devices.h"

namespace programs {
namespace {

using platform::evdev::Reading;
using platform::evdev::fakes::FakeOpener;
using platform::evdev::fakes::FakeState;
using platform::evdev::fakes::FakeVirtual;

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    ::close(read);
    ::close(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

FakeState keyboard_on(const Pipe& pipe, const char* name, const char* phys) {
  FakeState state;
  state.identity = {name, phys, "", 0x03, 0x046d, 0xc31c, "input" + std::to_string(pipe.read),
                    false};
  state.fd = pipe.read;
  state.pipe_backed = true;
  return state;
}

Reading key(int code, int value) {
  Reading reading;
  reading.status = Reading::Status::an_event;
  reading.event = {0, EV_KEY, static_cast<std::uint16_t>(code), value};
  return reading;
}

// The key transitions the virtual keyboard was given, as (code, value).
std::vector<std::pair<int, int>> typed(int fd) {
  std::vector<std::pair<int, int>> keys;
  input_event event{};
  while (::read(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event))
    if (event.type == EV_KEY) keys.emplace_back(event.code, event.value);
  return keys;
}

// A keyboard unplugged with a key down: the key goes up on the virtual keyboard then, not
// only when the engine ends (here at the panic chord, typed on the other keyboard).
TEST(EngineLoopOnKeyboards, AKeyboardUnpluggedLetsGoOfItsKeys) {
  Pipe usb_pipe, laptop_pipe, leds, output;
  FakeOpener opener;
  auto& usb = opener.nodes["/dev/input/event3"] = keyboard_on(usb_pipe, "USB Keyboard", "usb-1");
  auto& laptop = opener.nodes["/dev/input/event4"] =
      keyboard_on(laptop_pipe, "Laptop Keyboard", "isa0060");
  FakeVirtual virtual_keyboard;
  virtual_keyboard.led_fd = leds.read;

  EngineLoop loop(-1, output.write, engine::EngineSettings{}, engine::RecordingFormat::raw);
  platform::evdev::KeyboardSet keyboards(opener, virtual_keyboard, loop.keyboard_listener());
  loop.use_keyboards(&keyboards, nullptr);
  keyboards.scan(0);  // grabbed now: what they queue from here on is read

  Reading gone;
  gone.status = Reading::Status::gone;
  usb.queue = {key(KEY_F1, 1), gone};
  laptop.queue = {key(KEY_ESC, 1), key(KEY_BACKSPACE, 1), key(KEY_ENTER, 1)};
  ASSERT_EQ(::write(usb_pipe.write, "x", 1), 1);
  ASSERT_EQ(::write(laptop_pipe.write, "x", 1), 1);
  EXPECT_EQ(loop.run(), 0);

  const auto keys = typed(output.read);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0], std::make_pair(KEY_F1, 1));
  EXPECT_EQ(keys[1], std::make_pair(KEY_F1, 0)) << "F1 stayed down after its keyboard went";
  EXPECT_FALSE(laptop.grabbed) << "the keyboards are given back at the end";
}

}  // namespace
}  // namespace programs
