#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One character cell of the PC text screen: a code page 437 byte and its attribute.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Display adapter codes as the PC BIOS probes report them.
enum class AdapterType : int {
  mda = 1,
  hercules = 2,
  cga = 3,
  ega_mono = 4,
  ega_colour = 5,
  vga_mono = 6,
  vga_colour = 7,
};

bool is_monochrome(AdapterType adapter);

// Hardware cursor shape: start and end scan lines. Bit 5 of the start line hides it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  bool hidden() const { return (start & 0x20) != 0; }
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

struct CursorPosition {
  int row = 1;     // 1-based
  int column = 1;  // 1-based
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// Video memory of an 80 x 25 text screen with four pages. The cells are the truth: the
// toolkit writes and reads them, and a backend only shows page 0.
class Video {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;
  static constexpr int pages = 4;
  static constexpr int cells_per_page = rows * columns;
  static constexpr int page_size_bytes = 4096;

  using Page = std::array<Cell, cells_per_page>;

  explicit Video(AdapterType adapter = AdapterType::vga_colour);

  // Cell index within a page for a 1-based row and column.
  static int index_of(int row, int column) { return (row - 1) * columns + (column - 1); }
  static bool valid_page(int page) { return page >= 0 && page < pages; }
  static bool valid_index(int index) { return index >= 0 && index < cells_per_page; }

  // Reads outside the page give a blank cell; writes outside it are dropped.
  Cell cell(int page, int index) const;
  void set_cell(int page, int index, Cell value);
  void set_character(int page, int index, std::uint8_t character);
  void set_attribute(int page, int index, std::uint8_t attribute);
  const Page& page_cells(int page) const;

  int active_page() const { return active_page_; }
  void set_active_page(int page);

  CursorPosition cursor(int page) const;
  CursorPosition cursor() const { return cursor(active_page_); }
  void set_cursor(int page, CursorPosition position);
  void set_cursor(CursorPosition position) { set_cursor(active_page_, position); }

  CursorShape cursor_shape() const { return shape_; }
  void set_cursor_shape(CursorShape shape) {
    shape_ = shape;
    ++generation_;
  }

  AdapterType adapter() const { return adapter_; }
  void set_adapter(AdapterType adapter) { adapter_ = adapter; }
  // BIOS video mode: 7 on a monochrome adapter, 3 (80 x 25 colour text) otherwise.
  int video_mode() const { return is_monochrome(adapter_) ? 7 : 3; }

  // Bumped on every change a backend must show; lets it skip work when nothing changed.
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<Page, pages> memory_{};
  std::array<CursorPosition, pages> cursors_{};
  int active_page_ = 0;
  CursorShape shape_{};
  AdapterType adapter_;
  std::uint64_t generation_ = 0;
};

}  // namespace platform
