#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/keyboard.h"

// The copy a program makes of unsaved work when it is made to end (the terminal closed, the
// system shutting down): a definition source file named NAME.save beside the file being edited,
// or PROGRAM.save in the current directory when there is no file or its folder cannot be
// written, or PROGRAM.save in a spare folder (the home folder, the temporary folder) when the
// current directory cannot take it either (it was removed). An existing file is never
// replaced: the next free name of NAME.save.1 to NAME.save.99 is taken instead.
namespace language {

inline constexpr std::string_view emergency_copy_suffix = ".save";
inline constexpr int most_numbered_copies = 99;

struct EmergencyCopy {
  platform::DiskStatus status = platform::DiskStatus::ok;
  // The DOS name the copy was written under; when it could not be written, the first name
  // tried.
  std::string name;
  // Why the first name could not take the copy, when it went elsewhere; ok otherwise.
  platform::DiskStatus first_choice = platform::DiskStatus::ok;
};

// Told where a copy went, when a program has made one.
using EmergencyCopyNote = std::function<void(const EmergencyCopy&)>;

// The names a copy may be written under, first choice first: the file's own NAME.save (when
// there is a file name), PROGRAM.save in the current directory, then PROGRAM.save in each of
// the spare folders (DOS names ending in '\\').
std::vector<std::string> emergency_copy_names(std::string_view file_name,
                                              std::string_view program_name,
                                              std::span<const std::string> spare_folders = {});

// Writes the lines, with the ENDMACROS terminator, under the first free name of the first of
// `names` whose folder takes it. Nothing is replaced: a name that is taken moves on to the next
// number.
EmergencyCopy write_emergency_copy(platform::Disk& disk, std::span<const std::string> names,
                                   std::span<const std::string> lines);

// SIGHUP (the terminal went away) and SIGTERM (the system is stopping the program) leave the
// user no chance to save, and neither does Ctrl-C on a terminal too small to show the screen;
// SIGINT and SIGQUIT are the user's own way out and keep nothing.
bool keeps_emergency_copy(const platform::Interrupted& interrupted);

// The line written once the terminal is given back: where the changes went, or why they could
// not be kept.
std::string emergency_copy_report(const EmergencyCopy& copy);

// The newest copy found under the first of `names` that has one: the highest-numbered of
// NAME.save, NAME.save.1 ... that exists. Nothing when there is none.
std::optional<std::string> find_emergency_copy(platform::Disk& disk,
                                               std::span<const std::string> names);

}  // namespace language
