#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/evdev/input_device.h"

namespace platform::evdev {

// What the keyboards report to the engine, each keyboard by its number (0 to max - 1).
class KeyboardListener {
 public:
  virtual ~KeyboardListener() = default;
  // A key's down or up (repeats are left to the virtual keyboard's own).
  virtual void key(int source, const InputEvent& event) = 0;
  // Events of that keyboard were dropped; `down` holds its keys down now.
  virtual void resynced(int source, const KeyBits& down, std::int64_t now) = 0;
  // The keyboard went away: every key it held goes up.
  virtual void gone(int source, std::int64_t now) = 0;
  // The lock lights, read from the first keyboard grabbed and then as the desktop sets them.
  virtual void leds(const LedBits& leds) = 0;
  virtual void log(const std::string& line) = 0;
};

struct KeyboardSetOptions {
  int max_keyboards = 16;
  bool grab_virtual = false;               // grab virtual devices other than our own
  std::int64_t keys_up_poll = 20'000;      // how often a keyboard with keys down is looked at again
  std::int64_t keys_up_limit = 5'000'000;  // when that waiting is logged
  std::int64_t open_retry_first = 50'000;  // a node that could not be opened: the first retry
  int open_retries = 8;                    // doubling each time
};

// The keyboards the engine has grabbed, and those it waits for. Times in microseconds.
//
// - A keyboard is grabbed only when none of its keys is down (the key that started the daemon
//   would repeat for ever otherwise); until then it is looked at again every `keys_up_poll`,
//   and what it queued meanwhile is dropped at the grab.
// - The virtual keyboard itself (by sysfs name and IDs) is never grabbed, other virtual
//   devices only when told; a device another program holds (EBUSY) is skipped and logged.
// - The first keyboard grabbed gives the virtual keyboard its repeat settings and the lock
//   lights; the desktop's LED writes on the virtual keyboard go to every keyboard grabbed,
//   and a keyboard grabbed later gets the lights as they are.
// - A keyboard that goes away lets go of what it held; when it comes back (the same vendor,
//   product, name and phys) it gets its number back.
class KeyboardSet {
 public:
  KeyboardSet(DeviceOpener& opener, VirtualKeyboard& output, KeyboardListener& listener,
              KeyboardSetOptions options = {});
  ~KeyboardSet();
  KeyboardSet(const KeyboardSet&) = delete;
  KeyboardSet& operator=(const KeyboardSet&) = delete;

  // Every node there is now: at start.
  void scan(std::int64_t now);
  // A node appeared or its attributes changed (its permissions come after it).
  void node_changed(const std::string& path, std::int64_t now);
  // Retries what waits: grabs postponed while keys were down, nodes that could not be opened.
  void retry(std::int64_t now);
  std::optional<std::int64_t> next_retry() const;

  // The descriptors to wait on: each keyboard grabbed, and the virtual keyboard (its LEDs).
  std::vector<int> fds() const;
  // Reads what a descriptor has.
  void ready(int fd, std::int64_t now);

  // Lets go of every keyboard.
  void release_all();
  int grabbed() const;

 private:
  struct Keyboard {
    std::string path;
    std::unique_ptr<InputDevice> device;
    int source = -1;
    bool is_grabbed = false;
    std::int64_t waiting_since = 0;
    std::int64_t next_look = 0;
    bool wait_logged = false;
  };
  struct OpenRetry {
    int attempt = 0;
    std::int64_t when = 0;
  };

  void try_open(const std::string& path, std::int64_t now, int attempt);
  bool held(const std::string& path) const;
  bool refused(const InputDevice& device, const std::string& path);
  void try_grab(Keyboard& keyboard, std::int64_t now);
  void grab(Keyboard& keyboard);
  int source_for(const DeviceIdentity& identity);
  void read_keyboard(Keyboard& keyboard, std::int64_t now);
  void drop(std::size_t index, std::int64_t now);
  void mirror_leds();

  DeviceOpener& opener_;
  VirtualKeyboard& output_;
  KeyboardListener& listener_;
  KeyboardSetOptions options_;
  std::vector<Keyboard> keyboards_;
  std::map<std::string, OpenRetry> open_retries_;
  std::vector<DeviceIdentity> sources_;  // who had each number last; empty name: free
  std::vector<bool> in_use_;
  LedBits leds_;
  bool have_leds_ = false;
  bool have_repeat_ = false;
};

}  // namespace platform::evdev
