/*
 * Gives a test a uniquely named directory of its own and helpers to fill and inspect it by
 * relative name. The constructor creates the directory and keeps its path, every helper builds its
 * host path from that through operator/, and the destructor deletes the tree.
 */
#include "tests/support/temporary_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
  // mkdtemp overwrites the six X characters in place, so the name has to be a writable string;
  // path_ is set only once the folder exists.
  std::string name = "/tmp/" + std::string(prefix) + "-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  // Errors go into this code rather than being thrown, since an exception leaving a destructor
  // would end the test process.
  std::error_code ignored;
  // A test may have made folders read-only, which would keep their files from going.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TemporaryFolder::operator/(std::string_view relative) const {
  if (relative.empty()) return path_;
  return path_ + "/" + std::string(relative);
}

void TemporaryFolder::make_folder(std::string_view relative) const {
  fs::create_directories(*this / relative);
}

void TemporaryFolder::write_file(std::string_view relative, std::string_view bytes) const {
  const fs::path path = *this / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void TemporaryFolder::write_script(std::string_view relative, std::string_view body) const {
  write_file(relative, "#!/bin/sh\n" + std::string(body) + "\n");
  // This replaces the mode with 0755 whatever the umask gave the new file, so the script can be
  // executed directly.
  fs::permissions(*this / relative, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
}

std::optional<std::string> TemporaryFolder::read_file(std::string_view relative) const {
  std::ifstream in(*this / relative, std::ios::binary);
  // A file that cannot be opened gives nullopt, while an empty one gives an empty string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TemporaryFolder::exists(std::string_view relative) const {
  std::error_code ignored;
  // The link itself is examined, not its target, so a dangling symbolic link counts as existing.
  return fs::exists(fs::symlink_status(*this / relative, ignored));
}

std::vector<std::string> TemporaryFolder::entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(*this / relative))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
