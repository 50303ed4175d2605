/*
 * Settles at load time which definition acts in each state, so that a lookup only reads an index.
 * The steps of all definitions lie in one array, and a definition holds positions in it, which
 * stay right when the array grows. A pointer from find does not: a later add can move the
 * definitions.
 */
#include "engine/table.h"

#include <algorithm>

namespace engine {

void Table::add(std::uint16_t key, Condition condition, const std::vector<Step>& press,
                const std::vector<Step>& release, Microseconds gap, std::uint32_t source_line) {
  if (!is_key_code(key)) return;
  Definition definition;
  definition.key = key;
  definition.condition = condition;
  definition.gap = gap;
  definition.source_line = source_line;
  definition.press_first = static_cast<std::uint32_t>(steps_.size());
  definition.press_count = static_cast<std::uint32_t>(press.size());
  steps_.insert(steps_.end(), press.begin(), press.end());
  // Read after the press steps went in: with 10 steps stored and 3 added, press starts at 10,
  // release at 13.
  definition.release_first = static_cast<std::uint32_t>(steps_.size());
  definition.release_count = static_cast<std::uint32_t>(release.size());
  steps_.insert(steps_.end(), release.begin(), release.end());
  longest_half_ = std::max({longest_half_, press.size(), release.size()});
  auto& states = by_key_[key];
  if (!states) {
    states = std::make_unique<ByState>();
    states->fill(none);
  }
  const auto index = static_cast<std::uint32_t>(definitions_.size());
  // Only free states are filled, so earlier definitions win: after one asking for Shift takes the
  // 128 odd states, an unconditional one gets the 128 even ones.
  for (std::size_t state = 0; state < states->size(); ++state)
    if ((*states)[state] == none && condition.holds(static_cast<std::uint16_t>(state)))
      (*states)[state] = index;
  definitions_.push_back(definition);
}

const Definition* Table::find(int key, std::uint16_t state) const {
  if (!is_key_code(key)) return nullptr;
  const auto& states = by_key_[static_cast<std::size_t>(key)];
  if (!states) return nullptr;
  const auto index = (*states)[state & 0xFF];
  return index == none ? nullptr : &definitions_[index];
}

}  // namespace engine
