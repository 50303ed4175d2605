#include "platform/evdev/evdev_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace platform::evdev {

namespace {

constexpr std::int64_t microseconds(const timeval& time) {
  return std::int64_t{time.tv_sec} * 1'000'000 + time.tv_usec;
}

bool is_event_node(std::string_view name) {
  return name.starts_with("event");
}

std::string read_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The input device in sysfs behind an event node: "input12", and whether it is virtual.
void read_sysfs(const std::string& node_name, DeviceIdentity& identity) {
  char resolved[PATH_MAX];
  const auto link = "/sys/class/input/" + node_name + "/device";
  if (realpath(link.c_str(), resolved) == nullptr) return;
  const std::string path = resolved;
  identity.sysfs_name = path.substr(path.rfind('/') + 1);
  identity.is_virtual = path.starts_with("/sys/devices/virtual/");
}

class EvdevDevice final : public InputDevice {
 public:
  EvdevDevice(int fd, libevdev* dev, DeviceIdentity identity)
      : fd_(fd), dev_(dev), identity_(std::move(identity)) {}
  ~EvdevDevice() override {
    libevdev_free(dev_);
    close(fd_);
  }
  EvdevDevice(const EvdevDevice&) = delete;
  EvdevDevice& operator=(const EvdevDevice&) = delete;
  int fd() const override { return fd_; }
  const DeviceIdentity& identity() const override { return identity_; }
  bool is_keyboard() const override {
    if (!libevdev_has_event_type(dev_, EV_KEY)) return false;
    static constexpr std::array letters = {
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    return std::all_of(letters.begin(), letters.end(),
                       [&](int code) { return libevdev_has_event_code(dev_, EV_KEY, code); });
  }
  KeyBits keys_down() override {
    std::array<unsigned char, KEY_CNT / 8 + 1> bits{};
    KeyBits down;
    if (ioctl(fd_, EVIOCGKEY(sizeof bits), bits.data()) < 0) return down;
    for (int code = 0; code < KEY_CNT; ++code)
      if ((bits[static_cast<std::size_t>(code / 8)] >> (code % 8)) & 1) down.set(code);
    return down;
  }
  int grab() override { return -libevdev_grab(dev_, LIBEVDEV_GRAB); }
  void ungrab() override { libevdev_grab(dev_, LIBEVDEV_UNGRAB); }
  void drop_queued() override {
    // libevdev keeps its own view of the keys: a resync after the drop brings it up to date.
    std::array<input_event, 64> events{};
    while (::read(fd_, events.data(), sizeof events) > 0) {
    }
    libevdev_change_fd(dev_, fd_);
  }
  Reading read() override {
    Reading reading;
    input_event ev{};
    const int status = libevdev_next_event(dev_, LIBEVDEV_READ_FLAG_NORMAL, &ev);
    if (status == -ENODEV) {
      reading.status = Reading::Status::gone;
    } else if (status == LIBEVDEV_READ_STATUS_SYNC) {
      // SYN_DROPPED: libevdev brings its state up to date; the keys down are what counts.
      while (libevdev_next_event(dev_, LIBEVDEV_READ_FLAG_SYNC, &ev) == LIBEVDEV_READ_STATUS_SYNC) {
      }
      reading.status = Reading::Status::resynced;
      for (int code = 0; code < KEY_CNT; ++code)
        if (libevdev_get_event_value(dev_, EV_KEY, static_cast<unsigned>(code)) != 0)
          reading.down.set(code);
    } else if (status == LIBEVDEV_READ_STATUS_SUCCESS) {
      reading.status = Reading::Status::an_event;
      reading.event = {microseconds(ev.time), ev.type, ev.code, ev.value};
    }
    return reading;
  }
  std::optional<RepeatSettings> repeat() override {
    std::array<unsigned int, 2> rep{};
    if (ioctl(fd_, EVIOCGREP, rep.data()) < 0) return std::nullopt;
    return RepeatSettings{static_cast<int>(rep[0]), static_cast<int>(rep[1])};
  }
  LedBits leds() override {
    std::array<unsigned char, LED_CNT / 8 + 1> bits{};
    LedBits on;
    if (ioctl(fd_, EVIOCGLED(sizeof bits), bits.data()) < 0) return on;
    for (int code = 0; code < LED_CNT; ++code)
      if ((bits[static_cast<std::size_t>(code / 8)] >> (code % 8)) & 1) on.set(code);
    return on;
  }
  void set_led(int code, bool on) override {
    if (!libevdev_has_event_code(dev_, EV_LED, static_cast<unsigned>(code))) return;
    libevdev_kernel_set_led_value(dev_, static_cast<unsigned>(code),
                                  on ? LIBEVDEV_LED_ON : LIBEVDEV_LED_OFF);
  }

 private:
  int fd_;
  libevdev* dev_;
  DeviceIdentity identity_;
};

class EvdevOpener final : public DeviceOpener {
 public:
  explicit EvdevOpener(std::string folder) : folder_(std::move(folder)) {}
  std::vector<std::string> device_paths() override {
    std::vector<std::string> paths;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (const dirent* entry = readdir(dir))
        if (is_event_node(entry->d_name)) paths.push_back(folder_ + "/" + entry->d_name);
      closedir(dir);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  Opened open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {nullptr, errno};
    libevdev* dev = nullptr;
    if (const int error = libevdev_new_from_fd(fd, &dev); error < 0) {
      close(fd);
      return {nullptr, -error};
    }
    DeviceIdentity identity;
    const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    identity.name = text(libevdev_get_name(dev));
    identity.phys = text(libevdev_get_phys(dev));
    identity.uniq = text(libevdev_get_uniq(dev));
    identity.bustype = static_cast<std::uint16_t>(libevdev_get_id_bustype(dev));
    identity.vendor = static_cast<std::uint16_t>(libevdev_get_id_vendor(dev));
    identity.product = static_cast<std::uint16_t>(libevdev_get_id_product(dev));
    read_sysfs(path.substr(path.rfind('/') + 1), identity);
    return {std::make_unique<EvdevDevice>(fd, dev, std::move(identity)), 0};
  }

