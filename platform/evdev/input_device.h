#pragma once

#include <linux/input-event-codes.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The calls the key engine makes on Linux input devices, behind interfaces so that the rules
// built over them (keyboard_set.h) run on fakes as well as on evdev and uinput.
namespace platform::evdev {

using KeyBits = std::bitset<KEY_CNT>;
using LedBits = std::bitset<LED_CNT>;

struct InputEvent {
  std::int64_t time = 0;  // microseconds
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What tells one keyboard from another across unplugging and resume, never its eventN.
struct DeviceIdentity {
  std::string name;
  std::string phys;
  std::string uniq;
  std::uint16_t bustype = 0;
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  // The input device in sysfs ("input12"), and whether it is under /sys/devices/virtual.
  std::string sysfs_name;
  bool is_virtual = false;

  bool same_keyboard(const DeviceIdentity& other) const {
    return vendor == other.vendor && product == other.product && name == other.name &&
           phys == other.phys;
  }
};

struct RepeatSettings {
  int delay_ms = 250;
  int period_ms = 33;
  friend bool operator==(const RepeatSettings&, const RepeatSettings&) = default;
};

struct Reading {
  enum class Status {
    nothing,   // no event waiting
    an_event,  // `event` holds it
    resynced,  // events were dropped; `down` holds the keys down now
    gone,      // the device went away (ENODEV)
  };
  Status status = Status::nothing;
  InputEvent event;
  KeyBits down;
};

// One opened input device.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual int fd() const = 0;
  virtual const DeviceIdentity& identity() const = 0;
  // EV_KEY with every letter key.
  virtual bool is_keyboard() const = 0;
  // The keys down now (EVIOCGKEY).
  virtual KeyBits keys_down() = 0;
  // 0, or the errno of the grab (EBUSY: another program holds it).
  virtual int grab() = 0;
  virtual void ungrab() = 0;
  // Reads and forgets every event waiting.
  virtual void drop_queued() = 0;
  virtual Reading read() = 0;
  virtual std::optional<RepeatSettings> repeat() = 0;  // EVIOCGREP
  virtual LedBits leds() = 0;                          // EVIOCGLED
  virtual void set_led(int code, bool on) = 0;
};

// Finds and opens the input devices.
class DeviceOpener {
 public:
  virtual ~DeviceOpener() = default;
  // The event nodes there are now (/dev/input/event*).
  virtual std::vector<std::string> device_paths() = 0;
  struct Opened {
    std::unique_ptr<InputDevice> device;
    int error = 0;  // errno when `device` is null
  };
  virtual Opened open(const std::string& path) = 0;
};

// The keyboard the engine types through.
class VirtualKeyboard {
 public:
  virtual ~VirtualKeyboard() = default;
  virtual int fd() const = 0;
  virtual const DeviceIdentity& identity() const = 0;
  // False on an error (errno tells which).
  virtual bool write(const InputEvent& event) = 0;
  virtual void set_repeat(const RepeatSettings& settings) = 0;  // EVIOCSREP
  // An LED the desktop set on it (EV_LED), when one is waiting.
  virtual std::optional<InputEvent> read_led() = 0;
};

}  // namespace platform::evdev
