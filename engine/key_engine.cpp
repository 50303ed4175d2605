#include "engine/key_engine.h"

#include <algorithm>

namespace engine {

namespace {

// Keys held down together at most, on all keyboards: more than any hands can hold.
constexpr std::size_t press_capacity = 512;
constexpr std::size_t queue_capacity = 4096;

constexpr std::array<int, 6> modifier_keys = {KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTCTRL,
                                              KEY_RIGHTCTRL, KEY_LEFTALT,    KEY_RIGHTALT};

bool is_modifier(int code) {
  return std::find(modifier_keys.begin(), modifier_keys.end(), code) != modifier_keys.end();
}

// The lock a key's down turns on or off.
std::uint16_t lock_of(int code) {
  switch (code) {
    case KEY_CAPSLOCK:
      return state_bit::caps_lock;
    case KEY_NUMLOCK:
      return state_bit::num_lock;
    case KEY_SCROLLLOCK:
      return state_bit::scroll_lock;
    default:
      return 0;
  }
}

constexpr std::uint16_t lock_bits =
    state_bit::caps_lock | state_bit::num_lock | state_bit::scroll_lock | state_bit::user_lock;

}  // namespace

KeyEngine::KeyEngine(EngineSettings settings)
    : settings_(settings),
      queue_(queue_capacity),
      holders_(key_code_count, 0),
      physical_(static_cast<std::size_t>(std::max(settings.sources, 1))),
      dropping_(physical_.size(), false),
      press_of_(physical_.size() * key_code_count, no_press),
      presses_(press_capacity) {
  settings_.sources = static_cast<int>(physical_.size());
  free_presses_.reserve(press_capacity);
  for (std::size_t i = press_capacity; i-- > 0;)
    free_presses_.push_back(static_cast<std::uint16_t>(i));
}

void KeyEngine::load(std::shared_ptr<const Table> table, Microseconds now) {
  table_ = std::move(table);
  release_unheld(now);
}

std::uint16_t KeyEngine::state() const {
  std::uint16_t bits = locks_;
  if (output_.test(KEY_LEFTSHIFT) || output_.test(KEY_RIGHTSHIFT)) bits |= state_bit::shift;
  if (output_.test(KEY_LEFTCTRL) || output_.test(KEY_RIGHTCTRL)) bits |= state_bit::ctrl;
  if (output_.test(KEY_LEFTALT) || output_.test(KEY_RIGHTALT)) bits |= state_bit::alt;
  if (user_) bits |= state_bit::user;
  return bits;
}

void KeyEngine::set_locks(std::uint16_t locks) {
  locks_ = static_cast<std::uint16_t>(locks & lock_bits);
}

bool KeyEngine::idle() const {
  if (!queue_.empty() || queue_.sent_down().any()) return false;
  return std::none_of(physical_.begin(), physical_.end(),
                      [](const KeySet& keys) { return keys.any(); });
}

Verdict KeyEngine::handle(int source, const Event& event) {
  if (stopped_ || source < 0 || source >= settings_.sources) return Verdict::go_on;
  const auto index = static_cast<std::size_t>(source);
  if (event.type == EV_SYN) {
    if (event.code == SYN_DROPPED) dropping_[index] = true;
    if (event.code == SYN_REPORT) dropping_[index] = false;
    return Verdict::go_on;
  }
  if (dropping_[index] || !is_key_event(event)) return Verdict::go_on;
  const int code = event.code;
  const bool was_down = physical_[index].test(code);
  switch (event.value) {
    case key_value::down:
      if (was_down) return Verdict::go_on;
      physical_[index].set(code);
      if (panic_chord_down()) {
        release_everything(event.time);
        return Verdict::panic;
      }
      key_down(source, code, event.time);
      break;
    case key_value::up:
      if (!was_down) return Verdict::go_on;
      physical_[index].reset(code);
      key_up(source, code, event.time);
      break;
    case key_value::repeat:
      if (was_down) key_repeat(source, code, event.time);
      break;
    default:
      break;
  }
  return Verdict::go_on;
}

bool KeyEngine::panic_chord_down() const {
  return std::all_of(panic_chord.begin(), panic_chord.end(), [&](int code) {
    return std::any_of(physical_.begin(), physical_.end(),
                       [&](const KeySet& keys) { return keys.test(code); });
  });
}

void KeyEngine::resync(int source, const KeySet& down_now, Microseconds now) {
  if (stopped_ || source < 0 || source >= settings_.sources) return;
  const auto index = static_cast<std::size_t>(source);
  dropping_[index] = false;
  KeySet gone;
  physical_[index].for_each([&](int code) {
    if (!down_now.test(code)) gone.set(code);
  });
  gone.for_each([&](int code) {
    physical_[index].reset(code);
    key_up(source, code, now);
  });
}

void KeyEngine::release_everything(Microseconds now) {
  queue_.drop_all();
  for (auto& press : presses_) press = Press{};
  free_presses_.clear();
  for (std::size_t i = press_capacity; i-- > 0;)
    free_presses_.push_back(static_cast<std::uint16_t>(i));
  std::fill(press_of_.begin(), press_of_.end(), no_press);
  for (auto& keys : physical_) keys = KeySet{};
  std::fill(holders_.begin(), holders_.end(), 0);
  user_ = false;
  user_holders_ = 0;
  output_ = queue_.sent_down();
  output_.for_each([&](int code) { send(code, key_value::up, 0, 0, now); });
  stopped_ = true;
}

std::uint16_t KeyEngine::new_press() {
  if (free_presses_.empty()) return no_press;
  const auto index = free_presses_.back();
  free_presses_.pop_back();
  presses_[index].in_use = true;
  return index;
}

void KeyEngine::key_down(int source, int code, Microseconds now) {
  const auto index = new_press();
  if (index == no_press) return;  // more keys down than hands hold: this one does nothing
  press_of(source, code) = index;
  auto& press = presses_[index];
  const Definition* definition = table_ ? table_->find(code, state()) : nullptr;
  if (definition == nullptr) {
    hold(press, code, 0, now);
    return;
  }
  press.table = table_;
  press.definition = definition;
  run(press, true, now);
}

void KeyEngine::key_up(int source, int code, Microseconds now) {
  auto& slot = press_of(source, code);
  const auto index = slot;
  if (index == no_press) return;
  slot = no_press;
  auto& press = presses_[index];
  if (press.definition != nullptr) run(press, false, now);
  end_press(index, now);
}

void KeyEngine::key_repeat(int source, int code, Microseconds now) {
  const auto index = press_of(source, code);
  if (index == no_press) return;
  const auto& press = presses_[index];
  const int repeated = press.definition != nullptr ? press.repeat_code : code;
  if (repeated != 0 && press.held.test(repeated) && output_.test(repeated))
    queue_.push(now, repeated, key_value::repeat, 0, 0);
}

void KeyEngine::end_press(std::uint16_t index, Microseconds now) {
  auto& press = presses_[index];
  const auto gap = press.definition != nullptr && press.definition->gap >= 0
                       ? press.definition->gap
                       : (press.definition != nullptr ? settings_.timing.gap : 0);
  const auto held = press.held;
  held.for_each([&](int code) { let_go(press, code, gap, now); });
  if (press.holds_user && --user_holders_ == 0) user_ = false;
  press = Press{};
  free_presses_.push_back(index);
}

void KeyEngine::run(Press& press, bool press_half, Microseconds now) {
  const auto& definition = *press.definition;
  const auto first = press_half ? definition.press_first : definition.release_first;
  const auto count = press_half ? definition.press_count : definition.release_count;
  const auto gap = definition.gap >= 0 ? definition.gap : settings_.timing.gap;
  const Step* steps = press.table->steps(first);
  for (std::uint32_t i = 0; i < count; ++i) run_step(press, steps[i], gap, now);
}

void KeyEngine::run_step(Press& press, const Step& step, Microseconds gap, Microseconds now) {
  const int code = step.code;
  switch (step.kind) {
    case StepKind::down:
      if (!is_key_code(code)) return;
      if (output_.test(code) && !is_modifier(code)) send(code, key_value::up, gap, 0, now);
      hold(press, code, gap, now);
      press.repeat_code = static_cast<std::uint16_t>(code);
      return;
    case StepKind::up:
      if (!is_key_code(code)) return;
      if (press.held.test(code)) {
        press.held.reset(code);
        --holders_[static_cast<std::size_t>(code)];
      }
      if (output_.test(code)) send(code, key_value::up, gap, 0, now);
      return;
    case StepKind::tap:
      if (!is_key_code(code)) return;
      if (output_.test(code)) {
        if (is_modifier(code)) return;  // a modifier already down stays as it is
        send(code, key_value::up, gap, 0, now);
      }
      send(code, key_value::down, gap, 0, now);
      send(code, key_value::up, gap, settings_.timing.hold, now);
      return;
    case StepKind::save:
      saved_modifiers_ = KeySet{};
      for (const int m : modifier_keys) saved_modifiers_.set(m, output_.test(m));
      saved_user_ = user_;
      return;
    case StepKind::clear:
      for (const int m : modifier_keys)
        if (output_.test(m)) send(m, key_value::up, gap, 0, now);
      user_ = false;
      return;
    case StepKind::restore:
      for (const int m : modifier_keys) {
        // A modifier let go since SAVE stays up: nothing would hold it down any more.
        const bool held = holders_[static_cast<std::size_t>(m)] > 0;
        if (saved_modifiers_.test(m) && held && !output_.test(m))
          send(m, key_value::down, gap, 0, now);
        if (!saved_modifiers_.test(m) && output_.test(m)) send(m, key_value::up, gap, 0, now);
      }
      user_ = saved_user_;
      return;
    case StepKind::user_down:
      if (!press.holds_user) {
        press.holds_user = true;
        ++user_holders_;
      }
      user_ = true;
      return;
    case StepKind::user_up:
      if (press.holds_user) {
        press.holds_user = false;
        --user_holders_;
      }
      user_ = false;
      return;
    case StepKind::user_lock_toggle:
      locks_ ^= state_bit::user_lock;
      return;
  }
}

void KeyEngine::hold(Press& press, int code, Microseconds gap, Microseconds now) {
  if (!press.held.test(code)) {
    press.held.set(code);
    ++holders_[static_cast<std::size_t>(code)];
  }
  if (!output_.test(code)) send(code, key_value::down, gap, 0, now);
}

void KeyEngine::let_go(Press& press, int code, Microseconds gap, Microseconds now) {
  if (!press.held.test(code)) return;
  press.held.reset(code);
  auto& count = holders_[static_cast<std::size_t>(code)];
  if (--count == 0 && output_.test(code)) send(code, key_value::up, gap, 0, now);
}

void KeyEngine::send(int code, std::int32_t value, Microseconds gap, Microseconds hold,
                     Microseconds now) {
  queue_.push(now, code, value, gap, hold);
  output_.set(code, value != key_value::up);
  if (value == key_value::down) locks_ ^= lock_of(code);
}

void KeyEngine::release_unheld(Microseconds now) {
  KeySet unheld;
  output_.for_each([&](int code) {
    if (holders_[static_cast<std::size_t>(code)] == 0) unheld.set(code);
  });
  unheld.for_each([&](int code) { send(code, key_value::up, settings_.timing.gap, 0, now); });
  if (user_holders_ == 0) user_ = false;
}

}  // namespace engine
