/*
 * Checks the two ways text leaves the printer. With a destination it is appended to that file or
 * FIFO, with CR LF line ends; without one it becomes a job for the `lp` found on the given path,
 * with LF line ends, handed over by finish(). Trouble shows as a false result, so the tests look
 * at finish() as well as at the single lines.
 */
#include "platform/posix_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/signal_pipe.h"

#include "tests/support/temporary_folder.h"

namespace {

using platform::PosixPrinter;
using testing_support::TemporaryFolder;

TEST(PosixPrinterToFile, AppendsLinesEndedByCrLfAndFormFeedLinesAsByte0CAndCrLf) {
  TemporaryFolder folder;
  folder.write_file("printer.out", "before\r\n");
  PosixPrinter printer(folder / "printer.out");

  EXPECT_TRUE(printer.print_line("  ON f1 [ ]"));
  EXPECT_TRUE(printer.form_feed());
  EXPECT_TRUE(printer.print_line("\xB0\xDB"));
  EXPECT_TRUE(printer.print_line(""));
  EXPECT_TRUE(printer.finish());

  // The old text stays in front, the form feed takes a line of its own (0C 0D 0A), and the bytes
  // B0 and DB arrive unchanged.
  EXPECT_EQ(folder.read_file("printer.out"), "before\r\n  ON f1 [ ]\r\n\f\r\n\xB0\xDB\r\n\r\n");
}

TEST(PosixPrinterToFile, ReportsADestinationThatCannotBeOpened) {
  TemporaryFolder folder;
  // The constructor gives no sign that the folder is absent; the calls after it do, finish()
  // included.
  PosixPrinter printer(folder / "missing/printer.out");
  EXPECT_FALSE(printer.print_line("x"));
  EXPECT_FALSE(printer.form_feed());
  EXPECT_FALSE(printer.finish());
}

// A FIFO as the printer: opened without blocking, so one without a reader is not ready at
// once, and one whose reader takes nothing is not ready after a few seconds.
TEST(PosixPrinterToFile, AFifoThatTakesNoTextIsNotReady) {
  for (const bool with_reader : {false, true}) {
    SCOPED_TRACE(with_reader ? "a reader that takes nothing" : "no reader");
    TemporaryFolder folder;
    const auto fifo = folder / "printer";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader must exist before the first line is printed, and a blocking open here would
    // itself wait for a writer.
    const int reader = with_reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    PosixPrinter printer(fifo);
    const std::string line(1000, 'x');
    const auto started = std::chrono::steady_clock::now();
    bool printed = true;
    // The lines come to about a megabyte, more than a pipe holds by default, so with a reader some
    // may succeed before one fails and ends the loop.
    for (int i = 0; i < 1000 && printed; ++i) printed = printer.print_line(line);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(printer.finish());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    if (reader >= 0) ::close(reader);
  }
}

TEST(PosixPrinterFromEnvironment, TakesTheDestinationFromKeysuitePrinter) {
  auto named = [](const char* value) {
    return [value](const char* name) {
      return std::string(name) == "KEYSUITE_PRINTER" ? value : nullptr;
    };
  };
  EXPECT_EQ(PosixPrinter::from_environment(named("/dev/lp0")).destination(), "/dev/lp0");
  EXPECT_EQ(PosixPrinter::from_environment(named("")).destination(), std::nullopt);
  EXPECT_EQ(PosixPrinter::from_environment(named(nullptr)).destination(), std::nullopt);
}

// The spooler is a stand-in `lp` in a temporary folder that is the whole PATH.
class PosixPrinterToSpooler : public ::testing::Test {
 protected:
  PosixPrinterToSpooler() { folder.make_folder("bin"); }

  void add_spooler(const std::string& body) const { folder.write_script("bin/lp", body); }

  TemporaryFolder folder;
  // The order of these members matters: the path is built from the folder, and the printer's
  // lookup hands out a pointer into the path. The lookup answers null for KEYSUITE_PRINTER, which
  // selects the spooler.
  std::string path = folder / "bin";
  PosixPrinter printer = PosixPrinter::from_environment(
      [this](const char* name) { return std::string(name) == "PATH" ? path.c_str() : nullptr; });
};

TEST_F(PosixPrinterToSpooler, PipesTheTextWithLfLineEndsToLp) {
  add_spooler("/bin/cat > '" + (folder / "spooled") + "'");
  EXPECT_TRUE(printer.print_line("first"));
  EXPECT_TRUE(printer.form_feed());
  EXPECT_TRUE(printer.print_line("\xB0 second"));
  // Nothing is spooled before finish(): lines only collect until then.
  EXPECT_FALSE(folder.exists("spooled"));

  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(folder.read_file("spooled"), "first\n\f\n\xB0 second\n");

  // The next job holds only what came after.
  EXPECT_TRUE(printer.print_line("third"));
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(folder.read_file("spooled"), "third\n");
}

TEST_F(PosixPrinterToSpooler, ReportsASpoolerThatFails) {
  // The script reads its whole input before it fails, so the exit status is what tells finish()
  // about the failure.
  add_spooler("/bin/cat > /dev/null; exit 1");
  printer.print_line("x");
  EXPECT_FALSE(printer.finish());
}

// A spooler that takes its time, or never ends, cannot hold the program: the text waits for it
// in a file of its own, and an ending signal ends it.
TEST_F(PosixPrinterToSpooler, AnEndingSignalEndsASpoolerThatNeverEnds) {
  // The `started` file tells the sender that the spooler is running, so the signal arrives while
  // finish() waits. With exec the sleep takes over the shell's process, so ending that process
  // leaves no sleep behind.
  add_spooler("echo started > '" + (folder / "started") + "'; exec sleep 30");
  platform::SignalPipe signals;
  PosixPrinter held(std::nullopt, path, &signals);
  const std::string line(1000, 'x');
  for (int i = 0; i < 1000; ++i) held.print_line(line);  // more than a pipe holds
  std::thread sender([&] {
    while (!folder.exists("started")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_FALSE(held.finish());
  sender.join();
  // finish() reacts to the signal without using it up: it is still there for the program to take.
  EXPECT_EQ(signals.take(), std::vector<int>{SIGTERM});
}

TEST_F(PosixPrinterToSpooler, ASpoolerThatReadsLaterGetsTheWholeText) {
  add_spooler("sleep 0.2; /bin/cat > '" + (folder / "spooled") + "'");
  const std::string line(1000, 'x');
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    printer.print_line(line);
    expected += line + "\n";
  }
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(folder.read_file("spooled"), expected);
}

TEST_F(PosixPrinterToSpooler, ReportsAMissingSpoolerButNotAnEmptyJob) {
  // No `lp` exists in this test. With nothing printed none is needed, so finish() succeeds; one
  // line is enough to make it fail.
  EXPECT_TRUE(printer.finish());
  printer.print_line("x");
  EXPECT_FALSE(printer.finish());
}

}  // namespace
