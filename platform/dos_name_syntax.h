#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace platform {

// A DOS name taken apart, without looking at any disk: an optional drive letter and colon,
// then components separated by '\'.
struct DosName {
  DiskStatus status = DiskStatus::ok;  // ok or invalid_name
  std::optional<char> drive;           // upper case
  bool from_root = false;              // the name begins with '\'
  bool ends_in_separator = false;
  std::vector<std::string_view> components;  // views into the name; "." and ".." as written
};

// The drive a letter names, in upper case; nothing unless it is A-Z or a-z.
std::optional<char> drive_letter(char c);

// Errors: invalid_name for an empty name, a component holding '/' or a NUL byte, an empty
// component between two '\', or a colon anywhere but after a leading drive letter.
DosName parse_dos_name(std::string_view name);

bool is_dot_component(std::string_view component);

// True when `name` matches the DOS pattern, ignoring case: '?' is any one character, '*'
// any run of characters, and a pattern ending in ".*" also matches a name without a dot.
bool matches_dos_pattern(std::string_view pattern, std::string_view name);

}  // namespace platform
