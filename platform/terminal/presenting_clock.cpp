/*
 * Presents before waiting; the deadline is passed on unchanged, so presenting does not move it.
 */
#include "platform/terminal/presenting_clock.h"

namespace terminal {

void PresentingClock::sleep_until(std::chrono::nanoseconds deadline) {
  presenter_.present();
  host_.sleep_until(deadline);
}

}  // namespace terminal
