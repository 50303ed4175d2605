#pragma once

#include <functional>
#include <optional>

namespace platform_testing {

// Runs `action` as a user whom the permission bits of files and folders bind: this process
// itself when it is not root, else a child process that has given root up for the user
// nobody (root writes whatever the mode says). The action's result, 0 to 254; nothing when no
// such user can be had. The action must not use GoogleTest assertions: a child's are lost.
std::optional<int> as_user_bound_by_modes(const std::function<int()>& action);

}  // namespace platform_testing
