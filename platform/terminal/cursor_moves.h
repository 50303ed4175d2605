#pragma once

#include <array>
#include <string>
#include <string_view>

namespace terminal {

// Where the terminal's cursor is, 1-based; 0 where it is not known (after a write into the
// last column the cursor stays there on an 80-column terminal, but moves on on a wider one).
struct CursorAt {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorAt&, const CursorAt&) = default;
};

// A few bytes of output, kept without the heap.
class ShortBytes {
 public:
  void append(char c) { data_[size_++] = c; }
  void append(std::string_view s);
  void append_number(int n);
  // CSI, n unless it is 1 (the default), and the final byte.
  void append_csi(int n, char final_byte);
  std::string_view view() const { return {data_.data(), static_cast<std::size_t>(size_)}; }
  int size() const { return size_; }

 private:
  std::array<char, 32> data_{};
  int size_ = 0;
};

// The fewest bytes that take the cursor from `from` to `to` (which is known): an absolute
// address, or a vertical move (line feeds, reverse index, CUU/CUD) and a horizontal one
// (carriage return, backspaces, CHA, CUF/CUB). Line feeds and the reverse index never start
// on a row where they would scroll, as long as no scroll region is set.
ShortBytes cheapest_move(CursorAt from, CursorAt to);

}  // namespace terminal
