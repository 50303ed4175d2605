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
  definition.release_first = static_cast<std::uint32_t>(steps_.size());
  definition.release_count = static_cast<std::uint32_t>(release.size());
  steps_.insert(steps_.end(), release.begin(), release.end());
  longest_half_ = std::max({longest_half_, press.size(), release.size()});
  by_key_[key].push_back(static_cast<std::uint32_t>(definitions_.size()));
  definitions_.push_back(definition);
}

const Definition* Table::find(int key, std::uint16_t state) const {
  if (!is_key_code(key)) return nullptr;
  for (const auto index : by_key_[static_cast<std::size_t>(key)]) {
    const auto& definition = definitions_[index];
    if (definition.condition.holds(state)) return &definition;
  }
  return nullptr;
}

}  // namespace engine
