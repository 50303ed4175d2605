#include "platform/terminal/rendition.h"

#include <array>
#include <vector>

namespace terminal {

namespace {

struct Rgb {
  int red, green, blue;
};

// The VGA text-mode palette in PC colour order.
constexpr std::array<Rgb, 16> vga_palette = {{{0x00, 0x00, 0x00},
                                              {0x00, 0x00, 0xAA},
                                              {0x00, 0xAA, 0x00},
                                              {0x00, 0xAA, 0xAA},
                                              {0xAA, 0x00, 0x00},
                                              {0xAA, 0x00, 0xAA},
                                              {0xAA, 0x55, 0x00},
                                              {0xAA, 0xAA, 0xAA},
                                              {0x55, 0x55, 0x55},
                                              {0x55, 0x55, 0xFF},
                                              {0x55, 0xFF, 0x55},
                                              {0x55, 0xFF, 0xFF},
                                              {0xFF, 0x55, 0x55},
                                              {0xFF, 0x55, 0xFF},
                                              {0xFF, 0xFF, 0x55},
                                              {0xFF, 0xFF, 0xFF}}};

// PC colours count blue as bit 0 and red as bit 2; ANSI colours the other way round.
int ansi_index(int pc_colour) {
  return (pc_colour & 0b010) | ((pc_colour & 0b001) << 2) | ((pc_colour & 0b100) >> 2);
}

Rendition monochrome_rendition(std::uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  Rendition r;
  r.blink = (attribute & 0x80) != 0;
  r.bold = (attribute & 0x08) != 0;
  if (foreground == 0 && background == 0) {
    r.blank = true;
    r.bold = false;
    return r;
  }
  r.reverse = background == 7 || (background != 0 && foreground == 0);
  r.underline = !r.reverse && foreground == 1;
  return r;
}

void add_colour(std::vector<std::string>& params, bool foreground, int colour, ColourMode mode) {
  if (mode == ColourMode::true_colour) {
    const auto& c = vga_palette[colour];
    params.push_back((foreground ? "38;2;" : "48;2;") + std::to_string(c.red) + ';' +
                     std::to_string(c.green) + ';' + std::to_string(c.blue));
    return;
  }
  const int base = foreground ? (colour >= 8 ? 90 : 30) : (colour >= 8 ? 100 : 40);
  params.push_back(std::to_string(base + ansi_index(colour & 7)));
}

void add_flag(std::vector<std::string>& params, bool was, bool now, const char* on,
              const char* off) {
  if (was != now) params.push_back(now ? on : off);
}

}  // namespace

Rendition rendition_of(std::uint8_t attribute, ColourMode mode) {
  if (mode == ColourMode::monochrome) return monochrome_rendition(attribute);
  Rendition r;
  r.foreground = attribute & 0x0F;
  r.background = (attribute >> 4) & 0x07;
  r.blink = (attribute & 0x80) != 0;
  return r;
}

std::string sgr_change(const Rendition* from, const Rendition& to, ColourMode mode) {
  const Rendition reset;
  std::vector<std::string> params;
  if (from == nullptr) params.push_back("0");
  const Rendition& was = from ? *from : reset;
  add_flag(params, was.bold, to.bold, "1", "22");
  add_flag(params, was.underline, to.underline, "4", "24");
  add_flag(params, was.blink, to.blink, "5", "25");
  add_flag(params, was.reverse, to.reverse, "7", "27");
  if (was.foreground != to.foreground) {
    if (to.foreground < 0)
      params.push_back("39");
    else
      add_colour(params, true, to.foreground, mode);
  }
  if (was.background != to.background) {
    if (to.background < 0)
      params.push_back("49");
    else
      add_colour(params, false, to.background, mode);
  }
  if (params.empty()) return {};
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) out += ';';
    out += params[i];
  }
  out += 'm';
  return out;
}

}  // namespace terminal
