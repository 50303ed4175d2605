#include "language/emergency_copy.h"

#include <csignal>

#include "language/source_file.h"

namespace language {

namespace {

using platform::DiskStatus;

// NAME.save for number 0, then NAME.save.1, NAME.save.2 ...
std::string numbered(std::string_view base, int number) {
  std::string name(base);
  if (number > 0) name += "." + std::to_string(number);
  return name;
}

// Claims the name by creating it empty, so that a file that appears meanwhile is never
// replaced, then writes the copy over the empty file.
DiskStatus write_new_file(platform::Disk& disk, const std::string& name,
                          std::span<const std::string> lines) {
  if (const auto created = disk.create_new(name); created != DiskStatus::ok) return created;
  const auto written = write_source(disk, name, lines);
  if (written != DiskStatus::ok) disk.remove(name);
  return written;
}

// The first free numbered form of the base that takes the copy.
EmergencyCopy write_under(platform::Disk& disk, const std::string& base,
                          std::span<const std::string> lines) {
  for (int number = 0; number <= most_numbered_copies; ++number) {
    const auto name = numbered(base, number);
    const auto status = write_new_file(disk, name, lines);
    if (status != DiskStatus::exists) return {status, name};
  }
  return {DiskStatus::exists, base};
}

}  // namespace

std::vector<std::string> emergency_copy_names(std::string_view file_name,
                                              std::string_view program_name,
                                              std::span<const std::string> spare_folders) {
  std::vector<std::string> names;
  const auto program_copy = std::string(program_name) + std::string(emergency_copy_suffix);
  if (!file_name.empty())
    names.push_back(std::string(file_name) + std::string(emergency_copy_suffix));
  names.push_back(program_copy);
  for (const auto& folder : spare_folders) names.push_back(folder + program_copy);
  return names;
}

EmergencyCopy write_emergency_copy(platform::Disk& disk, std::span<const std::string> names,
                                   std::span<const std::string> lines) {
  std::optional<EmergencyCopy> first_failure;
  for (const auto& base : names) {
    auto copy = write_under(disk, base, lines);
    if (copy.status == DiskStatus::ok) {
      if (first_failure) copy.first_choice = first_failure->status;
      return copy;
    }
    if (!first_failure) first_failure = {copy.status, base};
  }
  return first_failure.value_or(EmergencyCopy{DiskStatus::invalid_name, {}});
}

std::optional<std::string> find_emergency_copy(platform::Disk& disk,
                                               std::span<const std::string> names) {
  for (const auto& base : names) {
    // One look for any of them first: on the real disk each name is a search of the folder.
    if (!disk.file_exists(base + "*")) continue;
    std::optional<std::string> newest;
    for (int number = 0; number <= most_numbered_copies; ++number) {
      const auto name = numbered(base, number);
      if (disk.file_exists(name)) newest = name;
    }
    if (newest) return newest;
  }
  return std::nullopt;
}

bool keeps_emergency_copy(const platform::Interrupted& interrupted) {
  if (interrupted.cause == platform::Interrupted::Cause::left_unseen) return true;
  return interrupted.signal == SIGHUP || interrupted.signal == SIGTERM;
}

std::string emergency_copy_report(const EmergencyCopy& copy) {
  if (copy.status == platform::DiskStatus::ok) {
    std::string report = "unsaved changes written to " + copy.name;
    if (copy.first_choice == platform::DiskStatus::no_current_folder)
      report += std::string(" (") + platform::describe(copy.first_choice) + ")";
    return report;
  }
  return "unsaved changes lost: " + copy.name + " could not be written (" +
         platform::describe(copy.status) + ")";
}

}  // namespace language
