/*
 * Calls an action directly when the process is not root, or else in a forked child that becomes
 * another user and hands the result back as its exit status.
 */
#include "tests/platform/another_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_testing {

namespace {

constexpr uid_t nobody = 65534;
constexpr int could_not_change_user = 255;

bool become_nobody() {
  // The groups go first, since giving up root also gives up the right to change them.
  return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
         setresuid(nobody, nobody, nobody) == 0 && geteuid() == nobody;
}

}  // namespace

std::optional<int> as_user_bound_by_modes(const std::function<int()>& action) {
  if (geteuid() != 0) return action();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  // _exit ends the child without running the exit handlers or flushing the stdio buffers it
  // inherited from the parent.
  if (child == 0) _exit(become_nobody() ? action() : could_not_change_user);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == could_not_change_user) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace platform_testing
