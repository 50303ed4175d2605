#pragma once

#include <memory>
#include <string>

#include "platform/evdev/input_device.h"

// The real devices: evdev nodes read with libevdev, and the uinput virtual keyboard.
namespace platform::evdev {

// Opens the nodes of `folder` (/dev/input) with libevdev.
std::unique_ptr<DeviceOpener> make_evdev_opener(std::string folder = "/dev/input");

// Creates the virtual keyboard through `uinput` (/dev/uinput): keyboard only (every key code
// but the buttons, no axes), the lock LEDs and autorepeat, under `name` and its own IDs. It is
// returned once udev has seen its node, since what is written before that is lost. Null with
// `error` set when it cannot be made.
std::unique_ptr<VirtualKeyboard> make_uinput_keyboard(const std::string& name, std::string& error,
                                                      const std::string& uinput = "/dev/uinput");

}  // namespace platform::evdev
