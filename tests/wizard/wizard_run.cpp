/*
 * Plays a scripted session against a simulated machine and lets a test look at what is left. The
 * typing methods only queue keystrokes and pauses and return the object for chaining, so the
 * script has to be complete before run() or run_program_key() is called. Running ends when the
 * program returns or when it wants a keystroke the script no longer has. The screen and the state
 * can then be read as they stood at that moment.
 */
#include "tests/wizard/wizard_run.h"

#include "wizard/key_selection.h"
#include "wizard/program_key.h"
#include "wizard/startup.h"

namespace wizard::testing {

namespace {
// Keys that follow each other within the quiet wait belong to one burst. Twice that wait puts the
// next keystroke clearly outside it.
constexpr auto after_burst = 2 * quiet_wait;
}  // namespace

// The script opens with this pause, so the first keystroke is due only after the start screen has
// had its time.
WizardRun::WizardRun(platform::AdapterType adapter) : tm_(adapter) {
  tm_.keyboard.pause(start_screen_time);
}

WizardRun& WizardRun::type(Keystroke key) {
  tm_.keyboard.type(key);
  return *this;
}
WizardRun& WizardRun::type(std::span<const Keystroke> keys) {
  tm_.keyboard.type(keys);
  return *this;
}
WizardRun& WizardRun::type(std::initializer_list<Keystroke> keys) {
  tm_.keyboard.type(keys);
  return *this;
}
WizardRun& WizardRun::type_text(std::string_view text) {
  return type(keys::text(text));
}
WizardRun& WizardRun::pause(std::chrono::nanoseconds gap) {
  tm_.keyboard.pause(gap);
  return *this;
}

WizardRun& WizardRun::menu(int choice) {
  return type_text(std::to_string(choice)).type(keys::enter());
}

// The pause ends the burst. Without it the condition number typed next would be taken as part of
// the key to program.
WizardRun& WizardRun::key_to_program(std::span<const Keystroke> burst) {
  return type(burst).pause(after_burst);
}
WizardRun& WizardRun::key_to_program(std::string_view burst) {
  return key_to_program(keys::text(burst));
}

WizardRun& WizardRun::condition(int number) {
  return type_text(std::to_string(number)).type(keys::enter());
}

// The definition is left open after this: the caller types the macro and then Enter to accept it.
WizardRun& WizardRun::program(std::string_view key_name, int condition_number) {
  return menu(1).key_to_program(key_name).condition(condition_number);
}

// Home comes first because the menu may open on the entry chosen last. From entry 1 it takes entry
// - 1 steps down, so entry 3 needs two.
WizardRun& WizardRun::special_key(int entry) {
  type({keys::esc(), keys::home()});
  for (int k = 1; k < entry; ++k) type(keys::down());
  return type(keys::enter());
}

WizardRun& WizardRun::file_name(std::string_view name) {
  return type(keys::alt('c')).type_text(name).type(keys::enter());
}

// True means that the program ended by itself, false that it was still waiting for a key. The
// Keypilot is kept in both cases so that state() can be read afterwards. Each call makes a new one
// on the same machine, and it is not given the prepared state, so a list preset before this call
// does not reach it.
bool WizardRun::run() {
  keypilot_ = std::make_unique<Keypilot>(tm_.machine);
  try {
    outcome_ = keypilot_->run();
    return true;
  } catch (const testing_support::ScriptExhausted&) {
    return false;
  }
}

// Runs the one step on the prepared state, so a list set by preset_list is seen here as long as
// run() has not been called.
bool WizardRun::run_program_key() {
  try {
    program_key(tm_.machine, prepared_);
    return true;
  } catch (const testing_support::ScriptExhausted&) {
    return false;
  }
}

// Takes the remaining keystrokes away, so a second call does not give them again. Only the ASCII
// byte is kept; a key without one becomes a zero character.
std::string WizardRun::type_ahead() {
  std::string text;
  for (const auto key : tm_.keyboard.take_type_ahead())
    text.push_back(static_cast<char>(key.ascii));
  return text;
}

// Which state this is depends on the order of calls: the prepared one until run() has made a
// Keypilot, that Keypilot's own from then on.
WizardState& WizardRun::state() {
  return keypilot_ ? keypilot_->state() : prepared_;
}

void WizardRun::preset_list(const std::vector<std::string>& lines) {
  auto& list = state().list;
  list.clear();
  for (std::size_t k = 0; k < lines.size(); ++k) list.lines[k + 1] = lines[k];
  list.count = static_cast<int>(lines.size());
  list.current_line = list.count;
}

std::vector<std::string> WizardRun::lines(int first, int count) {
  const auto& list = state().list.lines;
  return {list.begin() + first, list.begin() + first + count};
}

std::string WizardRun::row(int r) const {
  return testing_support::row_text(tm_.video, r);
}
std::string WizardRun::trimmed_row(int r) const {
  return testing_support::trimmed_row(tm_.video, r);
}
std::string WizardRun::text_at(int r, int c, int length) const {
  return testing_support::text_at(tm_.video, r, c, length);
}
std::uint8_t WizardRun::attribute_at(int r, int c) const {
  return testing_support::attribute_at(tm_.video, r, c);
}
std::string WizardRun::dump() const {
  return testing_support::screen_dump(tm_.video);
}

std::vector<std::string> definition_at(WizardRun& run, int first) {
  return run.lines(first, 4);
}

}  // namespace wizard::testing
