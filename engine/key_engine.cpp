/*
 * Turns key events from several keyboards into the transitions of one virtual keyboard, either
 * running the steps of a matching definition or passing the key through. handle() filters the
 * events, records the key in physical_ and starts a Press; the key's up finds that Press again
 * through press_of_, runs its RELEASE steps and ends it. Downs and ups go out through send(),
 * which updates output_ and locks_ at once, so later lookups see what has been decided even while
 * it still waits in the queue. holders_ counts the presses behind each output key, so an ending
 * press sends up only keys no other press holds.
 */
#include "engine/key_engine.h"

#include <algorithm>

namespace engine {

namespace {

// Keys held down together at most, on all keyboards: more than any hands can hold.
constexpr std::size_t press_capacity = 512;
// Room made up front; with more transitions waiting than this, the queue doubles its ring, which
// allocates.
constexpr std::size_t queue_capacity = 4096;

struct KeyPair {
  int left, right;
};
// The keys that hold Shift, Ctrl and Alt, by modifier number.
constexpr std::array<KeyPair, 3> modifier_keys = {
    {{KEY_LEFTSHIFT, KEY_RIGHTSHIFT}, {KEY_LEFTCTRL, KEY_RIGHTCTRL}, {KEY_LEFTALT, KEY_RIGHTALT}}};
// The keys that turn Caps Lock, Num Lock and Scroll Lock over, by modifier number less 4.
constexpr std::array<int, 3> lock_keys = {KEY_CAPSLOCK, KEY_NUMLOCK, KEY_SCROLLLOCK};
// Indexed by the digit itself: entry 7 is KEY_KP7.
constexpr std::array<int, 10> keypad_digits = {KEY_KP0, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4,
                                               KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9};

// Modifier numbers are bit positions in the state word: Caps Lock, number 4, is bit 0x10.
constexpr std::uint16_t bit_of(int modifier) {
  return static_cast<std::uint16_t>(1U << modifier);
}
// These modifiers are active while a key is down, and their numbers index modifier_keys directly.
constexpr bool is_held_modifier(int modifier) {
  return modifier >= modifier::shift && modifier <= modifier::alt;
}
// These are turned over by a key's down. User Lock is not among them: it has no key to tap, so its
// bit is changed directly.
constexpr bool is_key_lock(int modifier) {
  return modifier >= modifier::caps_lock && modifier <= modifier::scroll_lock;
}

bool is_modifier_key(int code) {
  return std::any_of(modifier_keys.begin(), modifier_keys.end(),
                     [&](const KeyPair& pair) { return code == pair.left || code == pair.right; });
}

// The lock a key's down turns over.
std::uint16_t lock_of(int code) {
  // KEY_NUMLOCK is entry 1, so it gives bit_of(4 + 1) = 0x20.
  for (std::size_t i = 0; i < lock_keys.size(); ++i)
    if (lock_keys[i] == code) return bit_of(modifier::caps_lock + static_cast<int>(i));
  // No bit: the exclusive or in send() then leaves locks_ as it is.
  return 0;
}

constexpr std::uint16_t lock_bits =
    state_bit::caps_lock | state_bit::num_lock | state_bit::scroll_lock | state_bit::user_lock;

}  // namespace

// At least one keyboard is set up, even for a count of 0 or less. The per-keyboard vectors take
// their size from physical_, which must stay declared before them. presses_ is never resized, so
// references to a Press stay valid while steps run.
KeyEngine::KeyEngine(EngineSettings settings)
    : settings_(settings),
      queue_(queue_capacity),
      holders_(key_code_count, 0),
      physical_(static_cast<std::size_t>(std::max(settings.sources, 1))),
      dropping_(physical_.size(), false),
      press_of_(physical_.size() * key_code_count, no_press),
      presses_(press_capacity) {
  // Keeps the bounds checks in handle() and resync() equal to the number of keyboards really set
  // up.
  settings_.sources = static_cast<int>(physical_.size());
  free_presses_.reserve(press_capacity);
  // Filled from the top down, so that pop_back() hands out index 0 first.
  for (std::size_t i = press_capacity; i-- > 0;)
    free_presses_.push_back(static_cast<std::uint16_t>(i));
}

// Running presses hold their own pointer to the old table, so replacing table_ does not pull their
// definitions away.
void KeyEngine::load(std::shared_ptr<const Table> table, Microseconds now) {
  table_ = std::move(table);
  release_unheld(now);
}

// Shift, Ctrl and Alt are read from output_, not from the physical keys: a Shift that a definition
// has sent up no longer counts, even while the user's finger is on it.
std::uint16_t KeyEngine::state() const {
  std::uint16_t bits = locks_;
  for (int m = modifier::shift; m <= modifier::alt; ++m) {
    const auto& pair = modifier_keys[static_cast<std::size_t>(m)];
    if (output_.test(pair.left) || output_.test(pair.right)) bits |= bit_of(m);
  }
  if (user_) bits |= state_bit::user;
  return bits;
}

// Replaces the four lock bits together, User Lock included; other bits of the argument are
// ignored.
void KeyEngine::set_locks(std::uint16_t locks) {
  locks_ = static_cast<std::uint16_t>((locks_ & ~lock_bits) | (locks & lock_bits));
}

// The queue and the sent keys are both looked at, since a key can be down on the output with
// nothing left to send, or still be waiting for its down.
bool KeyEngine::idle() const {
  if (!queue_.empty() || queue_.sent_down().any()) return false;
  return std::none_of(physical_.begin(), physical_.end(),
                      [](const KeySet& keys) { return keys.any(); });
}

Verdict KeyEngine::handle(int source, const Event& event) {
  if (stopped_ || source < 0 || source >= settings_.sources) return Verdict::go_on;
  const auto index = static_cast<std::size_t>(source);
  // After SYN_DROPPED the keyboard's events are skipped until its SYN_REPORT. Only that report
  // asks for a resync, as the key states are incomplete before it.
  if (event.type == EV_SYN) {
    if (event.code == SYN_DROPPED) dropping_[index] = true;
    if (event.code == SYN_REPORT && dropping_[index]) {
      dropping_[index] = false;
      return Verdict::resync;
    }
    return Verdict::go_on;
  }
  if (dropping_[index] || !is_key_event(event)) return Verdict::go_on;
  const int code = event.code;
  const bool was_down = physical_[index].test(code);
  switch (event.value) {
    case key_value::down:
      // A second down without an up would start another Press and overwrite the slot of the first,
      // which could then never be ended.
      if (was_down) return Verdict::go_on;
      // Recorded before the chord is tested, so that the key completing the chord counts, and
      // before key_down(), so that it starts no definition.
      physical_[index].set(code);
      if (panic_chord_down()) {
        release_everything(event.time);
        return Verdict::panic;
      }
      key_down(source, code, event.time);
      break;
    case key_value::up:
      // The up of a key whose down was never taken, such as one pressed while events were dropped,
      // has no press to end.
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

// Each key of the chord may be on a different keyboard.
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
  // Collected first and released afterwards, because physical_ must not change while it is being
  // walked. Keys in down_now that the engine never saw go down are not started; handle() ignores
  // their later up.
  KeySet gone;
  physical_[index].for_each([&](int code) {
    if (!down_now.test(code)) gone.set(code);
  });
  gone.for_each([&](int code) {
    physical_[index].reset(code);
    key_up(source, code, now);
  });
}

// The order matters: once the queue is emptied, sent_down() is exactly what the system still sees
// as down, and output_ is set back to that before the ups are queued. No RELEASE steps run.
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
  // A copy, since send() clears bits of output_ during the walk.
  const auto down = output_;
  down.for_each([&](int code) { send(code, key_value::up, 0, 0, now); });
  stopped_ = true;
}

// Slots come back already reset, so only in_use needs setting. Gives no_press when all are taken.
std::uint16_t KeyEngine::new_press() {
  if (free_presses_.empty()) return no_press;
  const auto index = free_presses_.back();
  free_presses_.pop_back();
  presses_[index].in_use = true;
  return index;
}

// A definition's own gap wins when it is 0 or more; a negative one stands for the setting. A key
// passed through has no definition and asks for no gap.
Microseconds KeyEngine::gap_of(const Press& press) const {
  if (press.definition == nullptr) return 0;
  return press.definition->gap >= 0 ? press.definition->gap : settings_.timing.gap;
}

void KeyEngine::key_down(int source, int code, Microseconds now) {
  const auto index = new_press();
  if (index == no_press) return;  // more keys down than hands hold: this one does nothing
  press_of(source, code) = index;
  auto& press = presses_[index];
  // Looked up before the key itself is held, so a Shift key is matched against the state without
  // its own Shift.
  const Definition* definition = table_ ? table_->find(code, state()) : nullptr;
  if (definition == nullptr) {
    hold(press, code, 0, now);
    return;
  }
  // Table, state and locks are kept before any step runs: RELEASE steps must come from this same
  // table, and RESTORE and give_back_moved() need the values from before the steps changed them.
  press.table = table_;
  press.definition = definition;
  press.saved = state();
  press.locks_at_down = locks_;
  run(press, true, now);
}

void KeyEngine::key_up(int source, int code, Microseconds now) {
  auto& slot = press_of(source, code);
  const auto index = slot;
  if (index == no_press) return;
  // Cleared before end_press() frees the index, which the next key down may be given.
  slot = no_press;
  auto& press = presses_[index];
  // RELEASE steps need the definition and the held keys, which end_press() wipes.
  if (press.definition != nullptr) run(press, false, now);
  end_press(index, now);
}

void KeyEngine::key_repeat(int source, int code, Microseconds now) {
  const auto index = press_of(source, code);
  if (index == no_press) return;
  const auto& press = presses_[index];
  const int repeated = press.definition != nullptr ? press.repeat_code : code;
  // Repeats only while this press still holds the key and it is down on the output; a definition
  // that sent its key up again repeats nothing. A repeat changes neither output_ nor locks_, so it
  // skips send().
  if (repeated != 0 && press.held.test(repeated) && output_.test(repeated))
    queue_.push(now, repeated, key_value::repeat, 0, 0);
}

// Held keys are let go first, so that holders_ no longer counts this press when give_back_moved()
// compares it with the output. The slot is reset last, as both steps read it.
void KeyEngine::end_press(std::uint16_t index, Microseconds now) {
  auto& press = presses_[index];
  const auto gap = gap_of(press);
  // A copy, because let_go() removes keys from press.held during the walk.
  const auto held = press.held;
  held.for_each([&](int code) { let_go(press, code, gap, now); });
  unhold_user(press);
  give_back_moved(press, gap, now);
  press = Press{};
  free_presses_.push_back(index);
}

void KeyEngine::run(Press& press, bool press_half, Microseconds now) {
  const auto& definition = *press.definition;
  const auto first = press_half ? definition.press_first : definition.release_first;
  const auto count = press_half ? definition.press_count : definition.release_count;
  const auto gap = gap_of(press);
  // Taken from the press's table, not table_, which load() may have replaced since the key went
  // down.
  const Step* steps = press.table->steps(first);
  for (std::uint32_t i = 0; i < count; ++i) run_step(press, steps[i], gap, now);
}

void KeyEngine::run_step(Press& press, const Step& step, Microseconds gap, Microseconds now) {
  const int value = step.value;
  switch (step.kind) {
    case StepKind::down:
      // A number that is no key code must not reach holders_, which is indexed without a check.
      if (!is_key_code(value)) return;
      // Down again: up first, or the system sees one key. A modifier down is down.
      if (output_.test(value) && !is_modifier_key(value)) send(value, key_value::up, gap, 0, now);
      // After the up above, output_ is clear and hold() sends a new down. For a modifier already
      // down it only adds this press as a holder.
      hold(press, value, gap, now);
      press.repeat_code = static_cast<std::uint16_t>(value);
      return;
    case StepKind::up:
      if (!is_key_code(value)) return;
      // The up is sent even if another press holds the key. That press keeps its count, and finds
      // output_ clear when it lets go, so no second up follows.
      unhold(press, value);
      if (output_.test(value)) send(value, key_value::up, gap, 0, now);
      return;
    case StepKind::tap:
      if (is_key_code(value)) tap(value, gap, now);
      return;
    case StepKind::force_down:
      if (value < modifier::count) make_active(press, value, gap, now);
      return;
    case StepKind::force_up:
      if (value < modifier::count) make_inactive(press, value, gap, now);
      return;
    case StepKind::save:
      press.saved = state();
      return;
    case StepKind::clear:
      for (int m = 0; m < modifier::count; ++m) make_inactive(press, m, gap, now);
      return;
    // Each modifier is brought to its saved bit; those already there send nothing. All are marked
    // as moved, so the end of the press still gives them back.
    case StepKind::restore:
      for (int m = 0; m < modifier::count; ++m) {
        if ((press.saved & bit_of(m)) != 0)
          make_active(press, m, gap, now);
        else
          make_inactive(press, m, gap, now);
      }
      return;
    case StepKind::alt_code: {
      // Alt held while the keypad types the decimal digits of the code.
      std::array<std::uint8_t, 3> digits{};
      std::size_t n = 0;
      // Digits are stored last first and tapped in reverse: 65 is stored as 5, 6 and typed 6, 5.
      // The mask keeps the code to 255, which fits three digits, and n == 0 lets code 0 type one
      // 0.
      for (int code = value & 0xFF; n == 0 || code > 0; code /= 10)
        digits[n++] = static_cast<std::uint8_t>(code % 10);
      make_active(press, modifier::alt, gap, now);
      while (n-- > 0) tap(keypad_digits[digits[n]], gap, now);
      // Sends up both Alt keys, also one the user holds; that one is sent down again when the
      // press ends.
      make_inactive(press, modifier::alt, gap, now);
      return;
    }
    case StepKind::user_down:
      hold_user(press);
      // Set apart from the count: another press may have forced User off while this one still
      // holds it, and hold_user() then returns early.
      user_ = true;
      return;
    case StepKind::user_up:
      unhold_user(press);
      return;
    case StepKind::user_lock_toggle:
      // Not marked as moved, so the change outlasts the press.
      locks_ ^= state_bit::user_lock;
      return;
  }
}

void KeyEngine::make_active(Press& press, int modifier, Microseconds gap, Microseconds now) {
  // Marked even when nothing has to change, so that the end of the press checks this modifier.
  press.moved |= bit_of(modifier);
  if (is_held_modifier(modifier)) {
    // Either side will do; only when both are up is the left key sent down.
    if ((state() & bit_of(modifier)) == 0)
      hold(press, modifier_keys[static_cast<std::size_t>(modifier)].left, gap, now);
  } else if (modifier == modifier::user) {
    hold_user(press);
    user_ = true;
  } else if (is_key_lock(modifier)) {
    // The tap's down turns the bit in locks_ over through send().
    if ((locks_ & bit_of(modifier)) == 0)
      tap(lock_keys[static_cast<std::size_t>(modifier - modifier::caps_lock)], gap, now);
  } else {
    locks_ |= state_bit::user_lock;
  }
}

void KeyEngine::make_inactive(Press& press, int modifier, Microseconds gap, Microseconds now) {
  press.moved |= bit_of(modifier);
  if (is_held_modifier(modifier)) {
    const auto& pair = modifier_keys[static_cast<std::size_t>(modifier)];
    for (const int code : {pair.left, pair.right}) {
      // Only this press's hold is given up. Other holders stay counted in holders_ although the
      // key goes up, and that is how give_back_moved() knows to send it down again.
      unhold(press, code);
      if (output_.test(code)) send(code, key_value::up, gap, 0, now);
    }
  } else if (modifier == modifier::user) {
    unhold_user(press);
    user_ = false;
  } else if (is_key_lock(modifier)) {
    if ((locks_ & bit_of(modifier)) != 0)
      tap(lock_keys[static_cast<std::size_t>(modifier - modifier::caps_lock)], gap, now);
  } else {
    locks_ &= static_cast<std::uint16_t>(~state_bit::user_lock);
  }
}

// Once a definition's RELEASE steps have run, the modifiers it moved are again what the
// user's own keys (and the definitions still held) give, and the locks it moved are again as
// they were when its key went down.
void KeyEngine::give_back_moved(Press& press, Microseconds gap, Microseconds now) {
  for (int m = modifier::shift; m <= modifier::alt; ++m) {
    if ((press.moved & bit_of(m)) == 0) continue;
    const auto& pair = modifier_keys[static_cast<std::size_t>(m)];
    for (const int code : {pair.left, pair.right}) {
      const bool held = holders_[static_cast<std::size_t>(code)] > 0;
      // With left Shift held by the user and forced up by a definition, holders_ is 1 and the
      // output is up, so a down is sent. When the two agree, nothing is.
      if (held != output_.test(code))
        send(code, held ? key_value::down : key_value::up, gap, 0, now);
    }
  }
  if ((press.moved & state_bit::user) != 0) user_ = user_holders_ > 0;
  for (int m = modifier::caps_lock; m <= modifier::user_lock; ++m) {
    const auto bit = bit_of(m);
    // Caps Lock on at the key's down and forced off since gives 0 against 0x10, so it is tapped
    // back on. A lock that is already back as it was gets no tap.
    if ((press.moved & bit) == 0 || (locks_ & bit) == (press.locks_at_down & bit)) continue;
    if (is_key_lock(m))
      tap(lock_keys[static_cast<std::size_t>(m - modifier::caps_lock)], gap, now);
    else
      locks_ ^= bit;
  }
}

// The flag makes a press count once, however many of its steps ask for User.
void KeyEngine::hold_user(Press& press) {
  if (press.holds_user) return;
  press.holds_user = true;
  ++user_holders_;
}

void KeyEngine::unhold_user(Press& press) {
  if (!press.holds_user) return;
  press.holds_user = false;
  // The last holder to let go turns User off.
  if (--user_holders_ == 0) user_ = false;
}

void KeyEngine::hold(Press& press, int code, Microseconds gap, Microseconds now) {
  // Counted once per press, so that one unhold() balances it.
  if (!press.held.test(code)) {
    press.held.set(code);
    ++holders_[static_cast<std::size_t>(code)];
  }
  if (!output_.test(code)) send(code, key_value::down, gap, 0, now);
}

// Changes the count only; whether an up is sent is left to the caller.
void KeyEngine::unhold(Press& press, int code) {
  if (!press.held.test(code)) return;
  press.held.reset(code);
  --holders_[static_cast<std::size_t>(code)];
}

void KeyEngine::let_go(Press& press, int code, Microseconds gap, Microseconds now) {
  if (!press.held.test(code)) return;
  unhold(press, code);
  // The same key held on two keyboards counts 2: the first up leaves 1 and sends nothing, the
  // second leaves 0 and sends the up.
  if (holders_[static_cast<std::size_t>(code)] == 0 && output_.test(code))
    send(code, key_value::up, gap, 0, now);
}

void KeyEngine::tap(int code, Microseconds gap, Microseconds now) {
  // A key already down is sent up first, or its down would not be a new stroke. Either way the key
  // ends up.
  if (output_.test(code)) send(code, key_value::up, gap, 0, now);
  send(code, key_value::down, gap, 0, now);
  send(code, key_value::up, gap, settings_.timing.hold, now);
}

// Every change of output_ by a step goes through here, keeping it in line with the queue.
void KeyEngine::send(int code, std::int32_t value, Microseconds gap, Microseconds hold,
                     Microseconds now) {
  queue_.push(now, code, value, gap, hold);
  output_.set(code, value != key_value::up);
  // Locks turn over on the down alone; counting the up too would undo it.
  if (value == key_value::down) locks_ ^= lock_of(code);
}

void KeyEngine::release_unheld(Microseconds now) {
  // Collected first, since send() changes output_, which is being walked.
  KeySet unheld;
  output_.for_each([&](int code) {
    if (holders_[static_cast<std::size_t>(code)] == 0) unheld.set(code);
  });
  unheld.for_each([&](int code) { send(code, key_value::up, settings_.timing.gap, 0, now); });
  if (user_holders_ == 0) user_ = false;
}

}  // namespace engine
