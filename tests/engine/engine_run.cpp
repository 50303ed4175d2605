/*
 * Key names go in and readable text comes out, with the engine and a simulated clock in between.
 * The key methods move the clock on and hand an event to send, which stamps it with the current
 * time, passes it to the engine and keeps the verdict. Output stays in the engine until drain
 * collects it into out, which grows from call to call until a test clears it. Draining also moves
 * the clock up to the last output, so the next key follows it. The two rendering functions need
 * only a list of events and keep nothing between calls.
 */
#include "tests/engine/engine_run.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace engine_testing {

namespace {

struct Named {
  const char* name;
  int code;
};

// clang-format off
constexpr Named names[] = {
    {"esc", KEY_ESC}, {"1", KEY_1}, {"2", KEY_2}, {"3", KEY_3}, {"4", KEY_4}, {"5", KEY_5},
    {"6", KEY_6}, {"7", KEY_7}, {"8", KEY_8}, {"9", KEY_9}, {"0", KEY_0}, {"-", KEY_MINUS},
    {"=", KEY_EQUAL}, {"backsp", KEY_BACKSPACE}, {"tab", KEY_TAB}, {"q", KEY_Q}, {"w", KEY_W},
    {"e", KEY_E}, {"r", KEY_R}, {"t", KEY_T}, {"y", KEY_Y}, {"u", KEY_U}, {"i", KEY_I},
    {"o", KEY_O}, {"p", KEY_P}, {"[", KEY_LEFTBRACE}, {"]", KEY_RIGHTBRACE}, {"enter", KEY_ENTER},
    {"ctrl", KEY_LEFTCTRL}, {"a", KEY_A}, {"s", KEY_S}, {"d", KEY_D}, {"f", KEY_F}, {"g", KEY_G},
    {"h", KEY_H}, {"j", KEY_J}, {"k", KEY_K}, {"l", KEY_L}, {";", KEY_SEMICOLON},
    {"'", KEY_APOSTROPHE}, {"`", KEY_GRAVE}, {"shift", KEY_LEFTSHIFT}, {"\\", KEY_BACKSLASH},
    {"z", KEY_Z}, {"x", KEY_X}, {"c", KEY_C}, {"v", KEY_V}, {"b", KEY_B}, {"n", KEY_N},
    {"m", KEY_M}, {",", KEY_COMMA}, {".", KEY_DOT}, {"/", KEY_SLASH}, {"rshift", KEY_RIGHTSHIFT},
    {"*k", KEY_KPASTERISK}, {"alt", KEY_LEFTALT}, {"space", KEY_SPACE}, {"capslock", KEY_CAPSLOCK},
    {"f1", KEY_F1}, {"f2", KEY_F2}, {"numlock", KEY_NUMLOCK}, {"scrllock", KEY_SCROLLLOCK},
    {"7k", KEY_KP7}, {"8k", KEY_KP8}, {"9k", KEY_KP9}, {"-k", KEY_KPMINUS}, {"4k", KEY_KP4},
    {"5k", KEY_KP5}, {"6k", KEY_KP6}, {"+k", KEY_KPPLUS}, {"1k", KEY_KP1}, {"2k", KEY_KP2},
    {"3k", KEY_KP3}, {"0k", KEY_KP0}, {".k", KEY_KPDOT}, {"rctrl", KEY_RIGHTCTRL},
    {"enterk", KEY_KPENTER}, {"/k", KEY_KPSLASH}, {"ralt", KEY_RIGHTALT}, {"home", KEY_HOME},
    {"up", KEY_UP}, {"pgup", KEY_PAGEUP}, {"left", KEY_LEFT}, {"right", KEY_RIGHT},
    {"end", KEY_END}, {"down", KEY_DOWN}, {"pgdn", KEY_PAGEDOWN}, {"ins", KEY_INSERT},
    {"del", KEY_DELETE},
};

// The US layout: each key's character, unshifted and shifted.
constexpr std::string_view us_plain   = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
// Must stay aligned with us_plain, since typed uses one index for both: '2' is at index 1, and so
// is '@'.
constexpr std::string_view us_shifted = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
// clang-format on

}  // namespace

int code_of(std::string_view name) {
  for (const auto& n : names)
    if (name == n.name) return n.code;
  // The test fails here but runs on, so the caller still gets a code, 0.
  ADD_FAILURE() << "no key named " << name;
  return 0;
}

