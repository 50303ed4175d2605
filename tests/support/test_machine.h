#pragma once

#include "platform/machine.h"
#include "tests/support/keys.h"
#include "tests/support/memory_disk.h"
#include "tests/support/recording_devices.h"
#include "tests/support/screen_reader.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/virtual_clock.h"

namespace testing_support {

// The in-memory PC: a readable screen, a scripted keyboard on a virtual clock, a disk in
// memory, a recording printer and a recording command interpreter.
struct TestMachine {
  explicit TestMachine(platform::AdapterType adapter = platform::AdapterType::vga_colour)
      : video(adapter) {}
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  platform::Video video;
  VirtualClock clock;
  ScriptedKeyboard keyboard{clock};
  MemoryDisk disk;
  RecordingPrinter printer;
  RecordingShell shell;
  platform::Machine machine{video, keyboard, clock, disk, printer, shell};

  operator platform::Machine&() { return machine; }
};

}  // namespace testing_support
