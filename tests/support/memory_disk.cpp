#include "tests/support/memory_disk.h"

#include <cctype>

#include "platform/ascii.h"
#include "platform/text_lines.h"

namespace testing_support {

namespace {

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (wildcard_match(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && pattern[0] != name[0]) return false;
  return wildcard_match(pattern.substr(1), name.substr(1));
}

}  // namespace

MemoryDisk::MemoryDisk() = default;

std::string MemoryDisk::normalise(std::string_view name) {
  std::string text = platform::upper_ascii(name);
  for (auto& c : text)
    if (c == '/') c = '\\';
  std::string drive = "C:";
  if (text.size() >= 2 && text[1] == ':') {
    drive = text.substr(0, 2);
    text = text.substr(2);
  }
  if (text.empty() || text[0] != '\\') text = "\\" + text;
  return drive + text;
}

bool MemoryDisk::drive_ready(const std::string& key) const {
  return ready_drives_.count(key[0]) != 0;
}

platform::DiskStatus MemoryDisk::check_writable(const std::string& key) const {
  if (!drive_ready(key)) return platform::DiskStatus::not_ready;
  if (read_only_) return platform::DiskStatus::write_protected;
  if (full_) return platform::DiskStatus::disk_full;
  return platform::DiskStatus::ok;
}

platform::ReadResult MemoryDisk::read_lines(std::string_view name) {
  const auto key = normalise(name);
  if (!drive_ready(key)) return {platform::DiskStatus::not_ready, {}};
  const auto it = files_.find(key);
  if (it == files_.end()) return {platform::DiskStatus::not_found, {}};
  return {platform::DiskStatus::ok, platform::split_text_lines(it->second)};
}

platform::DiskStatus MemoryDisk::write_lines(std::string_view name,
                                             std::span<const std::string> lines) {
  const auto key = normalise(name);
  if (const auto status = check_writable(key); status != platform::DiskStatus::ok) return status;
  if (folders_.count(key)) return platform::DiskStatus::write_protected;
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  files_[key] = std::move(bytes);
  ++writes_;
  return platform::DiskStatus::ok;
}

bool MemoryDisk::file_exists(std::string_view pattern) {
  const auto key = normalise(pattern);
  if (!drive_ready(key)) return false;
  const auto cut = key.rfind('\\');
  const auto folder = key.substr(0, cut + 1);
  const auto leaf = std::string_view(key).substr(cut + 1);
  for (const auto& [file, bytes] : files_) {
    if (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0) continue;
    const auto file_leaf = std::string_view(file).substr(folder.size());
    if (file_leaf.find('\\') != std::string_view::npos) continue;
    if (wildcard_match(leaf, file_leaf)) return true;
  }
  return false;
}

platform::DiskStatus MemoryDisk::create_new(std::string_view name) {
  const auto key = normalise(name);
  if (const auto status = check_writable(key); status != platform::DiskStatus::ok) return status;
  if (files_.count(key) || folders_.count(key)) return platform::DiskStatus::exists;
  files_[key] = "";
  return platform::DiskStatus::ok;
}

platform::DiskStatus MemoryDisk::remove(std::string_view name) {
  const auto key = normalise(name);
  if (!drive_ready(key)) return platform::DiskStatus::not_ready;
  if (read_only_) return platform::DiskStatus::write_protected;
  return files_.erase(key) ? platform::DiskStatus::ok : platform::DiskStatus::not_found;
}

std::optional<std::string> MemoryDisk::host_path(std::string_view name) {
  auto key = normalise(name);
  if (!drive_ready(key)) return std::nullopt;
  std::string path = "/dos/" + std::string(1, static_cast<char>(std::tolower(key[0])));
  for (std::size_t i = 2; i < key.size(); ++i) path.push_back(key[i] == '\\' ? '/' : key[i]);
  return path;
}

void MemoryDisk::put(std::string_view name, std::string bytes) {
  files_[normalise(name)] = std::move(bytes);
}

std::optional<std::string> MemoryDisk::contents(std::string_view name) const {
  const auto it = files_.find(normalise(name));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void MemoryDisk::add_folder(std::string_view name) {
  folders_.insert(normalise(name));
}

void MemoryDisk::set_drive_ready(char drive, bool ready) {
  const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  if (ready)
    ready_drives_.insert(letter);
  else
    ready_drives_.erase(letter);
}

}  // namespace testing_support
