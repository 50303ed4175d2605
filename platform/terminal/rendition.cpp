/*
 * Translates PC attribute bytes into terminal looks, and the step from one look to another into an
 * escape sequence. rendition_of decodes the byte according to the colour mode; append_sgr_change
 * compares two decoded looks and writes only what differs. The helpers append straight to the
 * caller's string, with Parameters placing the separators. Both looks passed to append_sgr_change
 * should come from the same mode as its mode argument, since that decides how colour numbers are
 * written.
 */
#include "platform/terminal/rendition.h"

#include <array>
#include <charconv>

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
  // Bit 1, green, stays and the outer bits swap: 6 (110) becomes 3 (011), and 1 becomes 4.
  return (pc_colour & 0b010) | ((pc_colour & 0b001) << 2) | ((pc_colour & 0b100) >> 2);
}

// The colours stay at -1, so this mode sends no colour codes. 07h is plain, 01h underlined, 70h
// reversed; 71h is reversed but not underlined, because reverse takes precedence.
Rendition monochrome_rendition(std::uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  Rendition r;
  r.blink = (attribute & 0x80) != 0;
  r.bold = (attribute & 0x08) != 0;
  if (foreground == 0 && background == 0) {
    r.blank = true;
    // Intensity cannot show without a character, so 00h and 08h get equal looks. Blink is kept, so
    // 80h still differs from them.
    r.bold = false;
    return r;
  }
  r.reverse = background == 7 || (background != 0 && foreground == 0);
  r.underline = !r.reverse && foreground == 1;
  return r;
}

// Eight characters are ample: the largest number passed in is a colour component, 255.
void append_number(std::string& out, int n) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// Parameters of one SGR sequence, each after a ';' but the first.
class Parameters {
 public:
  // Must be constructed right after the ESC is appended, because the string's length at that
  // moment is how next() recognises the first parameter and any() an empty sequence.
  explicit Parameters(std::string& out) : out_(out), start_(out.size()) {}
  std::string& next() {
    out_ += out_.size() == start_ ? '[' : ';';
    return out_;
  }
  bool any() const { return out_.size() != start_; }

 private:
  std::string& out_;
  std::size_t start_;
};

// Needs a colour of 0 to 15; the caller handles -1 with codes 39 and 49. In 16-colour mode,
// foreground 12 is bright, so 90 + ansi_index(4) = 91. In true colour, foreground 6 gives
// 38;2;170;85;0.
void add_colour(Parameters& params, bool foreground, int colour, ColourMode mode) {
  auto& out = params.next();
  if (mode == ColourMode::true_colour) {
    const auto& c = vga_palette[colour];
    out += foreground ? "38;2;" : "48;2;";
    append_number(out, c.red);
    out += ';';
    append_number(out, c.green);
    out += ';';
    append_number(out, c.blue);
    return;
  }
  const int base = foreground ? (colour >= 8 ? 90 : 30) : (colour >= 8 ? 100 : 40);
  append_number(out, base + ansi_index(colour & 7));
}

void add_flag(Parameters& params, bool was, bool now, const char* on, const char* off) {
  if (was != now) params.next() += now ? on : off;
}

}  // namespace

Rendition rendition_of(std::uint8_t attribute, ColourMode mode) {
  if (mode == ColourMode::monochrome) return monochrome_rendition(attribute);
  Rendition r;
  r.foreground = attribute & 0x0F;
  // Bit 7 is blink and not a bright background, so backgrounds stop at 7: 9Eh is foreground 14 on
  // background 1, blinking. Bold stays off, as brightness is already in foregrounds 8 to 15.
  r.background = (attribute >> 4) & 0x07;
  r.blink = (attribute & 0x80) != 0;
  return r;
}

void append_sgr_change(std::string& out, const Rendition* from, const Rendition& to,
                       ColourMode mode) {
  const Rendition reset;
  const Rendition& was = from ? *from : reset;
  out += '\x1b';
  const auto escape_at = out.size();
  Parameters params(out);
  // The 0 brings the terminal to the default look that `was` then stands for, so the comparisons
  // below hold. From nothing to colour 7 on 1 in 16-colour mode gives ESC[0;37;44m.
  if (from == nullptr) params.next() += '0';
  add_flag(params, was.bold, to.bold, "1", "22");
  add_flag(params, was.underline, to.underline, "4", "24");
  add_flag(params, was.blink, to.blink, "5", "25");
  add_flag(params, was.reverse, to.reverse, "7", "27");
  if (was.foreground != to.foreground) {
    if (to.foreground < 0)
      params.next() += "39";
    else
      add_colour(params, true, to.foreground, mode);
  }
  if (was.background != to.background) {
    if (to.background < 0)
      params.next() += "49";
    else
      add_colour(params, false, to.background, mode);
  }
  // With no parameter written, the ESC is taken off again and the string is as it came in. That
  // also happens when only `blank` differs, as no code expresses it; whoever writes the cells must
  // put spaces there.
  if (params.any())
    out += 'm';
  else
    out.resize(escape_at - 1);
}

}  // namespace terminal
