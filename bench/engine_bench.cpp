// Events per second through the key engine's logic with 10 and with 10,000 definitions, and
// the allocations made while the events go through (none is the goal).
//
// The definitions are spread over 80 keys, each a text of 5 keys; the input types random
// keys, a quarter of them with Shift or Ctrl held, so that some reach a definition and the
// others pass through.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/compiled_table.h"
#include "engine/key_engine.h"

namespace {

std::size_t allocations = 0;

using language::Action;
using language::Key;

constexpr int event_count = 400'000;

Key random_key(std::mt19937& random) {
  // The keys of the original keyboard but the modifiers and locks.
  for (;;) {
    const int code = 2 + static_cast<int>(random() % 82);
    const auto key = static_cast<Key>(code);
    if (!language::role_of(key).is_modifier) return key;
  }
}

// The same 10 definitions act in both tables (their conditions hold for any typing); the
// others ask for User, which the typing never holds, so both tables do the same work but for
// the lookup itself.
language::CompiledDefinitions definitions(int count, std::mt19937& random) {
  language::CompiledDefinitions compiled;
  for (int i = 0; i < count; ++i) {
    language::CompiledDefinition definition;
    definition.key = random_key(random);
    if (i >= 10) {
      definition.condition.held =
          static_cast<std::uint8_t>(language::bit(language::Modifier::user) | (random() & 0x07));
      definition.condition.not_held = static_cast<std::uint8_t>(random() & 0xF0);
    }
    for (int k = 0; k < 5; ++k) {
      const auto key = random_key(random);
      definition.press.push_back(Action::down(key));
      definition.release.push_back(Action::up(key));
    }
    compiled.definitions.push_back(definition);
  }
  return compiled;
}

std::vector<engine::Event> typing(std::mt19937& random) {
  std::vector<engine::Event> events;
  engine::Microseconds now = 0;
  while (events.size() < event_count) {
    const int modifier = random() % 4 == 0 ? (random() % 2 ? KEY_LEFTSHIFT : KEY_LEFTCTRL) : 0;
    const int key = static_cast<int>(random_key(random));
    if (modifier != 0) events.push_back(engine::key_event(now += 30'000, modifier, 1));
    events.push_back(engine::key_event(now += 30'000, key, 1));
    events.push_back(engine::key_event(now += 30'000, key, 0));
    if (modifier != 0) events.push_back(engine::key_event(now += 30'000, modifier, 0));
  }
  return events;
}

struct Figure {
  double events_per_second;
  double allocations_per_event;
  std::size_t sent;
};

Figure run(int definition_count) {
  std::mt19937 random(7);
  const auto table = engine::table_of(definitions(definition_count, random));
  std::mt19937 typing_random(11);
  const auto events = typing(typing_random);
  engine::KeyEngine engine;
  engine.load(table, 0);
  std::array<engine::Event, 64> out;
  std::size_t sent = 0;
  // Once through to warm the caches and let the queue reach its working size.
  for (const auto& event : events) {
    engine.handle(0, event);
    while (const auto n = engine.take_due(event.time, out)) sent += n;
  }
  const auto allocations_before = allocations;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& event : events) {
    engine.handle(0, event);
    while (const auto n = engine.take_due(event.time, out)) sent += n;
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return {events.size() / seconds.count(),
          static_cast<double>(allocations - allocations_before) / events.size(), sent};
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

int main() {
  // Interleaved, the best of three of each: the machine's other work and its clock speed
  // weigh on both alike.
  Figure few{}, many{};
  for (int round = 0; round < 3; ++round) {
    for (const int count : {10, 10'000}) {
      const auto figure = run(count);
      auto& best = count == 10 ? few : many;
      if (figure.events_per_second > best.events_per_second) best = figure;
    }
  }
  std::printf("| definitions | events/s | allocations per event |\n|---:|---:|---:|\n");
  std::printf("| 10 | %.0f | %.3f |\n", few.events_per_second, few.allocations_per_event);
  std::printf("| 10,000 | %.0f | %.3f |\n", many.events_per_second, many.allocations_per_event);
  std::printf(
      "10,000 definitions against 10: %.2f of the events per second (%zu events out each)\n",
      many.events_per_second / few.events_per_second, few.sent);
  if (few.sent != many.sent)
    std::printf("(the two tables sent different events: %zu and %zu)\n", few.sent, many.sent);
  return 0;
}
