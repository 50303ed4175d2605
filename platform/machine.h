#pragma once

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/video.h"

namespace platform {

// The PC the programs run on. It owns nothing; a backend builds the devices and passes
// them in.
struct Machine {
  Video& video;
  Keyboard& keyboard;
  Clock& clock;
  Disk& disk;
  Printer& printer;
  CommandInterpreter& shell;
};

}  // namespace platform
