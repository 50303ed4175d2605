/*
 * Types through a virtual keyboard of the running kernel: one end is made through uinput, the
 * other is the evdev node found by the sysfs name that both ends report. Key events written to the
 * first must come back from the second, and repeat settings must show there too. Where /dev/uinput
 * is not accessible the test is skipped.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/evdev/evdev_devices.h"

namespace platform::evdev {
namespace {

// A real virtual keyboard: made through /dev/uinput, found again as an evdev node, typed
// through and read back.
TEST(UinputKeyboard, TypesWhatIsWrittenToIt) {
  if (access("/dev/uinput", R_OK | W_OK) != 0)
    GTEST_SKIP() << "/dev/uinput cannot be opened here (" << std::strerror(errno)
                 << "): no real virtual keyboard to type through";
  std::string error;
  // The process number keeps test runs at the same time apart.
  const auto name = "keysuite test keyboard " + std::to_string(getpid());
  auto output = make_uinput_keyboard(name, error);
  ASSERT_NE(output, nullptr) << error;

  auto opener = make_evdev_opener();
  std::unique_ptr<InputDevice> node;
  for (const auto& path : opener->device_paths()) {
    auto opened = opener->open(path);
    if (opened.device && opened.device->identity().sysfs_name == output->identity().sysfs_name)
      node = std::move(opened.device);
  }
  ASSERT_NE(node, nullptr) << "no event node for " << output->identity().sysfs_name;
  EXPECT_TRUE(node->is_keyboard());
  EXPECT_TRUE(node->identity().is_virtual);
  EXPECT_EQ(node->identity().name, name);

  output->set_repeat({500, 40});
  EXPECT_EQ(node->repeat(), (RepeatSettings{500, 40}));

  // Each key event needs its SYN_REPORT, since evdev hands events to readers a finished report at
  // a time.
  for (const auto& event : {InputEvent{0, EV_KEY, KEY_Q, 1}, InputEvent{0, EV_SYN, SYN_REPORT, 0},
                            InputEvent{0, EV_KEY, KEY_Q, 0}, InputEvent{0, EV_SYN, SYN_REPORT, 0}})
    ASSERT_TRUE(output->write(event));
  std::vector<InputEvent> keys;
  // The two events may come in one wake or in two, so each round reads until nothing is left. The
  // limit of 5000 milliseconds makes a lost event fail instead of hang.
  while (keys.size() < 2) {
    pollfd ready{node->fd(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1) << "nothing came back";
    for (auto reading = node->read(); reading.status == Reading::Status::an_event;
         reading = node->read())
      if (reading.event.type == EV_KEY) keys.push_back(reading.event);
  }
  EXPECT_EQ(keys[0].code, KEY_Q);
  EXPECT_EQ(keys[0].value, 1);
  EXPECT_EQ(keys[1].value, 0);
}

}  // namespace
}  // namespace platform::evdev