std::string name_of(int code) {
  for (const auto& n : names)
    if (code == n.code) return n.name;
  // At least two characters long, so typed shows such a key in angle brackets and not as a
  // character.
  return "#" + std::to_string(code);
}

std::string transitions(const std::vector<engine::Event>& events) {
  std::string text;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e.type == EV_SYN) continue;
    if (!text.empty()) text += ' ';
    text += e.value == 1 ? '+' : e.value == 0 ? '-' : '*';
    text += name_of(e.code);
    // Looks one event ahead: the report must come directly after the transition and carry the same
    // time. A transition at the end of the list counts as unsynced.
    const bool synced = i + 1 < events.size() && events[i + 1].type == EV_SYN &&
                        events[i + 1].code == SYN_REPORT && events[i + 1].time == e.time;
    if (!synced) text += "(no SYN)";
  }
  return text;
}

std::string typed(const std::vector<engine::Event>& events) {
  // Starts with all keys up and Caps Lock off on each call, so a Shift pressed before the list
  // begins is not seen.
  std::array<bool, KEY_CNT> down{};
  bool caps = false;
  std::string text;
  for (const auto& e : events) {
    if (e.type != EV_KEY) continue;
    down[e.code] = e.value != 0;
    // Releases and repeats have updated the held keys by now; only a first press adds text.
    if (e.value != 1) continue;
    if (e.code == KEY_CAPSLOCK) {
      caps = !caps;
      continue;
    }
    const bool shift = down[KEY_LEFTSHIFT] || down[KEY_RIGHTSHIFT];
    const bool ctrl = down[KEY_LEFTCTRL] || down[KEY_RIGHTCTRL];
    const bool alt = down[KEY_LEFTALT] || down[KEY_RIGHTALT];
    const auto name = name_of(e.code);
    if (name == "shift" || name == "rshift" || name == "ctrl" || name == "rctrl" || name == "alt" ||
        name == "ralt")
      continue;
    // Keypad names such as "7k" have two characters, so they are not looked up and come out as
    // <7k>.
    const auto at = name.size() == 1 ? us_plain.find(name[0]) : std::string_view::npos;
    if (name == "space" && !ctrl && !alt) {
      text += ' ';
    } else if (at != std::string_view::npos && !ctrl && !alt) {
      const bool letter = name[0] >= 'a' && name[0] <= 'z';
      // Caps Lock inverts Shift for letters alone: with both on, a gives 'a', while 2 still gives
      // '@'.
      text += (shift != (letter && caps)) ? us_shifted[at] : us_plain[at];
    } else {
      text += '<';
      if (ctrl) text += "C-";
      if (alt) text += "A-";
      if (shift) text += "S-";
      text += name;
      text += '>';
    }
  }
  return text;
}

void EngineRun::send(const engine::Event& event, int source) {
  auto timed = event;
  timed.time = now;
  // Holds the verdict of the latest event alone; after a tap it is that of the release.
  last = engine.handle(source, timed);
}

void EngineRun::down(std::string_view name, int source) {
  now += 10'000;
  send(engine::key_event(now, code_of(name), engine::key_value::down), source);
}
void EngineRun::up(std::string_view name, int source) {
  now += 10'000;
  send(engine::key_event(now, code_of(name), engine::key_value::up), source);
}
void EngineRun::repeat(std::string_view name, int source) {
  now += 10'000;
  send(engine::key_event(now, code_of(name), engine::key_value::repeat), source);
}
void EngineRun::tap(std::string_view name, int source) {
  down(name, source);
  up(name, source);
}

void EngineRun::chord(std::string_view names, int source) {
  std::vector<std::string> keys;
  std::istringstream words{std::string(names)};
  for (std::string word; words >> word;) keys.push_back(word);
  for (const auto& k : keys) down(k, source);
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) up(*k, source);
}

// Returns all of out, including what earlier calls collected. Each take_due call fills at most 64
// events, so the loop goes on until one yields none.
const std::vector<engine::Event>& EngineRun::drain(engine::Microseconds until) {
  std::array<engine::Event, 64> buffer;
  for (;;) {
    const auto n = engine.take_due(until, buffer);
    if (n == 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
  }
  // The maximum keeps the clock from running back when the last output is older than the last
  // input.
  if (!out.empty()) now = std::max(now, out.back().time);
  return out;
}

}  // namespace engine_testing
