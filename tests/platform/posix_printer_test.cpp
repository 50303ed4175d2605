#include "platform/posix_printer.h"

#include <gtest/gtest.h>

#include <string>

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

  EXPECT_EQ(folder.read_file("printer.out"), "before\r\n  ON f1 [ ]\r\n\f\r\n\xB0\xDB\r\n\r\n");
}

TEST(PosixPrinterToFile, ReportsADestinationThatCannotBeOpened) {
  TemporaryFolder folder;
  PosixPrinter printer(folder / "missing/printer.out");
  EXPECT_FALSE(printer.print_line("x"));
  EXPECT_FALSE(printer.form_feed());
  EXPECT_FALSE(printer.finish());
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
  std::string path = folder / "bin";
  PosixPrinter printer = PosixPrinter::from_environment(
      [this](const char* name) { return std::string(name) == "PATH" ? path.c_str() : nullptr; });
};

TEST_F(PosixPrinterToSpooler, PipesTheTextWithLfLineEndsToLp) {
  add_spooler("/bin/cat > '" + (folder / "spooled") + "'");
  EXPECT_TRUE(printer.print_line("first"));
  EXPECT_TRUE(printer.form_feed());
  EXPECT_TRUE(printer.print_line("\xB0 second"));
  EXPECT_FALSE(folder.exists("spooled"));

  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(folder.read_file("spooled"), "first\n\f\n\xB0 second\n");

  // The next job holds only what came after.
  EXPECT_TRUE(printer.print_line("third"));
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(folder.read_file("spooled"), "third\n");
}

TEST_F(PosixPrinterToSpooler, ReportsASpoolerThatFails) {
  add_spooler("/bin/cat > /dev/null; exit 1");
  printer.print_line("x");
  EXPECT_FALSE(printer.finish());
}

TEST_F(PosixPrinterToSpooler, ReportsASpoolerThatStopsReadingWithoutDying) {
  add_spooler("exit 0");
  const std::string line(1000, 'x');
  for (int i = 0; i < 1000; ++i) printer.print_line(line);
  EXPECT_FALSE(printer.finish());
}

TEST_F(PosixPrinterToSpooler, ReportsAMissingSpoolerButNotAnEmptyJob) {
  EXPECT_TRUE(printer.finish());
  printer.print_line("x");
  EXPECT_FALSE(printer.finish());
}

}  // namespace
