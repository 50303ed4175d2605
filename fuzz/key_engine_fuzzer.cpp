// The key engine on random definitions and random events from several keyboards: what it
// sends is a well-formed stream (each transition followed by its SYN_REPORT, never a key down
// twice or up when it is up, times in order), and once every key of every keyboard is up
// again and the queue has gone out, no key is left down.
//
// Input: [definition count][each definition: key, held, not held, press count, release count,
// then two bytes a step][the events: two bytes each, until the input ends].
#include <array>
#include <cstdint>
#include <vector>

#include "engine/compiled_table.h"
#include "engine/key_engine.h"
#include "engine/linux_keys.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzzing::require;
using language::Action;
using language::ActionKind;
using language::Key;

// Few keys, so that definitions and events meet: the panic chord's, modifiers, locks, letters.
constexpr std::array<Key, 16> keys = {
    Key::a,          Key::b,           Key::l,         Key::esc,      Key::backspace, Key::enter,
    Key::left_shift, Key::right_shift, Key::left_ctrl, Key::left_alt, Key::caps_lock, Key::num_lock,
    Key::keypad_7,   Key::f1,          Key::user,      Key::user_lock};
constexpr int sources = 3;

Key key_from(std::uint8_t byte) {
  return keys[byte % keys.size()];
}

Action action_from(std::uint16_t word) {
  const auto kind = static_cast<ActionKind>(1 + (word >> 8) % language::action_kind_count);
  const auto low = static_cast<std::uint8_t>(word & 0xFF);
  switch (kind) {
    case ActionKind::key_down:
      return Action::down(key_from(low));
    case ActionKind::key_up:
      return Action::up(key_from(low));
    case ActionKind::force_down:
      return Action::force_down(static_cast<language::Modifier>(low % language::modifier_count));
    case ActionKind::force_up:
      return Action::force_up(static_cast<language::Modifier>(low % language::modifier_count));
    case ActionKind::save:
      return Action::save();
    case ActionKind::clear:
      return Action::clear();
    case ActionKind::restore:
      return Action::restore();
    case ActionKind::alt_code:
      return Action::alt_code(low);
  }
  return Action::save();
}

language::CompiledDefinitions definitions_from(fuzzing::FuzzInput& input) {
  language::CompiledDefinitions compiled;
  const int count = input.byte() % 12;
  for (int d = 0; d < count; ++d) {
    language::CompiledDefinition definition;
    definition.key = key_from(input.byte());
    definition.condition.held = input.byte();
    definition.condition.not_held = input.byte();
    const int press = input.byte() % 10;
    const int release = input.byte() % 10;
    for (int i = 0; i < press; ++i) definition.press.push_back(action_from(input.word()));
    for (int i = 0; i < release; ++i) definition.release.push_back(action_from(input.word()));
    compiled.definitions.push_back(definition);
  }
  return compiled;
}

// Checks each event as it goes out.
class OutputCheck {
 public:
  void take(engine::KeyEngine& engine, engine::Microseconds until) {
    std::array<engine::Event, 32> events;
    for (std::size_t n; (n = engine.take_due(until, events)) > 0;) {
      require(n % 2 == 0, "a transition without its SYN_REPORT");
      for (std::size_t i = 0; i < n; i += 2) check(events[i], events[i + 1]);
    }
  }
  const engine::KeySet& down() const { return down_; }

 private:
  void check(const engine::Event& key, const engine::Event& syn) {
    require(key.type == EV_KEY && engine::is_key_code(key.code), "not a key event");
    require(syn.type == EV_SYN && syn.code == SYN_REPORT && syn.time == key.time,
            "a transition not followed by its SYN_REPORT");
    require(key.time >= last_time_, "events out of time order");
    last_time_ = key.time;
    const bool was_down = down_.test(key.code);
    if (key.value == engine::key_value::down) require(!was_down, "a key sent down twice");
    if (key.value == engine::key_value::up) require(was_down, "a key sent up that was not down");
    if (key.value == engine::key_value::repeat) require(was_down, "a repeat of a key that is up");
    down_.set(key.code, key.value != engine::key_value::up);
  }
  engine::KeySet down_;
  engine::Microseconds last_time_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  engine::EngineSettings settings;
  settings.sources = sources;
  engine::KeyEngine engine(settings);
  engine::Microseconds now = 1;
  engine.load(engine::table_of(definitions_from(input)), now);
  OutputCheck output;
  std::array<engine::KeySet, sources> held{};

  while (!input.empty() && !engine.stopped()) {
    const auto word = input.word();
    const int source = (word >> 14) % sources;
    const int what = (word >> 11) & 7;
    const int code = engine::linux_key_code(key_from(static_cast<std::uint8_t>(word)));
    now += (word >> 8) & 7 ? 300 : 5000;
    engine::Event event = engine::key_event(now, code, engine::key_value::down);
    switch (what) {
      case 0:
      case 1:
        held[source].set(code);
        break;
      case 2:
      case 3:
        event.value = engine::key_value::up;
        held[source].reset(code);
        break;
      case 4:
        event.value = engine::key_value::repeat;
        break;
      case 5:
        event = {now, EV_SYN, static_cast<std::uint16_t>(word & 1 ? SYN_DROPPED : SYN_REPORT), 0};
        break;
      case 6:
        engine.load(word & 1 ? nullptr : engine::table_of(definitions_from(input)), now);
        output.take(engine, now);
        continue;
      default:
        engine.set_locks(static_cast<std::uint16_t>(word & 0xF0));
        continue;
    }
    const auto verdict = engine.handle(source, event);
    if (verdict == engine::Verdict::resync) engine.resync(source, held[source], now);
    output.take(engine, now);
  }

  // Every key up on every keyboard, a report ending any drop, and the queue let out.
  for (int s = 0; s < sources; ++s) {
    now += 1000;
    if (engine.handle(s, engine::report_event(now)) == engine::Verdict::resync)
      engine.resync(s, held[s], now);
    held[s].for_each(
        [&](int code) { engine.handle(s, engine::key_event(now, code, engine::key_value::up)); });
  }
  output.take(engine, engine::Microseconds{1} << 60);
  require(!output.down().any(), "a key left down once every key is up");
  require(output.down() == engine.sent_down(), "the engine's keys down are not those sent");
  return 0;
}
