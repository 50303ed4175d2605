#include "engine/compiled_table.h"

#include <algorithm>

#include "engine/linux_keys.h"

namespace engine {

namespace {

using language::Action;
using language::ActionKind;
using language::Key;

bool is_other_key(const Action& action) {
  if (action.kind != ActionKind::key_down) return false;
  if (action.key == Key::user || action.key == Key::user_lock) return false;
  return !language::role_of(action.key).is_modifier ||
         language::is_lock(language::role_of(action.key).modifier);
}

// True when the PRESS words press one key other than Shift, Ctrl and Alt, as their last word.
bool makes_one_key(const std::vector<Action>& press) {
  const auto keys = std::count_if(press.begin(), press.end(), is_other_key);
  return keys == 1 && is_other_key(press.back());
}

void add_step(std::vector<Step>& steps, const Action& action, bool hold_keys) {
  const auto code = static_cast<std::uint16_t>(linux_key_code(action.key));
  const auto modifier = static_cast<std::uint16_t>(action.modifier);
  switch (action.kind) {
    case ActionKind::key_down:
      if (action.key == Key::user) {
        steps.push_back({StepKind::user_down, 0});
      } else if (action.key == Key::user_lock) {
        steps.push_back({StepKind::user_lock_toggle, 0});
      } else if (code != 0) {
        const bool stays = hold_keys || !is_other_key(action);
        steps.push_back({stays ? StepKind::down : StepKind::tap, code});
      }
      return;
    case ActionKind::key_up:
      if (action.key == Key::user)
        steps.push_back({StepKind::user_up, 0});
      else if (code != 0)
        steps.push_back({StepKind::up, code});
      return;
    case ActionKind::force_down:
      steps.push_back({StepKind::force_down, modifier});
      return;
    case ActionKind::force_up:
      steps.push_back({StepKind::force_up, modifier});
      return;
    case ActionKind::save:
      steps.push_back({StepKind::save, 0});
      return;
    case ActionKind::clear:
      steps.push_back({StepKind::clear, 0});
      return;
    case ActionKind::restore:
      steps.push_back({StepKind::restore, 0});
      return;
    case ActionKind::alt_code:
      steps.push_back({StepKind::alt_code, action.code});
      return;
  }
}

}  // namespace

std::shared_ptr<Table> table_of(const language::CompiledDefinitions& compiled) {
  auto table = std::make_shared<Table>();
  std::vector<Step> press;
  std::vector<Step> release;
  for (const auto& definition : compiled.definitions) {
    const int key = linux_key_code(definition.key);
    if (key == 0) continue;
    const bool hold_keys = !definition.press.empty() && makes_one_key(definition.press);
    press.clear();
    release.clear();
    for (const auto& action : definition.press) add_step(press, action, hold_keys);
    // After RELEASE a key word is an up code; a down there is typed and let go.
    for (const auto& action : definition.release) add_step(release, action, false);
    table->add(static_cast<std::uint16_t>(key),
               {definition.condition.held, definition.condition.not_held}, press, release, -1,
               definition.source_line);
  }
  return table;
}

}  // namespace engine
