#include "editor/commands/command_table.h"

#include <utility>

#include "editor/commands/configuration.h"
#include "editor/commands/print.h"
#include "editor/commands/quit.h"
#include "editor/commands/search.h"

namespace editor {

namespace {

namespace scan = console::scan;

CommandEnd not_built_yet(CommandContext&) {
  return CommandEnd::back_to_editing;
}

}  // namespace

const Command* CommandTable::find(console::Key key) const {
  if (!key.extended()) return nullptr;
  const auto it = commands_.find(key.scan);
  return it == commands_.end() ? nullptr : &it->second;
}

void CommandTable::set(std::uint8_t scan_code, Command command) {
  commands_[scan_code] = std::move(command);
}

CommandTable built_in_commands() {
  CommandTable table;
  table.set(scan::f1, not_built_yet);  // Help
  table.set(scan::f2, commands::configuration);
  table.set(scan::f3, not_built_yet);  // Clear
  table.set(scan::f4, commands::print);
  table.set(scan::f6, commands::quit);
  table.set(scan::f7, commands::search);
  table.set(scan::f8, not_built_yet);   // New
  table.set(scan::f9, not_built_yet);   // Load
  table.set(scan::f10, not_built_yet);  // Save
  return table;
}

}  // namespace editor
