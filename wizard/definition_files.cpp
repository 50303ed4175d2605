/*
 * Moves the list of definition lines between memory and a .SRC file, and has bindgen turn each
 * saved file into a .DEF file. Loading and saving both loop over a name field until the name
 * passes its checks or the user gives up, telling refusals on row 24. Loading replaces the list
 * only once the whole file is known to fit; saving writes the used lines first and compiles them
 * afterwards. Both record the outcome in WizardState: the current file name, the modified mark and
 * whether a compiled file is there.
 */
#include "wizard/definition_files.h"

#include <vector>

#include "console/cursor.h"
#include "console/field.h"
#include "console/screen.h"
#include "console/services.h"
#include "console/teletype.h"
#include "language/line_form.h"
#include "language/source_file.h"
#include "platform/ascii.h"
#include "wizard/bottom_row.h"

namespace wizard {

namespace {

constexpr std::string_view source_extension = ".SRC";
constexpr std::string_view compiled_extension = ".DEF";
constexpr std::string_view compiler = "bindgen";
// Names beginning with these letters belong to the keyboard's own standard files.
constexpr std::string_view reserved_prefix = "STDKEYS";
constexpr std::size_t name_field_width = 30;
constexpr int single_line = 1;
// Where the compiler's output scrolls: every row above the message row.
constexpr console::TeletypeRows compiler_output_rows{1, bottom_row - 1};
constexpr int hidden = 0;  // the edit attribute that hides a pause's waiting cell

constexpr std::string_view load_hint = "Enter up to 8 characters - NO extension";
constexpr std::string_view load_prompt = "Enter file name to LOAD ";
constexpr std::string_view save_keys =
    "Press ENTER to confirm entry        Press ESC to abort entry";
constexpr std::string_view save_prompt = "Enter file name to save";
constexpr std::string_view save_hint =
    "        File name may contain up to 8 characters - no extension";
constexpr std::string_view invalid_load_name = "Not a valid file name format - Press Enter";
constexpr std::string_view invalid_save_name = "Not a valid file name format - Press Enter ";
constexpr std::string_view drive_not_ready = "Disc not ready for read, check then press enter";
constexpr std::string_view no_such_file = "File does not Exists, Enter new file name (Y/N)  ";
constexpr std::string_view loading = "Loading File - One Moment";
constexpr std::string_view has_extension =
    "Must not exceed 8 characters, no extension - Press enter";
constexpr std::string_view overwrite_question = "File Exists, Over write (Y/N) ";
constexpr std::string_view no_data = "No data exists, Press Enter ";
constexpr std::string_view saving = "Saving File  -  One moment";

// Only lengthens: text already at or over the width comes back uncut.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The part of a file name before its first ".": what the name fields offer.
std::string name_before_extension(std::string_view file_name) {
  // Without a "." find gives npos, and substr then returns the whole name.
  return std::string(file_name.substr(0, file_name.find('.')));
}

// The drive letter of a name that starts with one and a colon, else empty (the current drive).
std::string drive_of(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? std::string(1, name[0]) : std::string();
}

bool reserved_name(std::string_view field_text) {
  // Text shorter than the prefix is compared as it is and cannot match. Case is ignored and
  // whatever follows is too, so "stdkeys2" is reserved.
  return platform::upper_ascii(field_text.substr(0, reserved_prefix.size())) == reserved_prefix;
}

std::string source_name(std::string_view field_text) {
  // The field text is padded with blanks, which must go before the extension is added: "KEYS" and
  // its padding become "KEYS.SRC".
  return std::string(language::trim_blanks(field_text)) + std::string(source_extension);
}

std::string compiled_name(std::string_view source) {
  return base_name(source) + std::string(compiled_extension);
}

void draw_name_frame(platform::Machine& m, const Attributes& attributes) {
  console::draw_frame(m, 20, 9, 22, 70, single_line, attributes.normal);
}

// The lines of the file into the list, once it is known to fit.
void read_into_list(platform::Machine& m, WizardState& state, const std::string& name) {
  const auto& attributes = state.attributes;
  clear_bottom_row(m, attributes);
  console::print_at(m, loading, 0, bottom_row, 24, attributes.highlight);
  // The capacity limits how many lines are kept; the surplus is reported in lines_left_out instead
  // of overrunning the list.
  const auto file = language::read_source(m.disk, name, DefinitionList::capacity);
  if (file.status != platform::DiskStatus::ok) {
    tell_centred(m,
                 name + " could not be read: " + platform::describe(file.status) + " - Press Enter",
                 attributes);
    return;
  }
  if (file.lines_left_out > 0) {
    tell_centred(m, name + " has more than 1500 lines: not loaded - Press Enter", attributes);
    return;
  }
  if (file.lines_cut > 0) {
    tell_centred(m, name + " has lines too long to keep: not loaded - Press Enter", attributes);
    return;
  }
  // The old list is untouched up to here, so a file that cannot be read or does not fit leaves the
  // user's work as it was.
  auto& list = state.list;
  list.clear();
  // The index is raised before each store, so the first line goes to slot 1; write_and_compile
  // counts on the same numbering.
  for (const auto& line : file.lines)
    list.lines[++list.current_line] = language::collapse_blanks(line);
  list.count = list.current_line;
  state.modified = false;
  state.current_file_name = name;
  // Loading compiles nothing; it only looks for a .DEF of the same base name, such as KEYS.DEF
  // beside KEYS.SRC.
  state.compiled_file_ready = console::file_exists(m, compiled_name(name));
}

// BINDGEN writes onto the screen above row 24, from the row under the name frame on, and
// scrolls it as its lines come; its last lines stay there above the message about its result.
platform::RunResult compile(platform::Machine& m, const std::string& name,
                            const std::string& compiled, const Attributes& attributes) {
  // Row 23 lies just under the name frame, which ends at row 22, and is also the last row of the
  // scrolling area, so row 24 stays free for the result.
  console::locate(m, compiler_output_rows.bottom, 1);
  return m.shell.run_with_output(
      {std::string(compiler), name, compiled}, [&](std::string_view text) {
        console::teletype_output(m, text, compiler_output_rows, attributes.normal);
      });
}

// The message after the compile, and whether the compiled file is there.
bool tell_compile_result(platform::Machine& m, const std::string& compiled,
                         const platform::RunResult& run, const Attributes& attributes) {
  clear_bottom_row(m, attributes);
  // Both tests are needed: a compiler that never started has no meaningful exit status. The two
  // failures get different explanations below.
  if (run.started && run.exit_status == 0) {
    console::print_at(m, " The file " + compiled + " is ready - Press Enter", 0, bottom_row, 15,
                      attributes.normal);
    pause_at(m, 72, attributes.normal, attributes);
    return true;
  }
  const auto why =
      run.started ? "BINDGEN " + platform::how_it_ended(run) : std::string("BINDGEN was not found");
  tell_centred(m, compiled + " is not ready: " + why + " - Press Enter", attributes);
  return false;
}

void write_and_compile(platform::Machine& m, WizardState& state, const std::string& name) {
  const auto& attributes = state.attributes;
  clear_bottom_row(m, attributes);
  console::print_at(m, saving, 0, bottom_row, 25, attributes.alert);
  const auto& lines = state.list.lines;
  const std::vector<std::string> used(lines.begin() + 1, lines.begin() + 1 + state.list.count);
  // A failed write returns before the state changes, so the list still counts as modified and
  // keeps its former file name.
  if (const auto status = language::write_source(m.disk, name, used);
      status != platform::DiskStatus::ok) {
    tell_centred(m, name + " was not saved: " + platform::describe(status) + " - Press Enter",
                 attributes);
    return;
  }
  // Set before compiling, because the source is on disk by now. A failed compile affects only
  // compiled_file_ready.
  state.current_file_name = name;
  state.saved = true;
  state.modified = false;
  const auto compiled = compiled_name(name);
  const auto run = compile(m, name, compiled, attributes);
  state.compiled_file_ready = tell_compile_result(m, compiled, run, attributes);
}

}  // namespace

// Drops the last four characters without looking at them, so the name must end in its extension:
// "KEYS.SRC" gives "KEYS". A name under four characters gives an empty string, which keeps the
// unsigned subtraction from wrapping round.
std::string base_name(std::string_view file_name) {
  return std::string(file_name.substr(0, file_name.size() < source_extension.size()
                                             ? 0
                                             : file_name.size() - source_extension.size()));
}

// For "KEYS.SRC" the result is "R KEYS.DEF \r"; the carriage return at the end acts as Enter.
std::string loader_command(std::string_view current_file_name) {
  return "R " + compiled_name(current_file_name) + " \r";
}

void load_file(platform::Machine& m, WizardState& state) {
  const auto& attributes = state.attributes;
  console::clear_box(m, 11, 1, 24, 80, attributes.normal);
  draw_name_frame(m, attributes);
  console::print_at(m, load_hint, 0, 18, 20, attributes.normal);
  console::print_at(m, load_prompt, 0, 21, 10, attributes.normal);
  for (;;) {
    // Worked out anew on each pass, so after a refusal the field offers the current file's name
    // again, not what was typed.
    const auto preset = state.current_file_name.empty()
                            ? std::string(" ")
                            : name_before_extension(state.current_file_name);
    const auto field = console::edit_field(m, padded(preset, name_field_width), false, true,
                                           attributes.normal, attributes.normal, 21, 39);
    if (field.exit == console::ExitCode::esc) return;
    // The extension is added before the name is checked, so the check sees the full name.
    // save_file checks the typed text alone and refuses a "." separately.
    const auto name = source_name(field.text);
    if (!console::valid_file_name(name)) {
      tell(m, invalid_load_name, 18, 66, attributes.normal, attributes);
      clear_bottom_row(m, attributes);
      continue;
    }
    clear_bottom_row(m, attributes);
    // The drive comes before the file: a drive that is not ready would otherwise be reported as a
    // missing file.
    if (!console::drive_ready(m, drive_of(name))) {
      tell(m, drive_not_ready, 15, 63, hidden, attributes);
      clear_bottom_row(m, attributes);
      continue;
    }
    if (!console::file_exists(m, name)) {
      console::print_at(m, no_such_file, 0, bottom_row, 16, attributes.alert);
      const auto again =
          console::edit_field(m, "Y", false, true, attributes.normal, hidden, bottom_row, 64);
      // Only the text decides, and "Y" is preset, so Enter alone goes back to the name field. Any
      // other answer leaves with the list unchanged.
      if (again.text != "Y") return;
      clear_bottom_row(m, attributes);
      continue;
    }
    read_into_list(m, state, name);
    return;
  }
}

void save_file(platform::Machine& m, WizardState& state) {
  const auto& attributes = state.attributes;
  console::clear_box(m, 11, 1, 24, 80, attributes.normal);
  console::print_at(m, save_keys, 0, bottom_row, 10, attributes.normal);
  console::print_at(m, save_prompt, 0, 21, 10, attributes.normal);
  console::print_at(m, save_hint, 0, 18, 3, attributes.normal);
  // Declared outside the loop so that a refused name stays in the field for correction, unlike in
  // load_file.
  std::string text = state.current_file_name.size() < 2
                         ? std::string(3, ' ')
                         : name_before_extension(state.current_file_name);
  for (;;) {
    text = padded(text, name_field_width);
    // Covers both a reserved preset and a reserved name just typed: the check after the field
    // jumps back here, and the user gets an empty field without a message.
    if (reserved_name(text)) text = std::string(name_field_width, ' ');
    draw_name_frame(m, attributes);
    const auto field =
        console::edit_field(m, text, false, true, attributes.normal, attributes.normal, 21, 35);
    if (field.exit == console::ExitCode::esc) return;
    text = field.text;
    if (reserved_name(text)) continue;
    const auto typed = std::string(language::trim_blanks(text));
    if (!console::valid_file_name(typed)) {
      clear_bottom_row(m, attributes);
      // This is the one pause here whose exit counts: Esc gives up the save, while any other exit
      // returns to the name field.
      if (tell(m, invalid_save_name, 20, 63, hidden, attributes) == console::ExitCode::esc) return;
      clear_bottom_row(m, attributes);
      continue;
    }
    clear_bottom_row(m, attributes);
    if (!console::drive_ready(m, drive_of(typed))) {
      tell(m, drive_not_ready, 15, 63, hidden, attributes);
      clear_bottom_row(m, attributes);
      continue;
    }
    if (typed.find('.') != std::string::npos) {
      clear_bottom_row(m, attributes);
      tell(m, has_extension, 12, 73, hidden, attributes);
      clear_bottom_row(m, attributes);
      // Offers the name again without its extension: "KEYS.SRC" comes back as "KEYS", padded to
      // the full width at the top of the loop.
      text = name_before_extension(text);
      continue;
    }
    const auto name = source_name(typed);
    clear_bottom_row(m, attributes);
    if (console::file_exists(m, name)) {
      console::print_at(m, overwrite_question, 0, bottom_row, 25, attributes.alert);
      // The answer starts blank rather than as "Y", so Enter alone never overwrites a file;
      // anything but "Y" ends the save with nothing written.
      if (console::edit_field(m, " ", false, true, attributes.normal, attributes.normal, bottom_row,
                              58)
              .text != "Y")
        return;
    }
    // Comes before any writing, so a cleared list, whose current line is 0, cannot replace an
    // existing file even after a "Y" above.
    if (state.list.current_line < 2) {
      tell(m, no_data, 25, 52, attributes.normal, attributes);
      return;
    }
    write_and_compile(m, state, name);
    return;
  }
}

}  // namespace wizard
