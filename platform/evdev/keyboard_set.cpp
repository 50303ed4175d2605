#include "platform/evdev/keyboard_set.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::evdev {

namespace {

bool is_own(const DeviceIdentity& device, const DeviceIdentity& own) {
  if (!own.sysfs_name.empty() && device.sysfs_name == own.sysfs_name) return true;
  return device.bustype == own.bustype && device.vendor == own.vendor &&
         device.product == own.product && device.name == own.name;
}

std::string describe(const std::string& path, const DeviceIdentity& identity) {
  return path + " (" + identity.name + ")";
}

}  // namespace

KeyboardSet::KeyboardSet(DeviceOpener& opener, VirtualKeyboard& output, KeyboardListener& listener,
                         KeyboardSetOptions options)
    : opener_(opener),
      output_(output),
      listener_(listener),
      options_(options),
      sources_(static_cast<std::size_t>(options.max_keyboards)),
      in_use_(static_cast<std::size_t>(options.max_keyboards), false) {}

KeyboardSet::~KeyboardSet() {
  release_all();
}

void KeyboardSet::scan(std::int64_t now) {
  for (const auto& path : opener_.device_paths()) node_changed(path, now);
}

void KeyboardSet::node_changed(const std::string& path, std::int64_t now) {
  if (held(path)) return;
  open_retries_.erase(path);
  try_open(path, now, 0);
}

bool KeyboardSet::held(const std::string& path) const {
  for (const auto& keyboard : keyboards_)
    if (keyboard.path == path) return true;
  return false;
}

void KeyboardSet::try_open(const std::string& path, std::int64_t now, int attempt) {
  auto opened = opener_.open(path);
  if (!opened.device) {
    // The node comes before its permissions, and a device may still be settling: try again
    // a few times, waiting twice as long each time.
    if ((opened.error == EACCES || opened.error == EPERM || opened.error == ENOENT) &&
        attempt < options_.open_retries) {
      open_retries_[path] = {attempt + 1, now + (options_.open_retry_first << attempt)};
    } else if (attempt > 0 || (opened.error != ENOENT && opened.error != ENODEV)) {
      listener_.log("cannot open " + path + ": " + std::strerror(opened.error));
    }
    return;
  }
  if (!opened.device->is_keyboard() || refused(*opened.device, path)) return;
  Keyboard keyboard;
  keyboard.path = path;
  keyboard.device = std::move(opened.device);
  keyboard.waiting_since = now;
  keyboards_.push_back(std::move(keyboard));
  try_grab(keyboards_.back(), now);
  if (!keyboards_.back().is_grabbed && keyboards_.back().device == nullptr) keyboards_.pop_back();
}

bool KeyboardSet::refused(const InputDevice& device, const std::string& path) {
  const auto& identity = device.identity();
  if (is_own(identity, output_.identity())) return true;
  if (identity.is_virtual && !options_.grab_virtual) {
    listener_.log("not grabbing the virtual device " + describe(path, identity));
    return true;
  }
  return false;
}

void KeyboardSet::try_grab(Keyboard& keyboard, std::int64_t now) {
  if (keyboard.device->keys_down().none()) {
    grab(keyboard);
    return;
  }
  if (!keyboard.wait_logged && now - keyboard.waiting_since >= options_.keys_up_limit) {
    listener_.log("keys still down on " + describe(keyboard.path, keyboard.device->identity()) +
                  " after " + std::to_string(options_.keys_up_limit / 1'000'000) +
                  " s: grabbing it when they are up");
    keyboard.wait_logged = true;
  }
  keyboard.next_look = now + options_.keys_up_poll;
}

void KeyboardSet::grab(Keyboard& keyboard) {
  const auto& identity = keyboard.device->identity();
  const int source = source_for(identity);
  if (source < 0) {
    listener_.log("too many keyboards: not grabbing " + describe(keyboard.path, identity));
    keyboard.device.reset();
    return;
  }
  if (const int error = keyboard.device->grab(); error != 0) {
    listener_.log("not grabbing " + describe(keyboard.path, identity) + ": " +
                  (error == EBUSY ? std::string("another program holds it")
                                  : std::string(std::strerror(error))));
    keyboard.device.reset();
    return;
  }
  keyboard.device->drop_queued();
  keyboard.is_grabbed = true;
  keyboard.source = source;
  in_use_[static_cast<std::size_t>(source)] = true;
  sources_[static_cast<std::size_t>(source)] = identity;
  if (!have_repeat_) {
    if (const auto repeat = keyboard.device->repeat()) {
      output_.set_repeat(*repeat);
      have_repeat_ = true;
    }
  }
  if (!have_leds_) {
    leds_ = keyboard.device->leds();
    have_leds_ = true;
    listener_.leds(leds_);
  }
  for (int code = 0; code < LED_CNT; ++code) keyboard.device->set_led(code, leds_.test(code));
  listener_.log("grabbed " + describe(keyboard.path, identity) + " as keyboard " +
                std::to_string(source));
}

