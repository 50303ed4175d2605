#pragma once

#include <unistd.h>

#include <cerrno>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/evdev/input_device.h"

// Input devices as the kernel has them, for the rules over them and the daemon's loop.
namespace platform::evdev::fakes {

// A device as the kernel has it: keys down, a queue of readings, a grab that may be refused.
struct FakeState {
  DeviceIdentity identity;
  bool keyboard = true;
  KeyBits down;
  int grab_error = 0;
  bool grabbed = false;
  std::deque<Reading> queue;
  std::optional<RepeatSettings> repeat = RepeatSettings{400, 25};
  LedBits leds;
  int fd = 0;
  bool pipe_backed = false;  // `fd` is a pipe's end the test writes to when it queues
};

class FakeDevice final : public InputDevice {
 public:
  explicit FakeDevice(FakeState& state) : state_(state) {}
  int fd() const override { return state_.fd; }
  const DeviceIdentity& identity() const override { return state_.identity; }
  bool is_keyboard() const override { return state_.keyboard; }
  KeyBits keys_down() override { return state_.down; }
  int grab() override {
    if (state_.grab_error != 0) return state_.grab_error;
    state_.grabbed = true;
    return 0;
  }
  void ungrab() override { state_.grabbed = false; }
  void drop_queued() override { state_.queue.clear(); }
  Reading read() override {
    if (state_.queue.empty()) {
      // A device on a pipe: what made it readable is taken, so that poll waits again.
      char byte = 0;
      if (state_.pipe_backed)
        while (::read(state_.fd, &byte, 1) > 0) {
        }
      return {};
    }
    auto reading = state_.queue.front();
    state_.queue.pop_front();
    return reading;
  }
  std::optional<RepeatSettings> repeat() override { return state_.repeat; }
  LedBits leds() override { return state_.leds; }
  void set_led(int code, bool on) override { state_.leds.set(code, on); }

 private:
  FakeState& state_;
};

class FakeOpener final : public DeviceOpener {
 public:
  std::map<std::string, FakeState> nodes;
  std::map<std::string, int> open_errors;  // the errno each open of a node gives, while set
  std::vector<std::string> device_paths() override {
    std::vector<std::string> paths;
    for (const auto& entry : nodes) paths.push_back(entry.first);
    return paths;
  }
  Opened open(const std::string& path) override {
    if (auto error = open_errors.find(path); error != open_errors.end())
      return {nullptr, error->second};
    auto node = nodes.find(path);
    if (node == nodes.end()) return {nullptr, ENOENT};
    return {std::make_unique<FakeDevice>(node->second), 0};
  }
};

class FakeVirtual final : public VirtualKeyboard {
 public:
  DeviceIdentity own{"keysuite virtual keyboard", "", "", 0x06, 0x4B53, 1, "input99", true};
  std::optional<RepeatSettings> repeat;
  std::deque<InputEvent> leds_from_desktop;
  int led_fd = 100;
  int fd() const override { return led_fd; }
  const DeviceIdentity& identity() const override { return own; }
  bool write(const InputEvent&) override { return true; }
  void set_repeat(const RepeatSettings& settings) override { repeat = settings; }
  std::optional<InputEvent> read_led() override {
    if (leds_from_desktop.empty()) return std::nullopt;
    auto event = leds_from_desktop.front();
    leds_from_desktop.pop_front();
    return event;
  }
};

}  // namespace platform::evdev::fakes
