#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform_testing {

// A file system mounted on a folder for this test process alone, in a mount namespace of its
// own (no other process sees it), and unmounted at the end. Needs the right to mount: as
// root, or in a user namespace where the system allows one.
class PrivateMount {
 public:
  // A tmpfs of `bytes` on the folder.
  static PrivateMount tmpfs(const std::string& folder, std::size_t bytes);
  // The folder itself again, read-only.
  static PrivateMount read_only(const std::string& folder);

  PrivateMount(PrivateMount&& other) noexcept;
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;
  PrivateMount& operator=(PrivateMount&&) = delete;
  ~PrivateMount();

  // Nothing when the mount is in place; else why it could not be made.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  PrivateMount(std::string folder, std::optional<std::string> failure)
      : folder_(std::move(folder)), failure_(std::move(failure)) {}

  std::string folder_;
  std::optional<std::string> failure_;
};

// Writes the file until its file system has no room left (or a megabyte more is written).
void fill_up_with(const std::string& file);

}  // namespace platform_testing
