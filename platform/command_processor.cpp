#include "platform/command_processor.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_names.h"

namespace platform {

namespace {

constexpr const char* bad_command = "Bad command or file name\n";
// Lines of a batch file that are run; the rest of a larger file is never read into memory.
constexpr std::size_t longest_batch_file = 10000;

// The non-empty runs of `text` between any of the `separators`.
std::vector<std::string> pieces(std::string_view text, std::string_view separators) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (true) {
    start = text.find_first_not_of(separators, start);
    if (start == std::string_view::npos) return found;
    const auto end = std::min(text.find_first_of(separators, start), text.size());
    found.emplace_back(text.substr(start, end - start));
    start = end;
  }
}

std::vector<std::string> words_of(std::string_view line) {
  return pieces(line, " \t");
}

bool is_own_program(std::string_view word) {
  return equal_ignoring_case(word, "QUILMAC") || equal_ignoring_case(word, "KEYPILOT");
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  // The size test must come first: for a shorter text the subtraction would wrap around and substr
  // would throw.
  return text.size() >= end.size() &&
         equal_ignoring_case(text.substr(text.size() - end.size()), end);
}

// The signals with which a user or the system stops a run, rather than a program's fault.
bool is_terminating(int signal_number) {
  return signal_number == SIGINT || signal_number == SIGQUIT || signal_number == SIGTERM ||
         signal_number == SIGHUP;
}

// A switch (/X, as DOS wrote them, or -x, as the host does) is passed as written.
bool is_switch(std::string_view argument) {
  // front() needs a non-empty argument, which words_of guarantees by dropping empty pieces.
  return argument.front() == '/' || argument.front() == '-';
}

}  // namespace

std::string typed_text(std::span<const Keystroke> keys) {
  std::string text;
  for (const auto stored : keys) {
    const auto key = standard_form(stored);
    if (key.ascii != 0) text.push_back(static_cast<char>(key.ascii));
  }
  return text;
}

CommandProcessor::CommandProcessor(Disk& disk, CommandInterpreter& programs, CommandHost& host)
    : disk_(disk), programs_(programs), host_(host) {}

void CommandProcessor::run_type_ahead(std::span<const Keystroke> keys) {
  const auto text = typed_text(keys);
  const auto end = text.find('\r');
  if (end == std::string::npos) {
    show_pending_text(text);
    return;
  }
  // "quil\rdir\r" runs "quil" and leaves "dir\r" pending.
  pending_ = text.substr(end + 1);
  const auto line = text.substr(0, end);
  host_.write(prompt() + line + "\n");
  // Batch files are followed in a loop, not by nested calls, so a file that names itself or a long
  // chain of files does not deepen the stack.
  auto next = run_command_line(line);
  while (next.batch_file) next = run_batch_file(*next.batch_file);
  if (!next.process_replaced) show_pending_text(std::exchange(pending_, {}));
}

void CommandProcessor::show_pending(std::span<const Keystroke> keys) {
  show_pending_text(typed_text(keys));
}

CommandProcessor::Next CommandProcessor::run_command_line(std::string_view line) {
  const auto words = words_of(line);
  if (words.empty()) return {};
  const auto& command = words.front();
  // The order decides which meaning wins: PAUSE is the internal command even when PAUSE.BAT
  // exists, and that file is reached only by its full name. A batch file in turn comes before a
  // program of the same name.
  if (equal_ignoring_case(command, "REM")) return {};
  if (equal_ignoring_case(command, "PAUSE")) {
    pause();
    return {};
  }
  if (is_own_program(command)) return start_own_program(words);
  if (auto batch_file = batch_file_named(command)) return {std::move(batch_file), false};
  run_program(words);
  return {};
}

CommandProcessor::Next CommandProcessor::run_batch_file(const std::string& name) {
  auto read = disk_.read_lines(name, longest_batch_file);
  if (read.status != DiskStatus::ok)
    throw std::runtime_error("cannot read the batch file " + name + ": " + describe(read.status));
  for (const auto& line : read.lines) {
    if (words_of(line).empty()) continue;
    // Looked at before each line, so a signal that arrived between two commands stops the batch
    // file by exception before the next one is shown or run.
    host_.check_break();
    host_.write("\n" + prompt() + line + "\n");
    auto next = run_command_line(line);
    if (next.batch_file || next.process_replaced) return next;
  }
  return {};
}

void CommandProcessor::pause() {
  try {
    host_.wait_for_key("Press any key to continue . . .");
  } catch (const Interrupted&) {
    // The line ends before whatever comes next (the shell's prompt) is written.
    host_.write("\n");
    throw;
  }
  host_.write("\n");
}

CommandProcessor::Next CommandProcessor::start_own_program(const std::vector<std::string>& words) {
  // Whatever was typed ahead after the command would be lost with this process.
  show_pending_text(std::exchange(pending_, {}));
  // words holds at least the command, since run_command_line returns early on an empty line.
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  if (host_.replace_process(words.front(), arguments)) return {{}, true};
  host_.write(bad_command);
  // An empty Next lets a batch file go on with its next line after a failed start.
  return {};
}

void CommandProcessor::run_program(const std::vector<std::string>& words) {
  const auto& command = words.front();
  // A DOS command name never holds '/'; one with a drive or '\' is a file on the disk, and
  // any other is looked up on PATH.
  std::optional<std::string> program = command;
  if (command.find('/') != std::string::npos)
    program.reset();
  else if (command.find_first_of("\\:") != std::string::npos)
    program = disk_.host_path(command);
  if (!program) {
    host_.write(bad_command);
    return;
  }
  std::vector<std::string> argv = {*program};
  for (auto it = words.begin() + 1; it != words.end(); ++it)
    argv.push_back(is_switch(*it) ? *it : disk_.host_path(*it).value_or(*it));

  const auto result = programs_.run(argv);
  if (!result.started) {
    host_.write(bad_command);
    return;
  }
  if (is_terminating(result.signal)) throw Interrupted(result.signal);
  if (result.exit_status != 0) host_.write(command + " " + how_it_ended(result) + "\n");
}

std::optional<std::string> CommandProcessor::batch_file_named(std::string_view word) {
  // A word with wildcards names no single file, so it is not looked up.
  if (word.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  std::string name(word);
  // "QUIL" becomes "QUIL.BAT", while "quil.bat" is kept as it is.
  if (!ends_with_ignoring_case(name, ".BAT")) name += ".BAT";
  if (!disk_.file_exists(name)) return std::nullopt;
  return name;
}

std::string CommandProcessor::prompt() {
  return host_.current_directory() + ">";
}

void CommandProcessor::show_pending_text(std::string_view text) {
  // Each pending line gets its own prompt. Empty text shows nothing, and repeated carriage returns
  // add no bare prompts.
  for (const auto& line : pieces(text, "\r")) host_.write(prompt() + line + "\n");
}

}  // namespace platform
