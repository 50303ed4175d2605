/*
 * Turns TERM, COLORTERM and NO_COLOR into the choices a session draws by. TerminalSession reads
 * the traits once, as it is built, and gives up if TERM cannot address the cursor. The traits then
 * pick the starting adapter and, together with the adapter in use when a frame is drawn, the
 * colour mode.
 */
#include "platform/terminal/terminal_environment.h"

#include <string_view>

namespace terminal {

namespace {

bool terminal_without_colours(std::string_view term) {
  if (term.empty() || term == "dumb") return true;
  if (term == "vt52" || term == "vt100" || term == "vt102" || term == "vt220") return true;
  return term.ends_with("-m") || term.ends_with("-mono");
}

}  // namespace

TerminalTraits traits_from_environment(const platform::EnvironmentLookup& environment) {
  const char* term = environment("TERM");
  const char* colorterm = environment("COLORTERM");
  const char* no_color = environment("NO_COLOR");
  TerminalTraits traits;
  // An empty NO_COLOR counts as not set.
  const bool no_colour_asked = no_color != nullptr && *no_color != '\0';
  traits.colours = !no_colour_asked && !terminal_without_colours(term ? term : "");
  const std::string_view announced = colorterm ? colorterm : "";
  // Set whatever colours says: with NO_COLOR=1 and COLORTERM=truecolor both results stand, and
  // colour_mode_for lets colours win.
  traits.true_colour = announced == "truecolor" || announced == "24bit";
  traits.back_colour_erase = !std::string_view(term ? term : "").starts_with("screen");
  return traits;
}

std::optional<std::string> unusable_terminal(const platform::EnvironmentLookup& environment) {
  const char* term = environment("TERM");
  const std::string_view type = term ? term : "";
  // A vt100 passes: lacking colours only makes it monochrome.
  if (type != "" && type != "dumb") return std::nullopt;
  const std::string named = term == nullptr ? "TERM is not set"
                            : type.empty()  ? "TERM is empty"
                                            : "TERM=dumb";
  return "the terminal cannot address the cursor (" + named +
         "); run the program in a full-screen terminal, with TERM naming its type (such as "
         "xterm-256color)";
}

platform::AdapterType adapter_for(const TerminalTraits& traits) {
  return traits.colours ? platform::AdapterType::vga_colour : platform::AdapterType::vga_mono;
}

ColourMode colour_mode_for(const TerminalTraits& traits, platform::AdapterType adapter) {
  // Both are tested because the adapter may be monochrome on a terminal that has colours.
  if (!traits.colours || platform::is_monochrome(adapter)) return ColourMode::monochrome;
  return traits.true_colour ? ColourMode::true_colour : ColourMode::ansi16;
}

}  // namespace terminal
