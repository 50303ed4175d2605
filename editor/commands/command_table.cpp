/*
 * Links function keys to commands: built_in_commands fills a table through set, and find looks a
 * key up by its scan code.
 */
#include "editor/commands/command_table.h"

#include <utility>

#include "editor/commands/clear.h"
#include "editor/commands/configuration.h"
#include "editor/commands/help.h"
#include "editor/commands/load.h"
#include "editor/commands/new_definition.h"
#include "editor/commands/print.h"
#include "editor/commands/quit.h"
#include "editor/commands/save.h"
#include "editor/commands/search.h"

namespace editor {

namespace scan = console::scan;

const Command* CommandTable::find(console::Key key) const {
  // Character keys can carry scan codes too, so they are turned away before the lookup.
  if (!key.extended()) return nullptr;
  const auto it = commands_.find(key.scan);
  // The pointer leads into the table itself: it must not outlive the table, and a later set on the
  // same code changes the command behind it.
  return it == commands_.end() ? nullptr : &it->second;
}

void CommandTable::set(std::uint8_t scan_code, Command command) {
  commands_[scan_code] = std::move(command);
}

CommandTable built_in_commands() {
  CommandTable table;
  table.set(scan::f1, commands::help);
  table.set(scan::f2, commands::configuration);
  table.set(scan::f3, commands::clear);
  table.set(scan::f4, commands::print);
  table.set(scan::f6, commands::quit);
  table.set(scan::f7, commands::search);
  table.set(scan::f8, commands::new_definition);
  table.set(scan::f9, commands::load);
  table.set(scan::f10, commands::save);
  return table;
}

}  // namespace editor
