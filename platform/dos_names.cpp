/*
 * Maps DOS names to host paths and back through a DriveMap, which ties drive letters to host
 * folders. A name is parsed, its drive's folder made canonical, the current folder put in front
 * when the name is relative, and each component then matched to a host entry ignoring case.
 * resolve_dos_name builds on resolve_dos_folder by looking up the last component too. The way back
 * strips the drive's folder from a canonical host path. A missing file or folder is no error here:
 * its name is kept as typed, so that it can still be created.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/ascii.h"

namespace platform {

namespace {

std::optional<std::string> current_working_directory() {
  std::vector<char> buffer(PATH_MAX);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
  return std::string(buffer.data());
}

// Resolves links and dots, so that components_below can compare two folders as plain text. A path
// that is missing or not a folder gives nothing.
std::optional<std::string> canonical_folder(const std::string& folder) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  struct stat info {};
  if (stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return std::string(real.get());
}

std::string without_trailing_slashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Empty parts are dropped, so "/srv//keys/" gives "srv" and "keys".
std::vector<std::string> split_host_path(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The components of a host folder below a drive's folder; nothing when it lies outside it.
std::optional<std::vector<std::string>> components_below(const std::string& drive_folder,
                                                         const std::string& folder) {
  // The root needs its own case: the test below wants a '/' right after the prefix, and in "/srv"
  // an 's' follows it.
  if (drive_folder == "/") return split_host_path(folder);
  if (folder == drive_folder) return std::vector<std::string>{};
  // The '/' after the prefix keeps "/srv/dos2" from counting as a folder below "/srv/dos".
  if (folder.compare(0, drive_folder.size(), drive_folder) == 0 &&
      folder.size() > drive_folder.size() && folder[drive_folder.size()] == '/')
    return split_host_path(std::string_view(folder).substr(drive_folder.size()));
  return std::nullopt;
}

// The host folder components below the drive's folder where a relative name starts: none
// when the working directory lies outside the drive's folder; nothing at all when the working
// directory cannot be found (it was removed), so that no relative name falls back on the root.
std::optional<std::vector<std::string>> current_directory_below(const std::string& drive_folder,
                                                                const DriveMap& drives) {
  const auto working = drives.working_directory();
  if (!working) return std::nullopt;
  const auto canonical = canonical_folder(*working);
  if (!canonical) return std::nullopt;
  return components_below(drive_folder, *canonical).value_or(std::vector<std::string>{});
}

}  // namespace

DriveMap::DriveMap() {
  // Drive C covers the whole host tree until it is mapped elsewhere.
  folders_['C' - 'A'] = "/";
}

DriveMap DriveMap::from_environment(const EnvironmentLookup& environment) {
  DriveMap drives;
  std::string variable = "KEYSUITE_DRIVE_?";
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    variable.back() = letter;
    // An unset or empty variable changes nothing, so C keeps its default folder.
    if (const char* value = environment(variable.c_str()); value != nullptr && *value != '\0')
      drives.set_folder(letter, value);
  }
  return drives;
}

void DriveMap::set_current_drive(char letter) {
  if (const auto drive = drive_letter(letter)) current_drive_ = *drive;
}

std::optional<std::string> DriveMap::folder(char letter) const {
  const auto drive = drive_letter(letter);
  if (!drive) return std::nullopt;
  const auto& folder = folders_[*drive - 'A'];
  if (folder.empty()) return std::nullopt;
  return folder;
}

void DriveMap::set_folder(char letter, std::string folder) {
  const auto drive = drive_letter(letter);
  if (!drive) return;
  if (!folder.empty() && folder.front() != '/') {
    // A relative folder is fixed against the process's working directory now, so a later change of
    // directory does not move the drive.
    if (const auto working = current_working_directory()) folder = join_host_path(*working, folder);
  }
  // An empty folder unmaps the drive, since folder() reports an empty entry as no mapping.
  folders_[*drive - 'A'] = folder.empty() ? folder : without_trailing_slashes(folder);
}

std::optional<std::string> DriveMap::working_directory() const {
  if (!working_directory_.empty()) return working_directory_;
  return current_working_directory();
}

std::string join_host_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// False means the folder could not be opened. The name handed to `visit` points into the directory
// entry and must be copied to outlast the call.
bool for_each_entry(const std::string& folder, const std::function<void(std::string_view)>& visit) {
  struct CloseFolder {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, CloseFolder> dir(opendir(folder.c_str()));
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (!is_dot_component(name)) visit(name);
  }
  return true;
}

std::optional<std::string> find_entry_ignoring_case(const std::string& folder,
                                                    std::string_view name) {
  struct stat info {};
  // The exact spelling wins over any other, and lstat lets a link count even when its target is
  // missing.
  if (lstat(join_host_path(folder, name).c_str(), &info) == 0) return std::string(name);
  std::optional<std::string> best;
  for_each_entry(folder, [&](std::string_view entry) {
    // Taking the smallest match in byte order makes the choice independent of the order readdir
    // lists entries: for "keys.txt", "KEYS.TXT" is taken before "Keys.txt".
    if (equal_ignoring_case(entry, name) && (!best || entry < *best)) best = std::string(entry);
  });
  return best;
}

HostFolderAndLeaf resolve_dos_folder(const DriveMap& drives, std::string_view dos_name) {
  auto parsed = parse_dos_name(dos_name);
  if (parsed.status != DiskStatus::ok) return {parsed.status, {}, {}};

  const char drive = parsed.drive.value_or(drives.current_drive());
  const auto mapped = drives.folder(drive);
  if (!mapped) return {DiskStatus::not_ready, {}, {}};
  const auto drive_folder = canonical_folder(*mapped);
  if (!drive_folder) return {DiskStatus::not_ready, {}, {}};

  std::string_view leaf;
  // The last component is set apart as the leaf unless the name can only mean a folder:
  // "C:\KEYS\QUIL.BAT" has the leaf QUIL.BAT, while "C:\KEYS\" and ".." have none.
  if (!parsed.ends_in_separator && !parsed.components.empty() &&
      !is_dot_component(parsed.components.back())) {
    leaf = parsed.components.back();
    parsed.components.pop_back();
  }

  std::vector<std::string> below;
  // Only the current drive has a current folder; a relative name on another drive starts at that
  // drive's root.
  if (!parsed.from_root && drive == drives.current_drive()) {
    auto current = current_directory_below(*drive_folder, drives);
    if (!current) return {DiskStatus::no_current_folder, {}, {}};
    below = std::move(*current);
  }
  for (const auto component : parsed.components) {
    if (component == ".") continue;
    if (component == "..") {
      // At the drive's root ".." stays there, so "C:\..\KEYS" means "C:\KEYS" and dots never lead
      // above the drive's folder.
      if (!below.empty()) below.pop_back();
      continue;
    }
    below.emplace_back(component);
  }

  std::string folder = *drive_folder;
  bool exists = true;
  for (const auto& component : below) {
    std::optional<std::string> spelling;
    // After the first missing component nothing below it can exist, so the rest are joined as
    // typed without a lookup.
    if (exists) spelling = find_entry_ignoring_case(folder, component);
    exists = spelling.has_value();
    folder = join_host_path(folder, spelling.value_or(component));
  }
  return {DiskStatus::ok, folder, std::string(leaf)};
}

HostName resolve_dos_name(const DriveMap& drives, std::string_view dos_name) {
  auto resolved = resolve_dos_folder(drives, dos_name);
  if (resolved.status != DiskStatus::ok) return {resolved.status, {}};
  if (resolved.leaf.empty()) return {DiskStatus::ok, resolved.folder};
  // The leaf is matched literally here, so a wildcard is not expanded.
  const auto spelling = find_entry_ignoring_case(resolved.folder, resolved.leaf);
  return {DiskStatus::ok, join_host_path(resolved.folder, spelling.value_or(resolved.leaf))};
}

// Falls back to the drive's root, such as "C:\", when the drive or the working directory cannot be
// found. With C at /srv/dos, working in /srv/dos/keys gives "C:\KEYS".
std::string current_directory_name(const DriveMap& drives) {
  const char drive = drives.current_drive();
  std::string name{drive, ':', '\\'};
  const auto mapped = drives.folder(drive);
  if (!mapped) return name;
  const auto drive_folder = canonical_folder(*mapped);
  if (!drive_folder) return name;
  const auto below =
      current_directory_below(*drive_folder, drives).value_or(std::vector<std::string>{});
  for (std::size_t i = 0; i < below.size(); ++i) {
    if (i > 0) name.push_back('\\');
    for (const char c : below[i]) name.push_back(upper_ascii(c));
  }
  return name;
}

std::optional<std::string> dos_folder_name(const DriveMap& drives, const std::string& host_folder) {
  const auto folder = canonical_folder(host_folder);
  if (!folder) return std::nullopt;
  auto name_on = [&](char letter) -> std::optional<std::string> {
    const auto mapped = drives.folder(letter);
    if (!mapped) return std::nullopt;
    const auto drive_folder = canonical_folder(*mapped);
    if (!drive_folder) return std::nullopt;
    const auto below = components_below(*drive_folder, *folder);
    if (!below) return std::nullopt;
    std::string name{letter, ':', '\\'};
    // Components keep their host spelling, and each adds its own '\', so the name ends in one even
    // at the drive's root.
    for (const auto& component : *below) name += component + '\\';
    return name;
  };
  // The current drive is preferred when several reach the folder. With C at "/" and D at
  // "/srv/dos", "/srv/dos/keys" is "D:\keys\" if D is current, but "C:\srv\dos\keys\" if C is.
  if (auto name = name_on(drives.current_drive())) return name;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (auto name = name_on(letter)) return name;
  return std::nullopt;
}

std::vector<std::string> spare_folders_from_environment(const EnvironmentLookup& environment) {
  std::vector<std::string> folders;
  auto add = [&](const char* folder) {
    // Unset variables and relative paths are passed over, as a relative path would depend on the
    // working directory.
    if (folder == nullptr || folder[0] != '/') return;
    // A folder named twice keeps its first place, so TMPDIR set to "/tmp" adds only one entry.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.emplace_back(folder);
  };
  add(environment("HOME"));
  add(environment("TMPDIR"));
  add("/tmp");
  return folders;
}

}  // namespace platform
