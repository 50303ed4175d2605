#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/dos_name_syntax.h"
#include "platform/environment.h"

namespace platform {

// Which host folder stands for each DOS drive letter, and which drive is current.
// By default the current drive is C: and C: is the host's root folder; every other letter
// is unmapped (not ready).
class DriveMap {
 public:
  DriveMap();

  // The map named by the variables KEYSUITE_DRIVE_A ... KEYSUITE_DRIVE_Z, each a host
  // folder; KEYSUITE_DRIVE_C replaces the root folder as C:.
  static DriveMap from_environment(const EnvironmentLookup& environment = process_environment);

  char current_drive() const { return current_drive_; }
  // Ignored unless `letter` is A-Z or a-z.
  void set_current_drive(char letter);

  // The host folder of a drive letter (either case); nothing when it is unmapped.
  std::optional<std::string> folder(char letter) const;
  // Maps a letter to a host folder; a relative folder is taken from the working directory
  // now. An empty folder unmaps the letter.
  void set_folder(char letter, std::string folder);

  // The folder relative names on the current drive resolve in. By default it is the
  // process's working directory at the moment of each lookup; a test may fix it.
  std::optional<std::string> working_directory() const;
  void set_working_directory(std::string folder) { working_directory_ = std::move(folder); }

 private:
  char current_drive_ = 'C';
  std::array<std::string, 26> folders_{};
  std::string working_directory_;
};

struct HostName {
  DiskStatus status = DiskStatus::ok;
  std::string path;  // the host path when status is ok
};

// The host path of a DOS name: an optional drive letter and colon, then components
// separated by '\'. A relative name on the current drive starts in the current directory
// (the working directory when it lies in the drive's folder, else the drive's folder); one
// on another drive starts in that drive's folder; one beginning with '\' starts in the
// drive's folder. "." and ".." work as in DOS and never climb above the drive's folder.
// Each existing component takes its host spelling, matched case-insensitively (the exact
// spelling first; among several that differ only in case, the first in byte order); a
// component that does not exist keeps the spelling given.
// Errors: not_ready for an unmapped letter or a missing drive folder; no_current_folder for a
// relative name on the current drive while the working directory cannot be found (it was
// removed); invalid_name for an empty name, a component holding '/' or a NUL byte, an empty
// component between two '\', or a colon anywhere but after a leading drive letter.
HostName resolve_dos_name(const DriveMap& drives, std::string_view dos_name);

// Like resolve_dos_name, but only the folder part is resolved: `path` is the host folder
// and `leaf` the last component as written (empty when the name ends in '\' or names a
// folder through "." or ".."). For names whose last component holds wildcards.
struct HostFolderAndLeaf {
  DiskStatus status = DiskStatus::ok;
  std::string folder;
  std::string leaf;
};
HostFolderAndLeaf resolve_dos_folder(const DriveMap& drives, std::string_view dos_name);

// The host spelling of `name` among the entries of a host folder, ignoring case: the exact
// spelling when it exists, else the first in byte order; nothing when none matches.
std::optional<std::string> find_entry_ignoring_case(const std::string& folder,
                                                    std::string_view name);

// Calls `visit` with the name of every entry of a host folder but "." and "..". False when
// the folder cannot be listed.
bool for_each_entry(const std::string& folder, const std::function<void(std::string_view)>& visit);

// "folder/name", without doubling the slash after the root.
std::string join_host_path(std::string_view folder, std::string_view name);

// The DOS name of the current directory, as a DOS prompt shows it: the current drive, a colon
// and the path below the drive's folder in capitals (C:\HOME\ME, or C:\ at the top).
std::string current_directory_name(const DriveMap& drives);

// The DOS name of an existing host folder, ending in '\': on the current drive when its folder
// holds it, else on the first letter whose folder does; nothing when no drive reaches it.
std::optional<std::string> dos_folder_name(const DriveMap& drives, const std::string& host_folder);

// The host folders that may take a copy of unsaved work when the current folder cannot, first
// choice first: $HOME, $TMPDIR and /tmp, those that are absolute, each once.
std::vector<std::string> spare_folders_from_environment(
    const EnvironmentLookup& environment = process_environment);

}  // namespace platform
