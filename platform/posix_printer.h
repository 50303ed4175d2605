#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/posix_process.h"
#include "platform/printer.h"

namespace platform {

// The printer on a POSIX host. With a destination (a device such as /dev/lp0, or a file),
// each line is appended to it at once, ended by CR LF, and a form feed is the byte 0Ch.
// Without one, the text is collected (lines ended by LF, form feeds as 0Ch) and finish()
// hands it to the spooler program `lp` found in the folders of `search_path`.
class PosixPrinter : public Printer {
 public:
  // With the signal pipe, the spooler runs as a ChildProgram (without the terminal), so that
  // an ending signal ends it too.
  explicit PosixPrinter(std::optional<std::string> destination = std::nullopt,
                        std::string search_path = program_search_path(),
                        SignalPipe* signals = nullptr);
  PosixPrinter(const PosixPrinter&) = delete;
  PosixPrinter& operator=(const PosixPrinter&) = delete;
  ~PosixPrinter() override;

  // The printer named by KEYSUITE_PRINTER (a device or file; unset or empty: the spooler
  // found on PATH).
  static PosixPrinter from_environment(const EnvironmentLookup& environment = process_environment,
                                       SignalPipe* signals = nullptr);

  bool print_line(std::string_view line) override;
  bool form_feed() override;
  // Device or file: closes it. Spooler: runs `lp` with the text collected since the last
  // finish; false when lp cannot be started or reports failure. Also false when anything
  // sent since the last finish failed.
  bool finish() override;

  const std::optional<std::string>& destination() const { return destination_; }

 private:
  bool send(std::string_view bytes);
  bool append_to_destination(std::string_view bytes);
  bool hand_to_spooler();

  std::optional<std::string> destination_;
  std::string search_path_;
  SignalPipe* signals_;
  int fd_ = -1;
  std::string collected_;
  bool failed_ = false;
};

}  // namespace platform
