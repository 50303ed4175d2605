#include "platform/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// A pipe far smaller than what is written to it, its write end non-blocking: the writer has to
// wait for the reader again and again.
TEST(WriteAll, WaitsOnANonBlockingDescriptorUntilEveryByteIsTaken) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
  });

  const bool written = platform::write_all(ends[1], bytes);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);

  EXPECT_TRUE(written);
  EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
}

TEST(WriteAll, ReportsADescriptorThatTakesNothing) {
  struct Case {
    const char* device;
    int flags;
    int error;
  };
  const Case cases[] = {
      {"/dev/full", O_WRONLY, ENOSPC},  // a full device
      {"/dev/null", O_RDONLY, EBADF},   // not open for writing
  };
  for (const auto& c : cases) {
    const int fd = ::open(c.device, c.flags | O_CLOEXEC);
    ASSERT_GE(fd, 0) << c.device;
    errno = 0;
    EXPECT_FALSE(platform::write_all(fd, "text")) << c.device;
    EXPECT_EQ(errno, c.error) << c.device;
    ::close(fd);
  }
}

}  // namespace
