#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/event.h"
#include "engine/output_queue.h"
#include "engine/table.h"

namespace engine {

// Esc, Backspace and Enter held down together, on any keyboards: the engine lets every key go
// and stops. The chord is read from the keys as they are pressed, before any definition, so no
// definition can take it away.
inline constexpr std::array<int, 3> panic_chord = {KEY_ESC, KEY_BACKSPACE, KEY_ENTER};

struct EngineSettings {
  // Keyboards are numbered from 0 to sources - 1.
  int sources = 16;
  Timing timing;
};

enum class Verdict {
  go_on,
  panic,   // the panic chord: every key has been let go; stop
  resync,  // the SYN_REPORT after a SYN_DROPPED: call resync() with the keys down now
};

// The programmable keyboard, in software: loaded definitions, the state of the modifiers and
// locks, and the keys down, with one input event in and the output events out.
//
// - A key going down is looked up among the definitions of its code; the first whose
//   condition holds in the state of that moment fires its PRESS steps. Its up runs the
//   RELEASE steps of that same definition, whatever the state or the loaded table are by then.
//   A key no definition takes passes through unchanged.
// - Conditions look at the state of the one virtual keyboard that all keyboards type through:
//   Shift held on one keyboard is Shift for a key of another.
// - Every output key is counted by what holds it (a key passed through from a keyboard, a
//   definition still held): it goes up when the last of them lets go, and nothing that has
//   let go can leave it down. The key a definition leaves down goes up when the definition's
//   key does, after its RELEASE steps.
// - An autorepeat of a key passed through repeats it; one of a definition's key repeats the
//   key its PRESS steps left down last (so a definition that makes one key another repeats as
//   that key), and nothing for a definition that left none down (a text does not retype).
// - Events other than keys carry nothing for the virtual keyboard: SYN_REPORT and MSC_SCAN of
//   the input are dropped, and every transition sent is followed by a SYN_REPORT of its own.
// - SYN_DROPPED: the events of that keyboard are dropped up to its next SYN_REPORT; then
//   resync() tells which of its keys are still down (handle() asks for it), and those that
//   are not go up.
class KeyEngine {
 public:
  explicit KeyEngine(EngineSettings settings = {});

  // Swaps in another table (null: no definitions) between two events. Keys held keep the
  // definitions that fired them; a key left down by a definition whose key is up goes up.
  void load(std::shared_ptr<const Table> table, Microseconds now);
  const Table* table() const { return table_.get(); }

  // One input event from a keyboard; `event.time` is now.
  Verdict handle(int source, const Event& event);
  // After SYN_DROPPED: the keys of that keyboard that are down now.
  void resync(int source, const KeySet& down_now, Microseconds now);
  // Lets every key go at once: what was decided but not yet sent is dropped, every key sent
  // down is sent up. The engine takes no more input after it.
  void release_everything(Microseconds now);
  bool stopped() const { return stopped_; }

  // The lock states, as the keyboard's lights show them (state_bit::*_lock).
  void set_locks(std::uint16_t locks);
  // The modifier and lock bits a condition is tested against.
  std::uint16_t state() const;

  // The output: events due at `now`, as many as fit in `out`; their count.
  std::size_t take_due(Microseconds now, std::span<Event> out) { return queue_.take_due(now, out); }
  std::optional<Microseconds> next_due() const { return queue_.next_due(); }
  // The keys the output has down so far.
  const KeySet& sent_down() const { return queue_.sent_down(); }
  // True when no key is down on any keyboard, none on the output and nothing waits to go out.
  bool idle() const;

 private:
  struct Press {
    bool in_use = false;
    std::shared_ptr<const Table> table;  // keeps the definition alive
    const Definition* definition = nullptr;
    KeySet held;              // keys this press holds down
    bool holds_user = false;  // it holds the User key
    std::uint16_t repeat_code = 0;
    std::uint16_t saved = 0;          // what SAVE kept: the state at the key's down at first
    std::uint16_t moved = 0;          // the modifiers its force codes moved
    std::uint16_t locks_at_down = 0;  // the locks when its key went down
  };
  static constexpr std::uint16_t no_press = 0xFFFF;

  void key_down(int source, int code, Microseconds now);
  void key_up(int source, int code, Microseconds now);
  void key_repeat(int source, int code, Microseconds now);
  bool panic_chord_down() const;

  std::uint16_t new_press();
  void end_press(std::uint16_t index, Microseconds now);
  void run(Press& press, bool press_half, Microseconds now);
  void run_step(Press& press, const Step& step, Microseconds gap, Microseconds now);

  void hold(Press& press, int code, Microseconds gap, Microseconds now);
  void unhold(Press& press, int code);
  void let_go(Press& press, int code, Microseconds gap, Microseconds now);
  void tap(int code, Microseconds gap, Microseconds now);
  void make_active(Press& press, int modifier, Microseconds gap, Microseconds now);
  void make_inactive(Press& press, int modifier, Microseconds gap, Microseconds now);
  void give_back_moved(Press& press, Microseconds gap, Microseconds now);
  void hold_user(Press& press);
  void unhold_user(Press& press);
  void send(int code, std::int32_t value, Microseconds gap, Microseconds hold, Microseconds now);
  void release_unheld(Microseconds now);
  Microseconds gap_of(const Press& press) const;

  std::uint16_t& press_of(int source, int code) {
    return press_of_[static_cast<std::size_t>(source) * key_code_count + code];
  }

  EngineSettings settings_;
  std::shared_ptr<const Table> table_;
  OutputQueue queue_;

  // The output as decided (sent or queued).
  KeySet output_;
  std::vector<std::uint16_t> holders_;
  bool user_ = false;
  int user_holders_ = 0;
  std::uint16_t locks_ = 0;

  // The input.
  std::vector<KeySet> physical_;
  std::vector<bool> dropping_;
  std::vector<std::uint16_t> press_of_;
  std::vector<Press> presses_;
  std::vector<std::uint16_t> free_presses_;
  bool stopped_ = false;
};

}  // namespace engine