 private:
  std::string folder_;
};

// The key codes a keyboard may have: every one below the buttons, and those above them.
bool is_keyboard_code(int code) {
  return (code > 0 && code < BTN_MISC) || (code >= KEY_OK && code < BTN_DPAD_UP) ||
         (code >= KEY_ALS_TOGGLE && code < BTN_TRIGGER_HAPPY) ||
         (code > BTN_TRIGGER_HAPPY40 && code <= KEY_MAX);
}

class UinputKeyboard final : public VirtualKeyboard {
 public:
  UinputKeyboard(int fd, DeviceIdentity identity) : fd_(fd), identity_(std::move(identity)) {}
  ~UinputKeyboard() override {
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
  }
  UinputKeyboard(const UinputKeyboard&) = delete;
  UinputKeyboard& operator=(const UinputKeyboard&) = delete;
  // Its own event node, once it is known.
  void set_node(std::string path) { node_path_ = std::move(path); }
  int fd() const override { return fd_; }
  const DeviceIdentity& identity() const override { return identity_; }
  bool write(const InputEvent& event) override {
    input_event ev{};
    ev.type = event.type;
    ev.code = event.code;
    ev.value = event.value;
    for (;;) {
      const auto n = ::write(fd_, &ev, sizeof ev);
      if (n == static_cast<ssize_t>(sizeof ev)) return true;
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
  }
  void set_repeat(const RepeatSettings& settings) override {
    // EVIOCSREP on the virtual keyboard's own node.
    const int node = ::open(node_path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (node < 0) return;
    std::array<unsigned int, 2> rep = {static_cast<unsigned>(settings.delay_ms),
                                       static_cast<unsigned>(settings.period_ms)};
    ioctl(node, EVIOCSREP, rep.data());
    close(node);
  }
  std::optional<InputEvent> read_led() override {
    input_event ev{};
    while (::read(fd_, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev))
      if (ev.type == EV_LED) return InputEvent{microseconds(ev.time), ev.type, ev.code, ev.value};
    return std::nullopt;
  }

 private:
  int fd_;
  DeviceIdentity identity_;
  std::string node_path_;
};

// The event node of the input device `sysfs_name`, and its device number "13:70".
bool find_node(const std::string& sysfs_name, std::string& node, std::string& number) {
  const auto folder = "/sys/devices/virtual/input/" + sysfs_name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (!is_event_node(entry->d_name)) continue;
    node = std::string("/dev/input/") + entry->d_name;
    number = read_line(folder + "/" + entry->d_name + "/dev");
    found = true;
    break;
  }
  closedir(dir);
  return found;
}

// Waits, up to two seconds, until udev has seen the node (its database holds it) and the node
// is there; without udev, until the node is there.
void wait_for_udev(const std::string& node, const std::string& number) {
  struct stat st {};
  const bool udev = stat("/run/udev/control", &st) == 0;
  const auto database = "/run/udev/data/c" + number;
  for (int i = 0; i < 200; ++i) {
    if (stat(node.c_str(), &st) == 0 && (!udev || stat(database.c_str(), &st) == 0)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::unique_ptr<DeviceOpener> make_evdev_opener(std::string folder) {
  return std::make_unique<EvdevOpener>(std::move(folder));
}

std::unique_ptr<VirtualKeyboard> make_uinput_keyboard(const std::string& name, std::string& error,
                                                      const std::string& uinput) {
  const int fd = ::open(uinput.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = uinput + ": " + std::strerror(errno);
    return nullptr;
  }
  bool ok = ioctl(fd, UI_SET_EVBIT, EV_SYN) == 0 && ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 &&
            ioctl(fd, UI_SET_EVBIT, EV_LED) == 0 && ioctl(fd, UI_SET_EVBIT, EV_REP) == 0;
  for (int code = 0; ok && code <= KEY_MAX; ++code)
    if (is_keyboard_code(code)) ok = ioctl(fd, UI_SET_KEYBIT, code) == 0;
  for (const int led : {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA})
    ok = ok && ioctl(fd, UI_SET_LEDBIT, led) == 0;
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  setup.id.vendor = 0x4B53;  // "KS"
  setup.id.product = 0x0001;
  setup.id.version = 1;
  std::snprintf(setup.name, sizeof setup.name, "%s", name.c_str());
  ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
  std::array<char, 64> sysname{};
  ok = ok && ioctl(fd, UI_GET_SYSNAME(sysname.size()), sysname.data()) >= 0;
  if (!ok) {
    error = uinput + ": cannot create the virtual keyboard: " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  DeviceIdentity identity;
  identity.name = setup.name;
  identity.bustype = setup.id.bustype;
  identity.vendor = setup.id.vendor;
  identity.product = setup.id.product;
  identity.sysfs_name = sysname.data();
  identity.is_virtual = true;
  auto keyboard = std::make_unique<UinputKeyboard>(fd, identity);
  std::string node;
  std::string number;
  if (find_node(identity.sysfs_name, node, number)) {
    wait_for_udev(node, number);
    keyboard->set_node(node);
  }
  return keyboard;
}

}  // namespace platform::evdev
