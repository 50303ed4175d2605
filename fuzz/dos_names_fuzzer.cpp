// The DOS name mapping on any name, over a small folder tree made for the run: C: and A:
// mapped, B: mapped to a folder that is not there, and the working directory inside C:'s
// folder or beside it in a folder whose name begins with C:'s. What must hold: a name taken
// apart holds only the components it was made of; a name that maps lands inside its drive's
// folder, never above it; and a name without wildcards matches itself as a pattern.
//
// Input: [set-up: bit 0 makes A: current, bit 1 puts the working directory beside C:]
// [where the pattern ends][the pattern and the name].
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/dos_name_syntax.h"
#include "platform/dos_names.h"

namespace {

namespace fs = std::filesystem;
using fuzzing::require;

// The folder tree, made once and removed when the run ends.
struct Tree {
  std::string root;
  Tree() {
    char pattern[] = "/tmp/keysuite-fuzz-names-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) fuzzing::fail("no folder for the tree");
    root = fs::canonical(pattern).string();
    for (const auto* folder : {"c/work/Sub", "c/Keys", "cx/work", "a/Disk"})
      fs::create_directories(root + "/" + folder);
    for (const auto* file : {"c/KEYS.SRC", "c/work/Mine.src", "c/work/mine.SRC", "a/Disk/x.def"})
      std::ofstream(root + "/" + file) << "x\r\n";
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

const Tree& tree() {
  static const Tree made;
  return made;
}

bool inside(const std::string& path, const std::string& folder) {
  return path == folder || path.starts_with(folder + "/");
}

void check_parse(std::string_view name) {
  const auto parsed = platform::parse_dos_name(name);
  if (parsed.status != platform::DiskStatus::ok) return;
  if (parsed.drive) require(*parsed.drive >= 'A' && *parsed.drive <= 'Z', "a drive not A-Z");
  for (const auto component : parsed.components) {
    require(component.data() >= name.data() &&
                component.data() + component.size() <= name.data() + name.size(),
            "a component that is not part of the name");
    require(component.find_first_of(std::string_view("\\/\0:", 4)) == std::string_view::npos,
            "a component holding a separator, NUL or colon");
  }
}

void check_mapping(const platform::DriveMap& drives, std::string_view name) {
  const auto parsed = platform::parse_dos_name(name);
  const auto resolved = platform::resolve_dos_name(drives, name);
  const auto folder = platform::resolve_dos_folder(drives, name);
  require(resolved.status == folder.status, "a name and its folder map differently");
  if (resolved.status != platform::DiskStatus::ok) return;
  require(parsed.status == platform::DiskStatus::ok, "a name mapped that does not parse");
  const auto drive_folder = drives.folder(parsed.drive.value_or(drives.current_drive()));
  require(drive_folder.has_value(), "a name mapped on a drive that is not there");
  require(inside(resolved.path, *drive_folder), "a name mapped outside its drive's folder");
  require(inside(folder.folder, *drive_folder), "a folder mapped outside its drive's folder");
  const auto shown = platform::current_directory_name(drives);
  require(shown.size() >= 3 && shown[0] == drives.current_drive() && shown.substr(1, 2) == ":\\",
          "the current directory's name does not begin with its drive");
}

void check_patterns(std::string_view pattern, std::string_view name) {
  platform::matches_dos_pattern(pattern, name);
  if (name.find_first_of("?*") == std::string_view::npos)
    require(platform::matches_dos_pattern(name, name), "a name that does not match itself");
  require(platform::matches_dos_pattern("*", name), "a name that * does not match");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto setup = input.byte();
  const auto& root = tree().root;
  platform::DriveMap drives;
  drives.set_folder('C', root + "/c");
  drives.set_folder('A', root + "/a");
  drives.set_folder('B', root + "/missing");
  if ((setup & 1) != 0) drives.set_current_drive('A');
  drives.set_working_directory(root + ((setup & 2) != 0 ? "/cx/work" : "/c/work"));

  const auto pattern = input.bytes(input.byte());
  const auto name = input.rest();
  check_parse(name);
  check_mapping(drives, name);
  check_patterns(pattern, name);
  return 0;
}
