// The output queue past its first capacity, and what it counts as sent.
#include "engine/output_queue.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(OutputQueue, KeepsOrderAndTimesPastItsFirstCapacity) {
  engine::OutputQueue queue(16);
  std::array<engine::Event, 8> out;
  // Wrap the ring first, then grow it while it wraps.
  for (int i = 0; i < 10; ++i) queue.push(0, KEY_A, i % 2 == 0 ? 1 : 0, 0, 0);
  EXPECT_EQ(queue.take_due(0, out), 8u);
  for (int i = 0; i < 40; ++i) queue.push(0, KEY_B + i % 3, i % 2 == 0 ? 1 : 0, 10, 0);
  std::vector<engine::Event> all;
  for (std::size_t n; (n = queue.take_due(1'000'000, out)) > 0;)
    all.insert(all.end(), out.begin(), out.begin() + static_cast<long>(n));
  ASSERT_EQ(all.size(), 2u * (6 + 40));
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(all[2 * i].code, KEY_A);
  for (int i = 0; i < 40; ++i) {
    const auto& e = all[2 * (6 + static_cast<std::size_t>(i))];
    EXPECT_EQ(e.code, KEY_B + i % 3);
    EXPECT_EQ(e.time, 10 * (i + 1));
  }
  EXPECT_TRUE(queue.empty());
}

TEST(OutputQueue, SentDownFollowsWhatWentOutNotWhatWasQueued) {
  engine::OutputQueue queue(16);
  queue.push(0, KEY_A, 1, 0, 0);
  queue.push(0, KEY_B, 1, 100, 0);
  std::array<engine::Event, 8> out;
  EXPECT_EQ(queue.take_due(50, out), 2u);
  EXPECT_TRUE(queue.sent_down().test(KEY_A));
  EXPECT_FALSE(queue.sent_down().test(KEY_B));
  queue.drop_all();
  EXPECT_EQ(queue.take_due(1000, out), 0u);
  // Dropping forgets the time of what was dropped: the next one is due at once.
  queue.push(60, KEY_A, 0, 0, 0);
  EXPECT_EQ(queue.next_due(), 60);
}

}  // namespace
