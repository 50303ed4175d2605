#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_engine.h"

// Drives the engine with keys as a test writes them and reads back what it sends.
namespace engine_testing {

// Short names of the keys the tests use: "a", "shift", "rshift", "ctrl", "esc", "f1", "-k", ...
int code_of(std::string_view name);
std::string name_of(int code);

// The transitions of an output as "+shift +t -t -shift" (repeats as "*t"); SYN_REPORT after
// each is checked, not shown.
std::string transitions(const std::vector<engine::Event>& events);

// What the output types on a US layout: the characters of the keys that went down, with
// Shift and Caps Lock applied; other keys as <name>, and keys with Ctrl or Alt held as
// <C-x>, <A-x>, <C-S-x>.
std::string typed(const std::vector<engine::Event>& events);

class EngineRun {
 public:
  explicit EngineRun(engine::EngineSettings settings = {}) : engine(settings) {}

  // Keys by name, each down or up at the next millisecond (10 ms after the last output
  // was due, so that each step starts with nothing queued).
  void down(std::string_view name, int source = 0);
  void up(std::string_view name, int source = 0);
  void repeat(std::string_view name, int source = 0);
  // Down then up.
  void tap(std::string_view name, int source = 0);
  // Every name of a blank-separated list down in turn, then all up in the reverse order.
  void chord(std::string_view names, int source = 0);
  void send(const engine::Event& event, int source = 0);

  // Everything due by the time given (by default everything queued).
  const std::vector<engine::Event>& drain(engine::Microseconds until = 1LL << 60);

  engine::KeyEngine engine;
  engine::Microseconds now = 1'000'000;
  std::vector<engine::Event> out;
  engine::Verdict last = engine::Verdict::go_on;
};

}  // namespace engine_testing
