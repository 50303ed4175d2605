// The time one key event takes through keysuite-engine in replay mode over a pipe, against the
// same pipe through a process that copies the events unchanged (cat): the median and the 99th
// percentile of each, and what the engine adds.
//
// Each event is written as an evemu line with its SYN_REPORT, and timed until the engine's
// output of it (the key and its own SYN_REPORT, as many bytes) has been read back.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int warm_up = 2000;
constexpr int measured = 20000;

struct Child {
  pid_t pid = -1;
  int in = -1;   // we write
  int out = -1;  // we read
};

Child start(std::vector<std::string> argv) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ) != 0) return {};
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  child.in = to_child[1];
  child.out = from_child[0];
  return child;
}

std::string frame(long index) {
  char text[128];
  const long sec = 1 + index / 100;
  const long usec = (index % 100) * 10000;
  const int value = index % 2 == 0 ? 1 : 0;
  std::snprintf(text, sizeof text, "E: %ld.%06ld 0001 001e %04d\nE: %ld.%06ld 0000 0000 0000\n",
                sec, usec, value, sec, usec);
  return text;
}

struct Figures {
  double median_us;
  double p99_us;
};

// Nothing when the path did not answer as it should.
bool measure(Child child, std::vector<double>& times) {
  std::string buffer(4096, '\0');
  for (int i = 0; i < warm_up + measured; ++i) {
    const auto text = frame(i);
    const auto start = std::chrono::steady_clock::now();
    if (write(child.in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      return false;
    std::size_t got = 0;
    while (got < text.size()) {
      const auto n = read(child.out, buffer.data(), buffer.size());
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (got != text.size() || buffer.compare(0, got, text) != 0) return false;
    if (i >= warm_up) times.push_back(took.count());
  }
  close(child.in);
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.out);
  return true;
}

Figures figures_of(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[times.size() * 99 / 100]};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string engine = argc > 1 ? argv[1] : KEYSUITE_ENGINE_PATH;
  std::vector<double> through_engine, through_cat;
  if (!measure(start({engine, "--replay", "-", "--no-sockets", "--state-dir", "/nonexistent"}),
               through_engine)) {
    std::fprintf(stderr, "engine_latency_bench: %s did not give the events back\n", engine.c_str());
    return 1;
  }
  if (!measure(start({"/bin/cat"}), through_cat)) {
    std::fprintf(stderr, "engine_latency_bench: cat did not give the events back\n");
    return 1;
  }
  const auto e = figures_of(through_engine);
  const auto c = figures_of(through_cat);
  std::printf("| path (%d events) | median µs | 99th percentile µs |\n|---|---:|---:|\n", measured);
  std::printf("| cat, copying | %.1f | %.1f |\n", c.median_us, c.p99_us);
  std::printf("| keysuite-engine --replay | %.1f | %.1f |\n", e.median_us, e.p99_us);
  std::printf("| added by the engine | %.1f | %.1f |\n", e.median_us - c.median_us,
              e.p99_us - c.p99_us);
  return 0;
}
