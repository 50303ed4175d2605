#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh folder under /tmp, removed with everything in it at the end of the test. Its name is
// the prefix and six random characters.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix = "keysuite-test");
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::string& path() const { return path_; }
  // The host path of a name relative to the folder ("" is the folder itself).
  std::string operator/(std::string_view relative) const;

  void make_folder(std::string_view relative) const;
  void write_file(std::string_view relative, std::string_view bytes) const;
  // An executable shell script: "#!/bin/sh" and the body.
  void write_script(std::string_view relative, std::string_view body) const;
  std::optional<std::string> read_file(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // Names in a folder, sorted.
  std::vector<std::string> entries(std::string_view relative = "") const;

 private:
  std::string path_;
};

}  // namespace testing_support