int KeyboardSet::source_for(const DeviceIdentity& identity) {
  const auto count = sources_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (!in_use_[i] && !sources_[i].name.empty() && sources_[i].same_keyboard(identity))
      return static_cast<int>(i);
  for (std::size_t i = 0; i < count; ++i)
    if (!in_use_[i] && sources_[i].name.empty()) return static_cast<int>(i);
  for (std::size_t i = 0; i < count; ++i)
    if (!in_use_[i]) return static_cast<int>(i);
  return -1;
}

void KeyboardSet::retry(std::int64_t now) {
  for (auto& keyboard : keyboards_)
    if (!keyboard.is_grabbed && keyboard.device && keyboard.next_look <= now)
      try_grab(keyboard, now);
  std::erase_if(keyboards_, [](const Keyboard& k) { return k.device == nullptr; });
  std::vector<std::pair<std::string, int>> due;
  for (const auto& [path, pending] : open_retries_)
    if (pending.when <= now) due.emplace_back(path, pending.attempt);
  for (const auto& [path, attempt] : due) {
    open_retries_.erase(path);
    if (!held(path)) try_open(path, now, attempt);
  }
}

std::optional<std::int64_t> KeyboardSet::next_retry() const {
  std::optional<std::int64_t> next;
  const auto consider = [&](std::int64_t when) {
    if (!next || when < *next) next = when;
  };
  for (const auto& keyboard : keyboards_)
    if (!keyboard.is_grabbed) consider(keyboard.next_look);
  for (const auto& entry : open_retries_) consider(entry.second.when);
  return next;
}

std::vector<int> KeyboardSet::fds() const {
  std::vector<int> fds{output_.fd()};
  for (const auto& keyboard : keyboards_)
    if (keyboard.is_grabbed) fds.push_back(keyboard.device->fd());
  return fds;
}

void KeyboardSet::ready(int fd, std::int64_t now) {
  if (fd == output_.fd()) {
    bool changed = false;
    while (const auto led = output_.read_led()) {
      if (led->type != EV_LED || led->code >= LED_CNT) continue;
      changed |= leds_.test(led->code) != (led->value != 0);
      leds_.set(led->code, led->value != 0);
    }
    if (changed) {
      mirror_leds();
      listener_.leds(leds_);
    }
    return;
  }
  for (std::size_t i = 0; i < keyboards_.size(); ++i) {
    if (!keyboards_[i].is_grabbed || keyboards_[i].device->fd() != fd) continue;
    read_keyboard(keyboards_[i], now);
    if (keyboards_[i].device == nullptr) drop(i, now);
    return;
  }
}

void KeyboardSet::read_keyboard(Keyboard& keyboard, std::int64_t now) {
  for (;;) {
    auto reading = keyboard.device->read();
    switch (reading.status) {
      case Reading::Status::nothing:
        return;
      case Reading::Status::an_event:
        // The virtual keyboard repeats on its own, with the settings copied to it.
        if (reading.event.type == EV_KEY && reading.event.value != 2)
          listener_.key(keyboard.source, reading.event);
        break;
      case Reading::Status::resynced:
        listener_.resynced(keyboard.source, reading.down, now);
        break;
      case Reading::Status::gone:
        keyboard.device.reset();
        return;
    }
  }
}

void KeyboardSet::drop(std::size_t index, std::int64_t now) {
  const auto source = keyboards_[index].source;
  listener_.log("keyboard " + std::to_string(source) + " (" +
                sources_[static_cast<std::size_t>(source)].name + ") went away");
  listener_.gone(source, now);
  in_use_[static_cast<std::size_t>(source)] = false;
  keyboards_.erase(keyboards_.begin() + static_cast<std::ptrdiff_t>(index));
}

void KeyboardSet::mirror_leds() {
  for (auto& keyboard : keyboards_)
    if (keyboard.is_grabbed)
      for (int code = 0; code < LED_CNT; ++code) keyboard.device->set_led(code, leds_.test(code));
}

void KeyboardSet::release_all() {
  for (auto& keyboard : keyboards_)
    if (keyboard.is_grabbed) keyboard.device->ungrab();
  keyboards_.clear();
}

int KeyboardSet::grabbed() const {
  int n = 0;
  for (const auto& keyboard : keyboards_) n += keyboard.is_grabbed ? 1 : 0;
  return n;
}

}  // namespace platform::evdev
