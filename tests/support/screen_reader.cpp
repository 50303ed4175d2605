/*
 * Turns the cells of a video page into strings that a test can compare. Text is gathered one cell
 * at a time through character_at, a row is the text of the full width from column 1, and a dump is
 * built from trimmed rows. The bytes are the screen's own character codes, not UTF-8.
 */
#include "tests/support/screen_reader.h"

namespace testing_support {

using platform::Video;

std::uint8_t character_at(const Video& video, int row, int column, int page) {
  return video.cell(page, Video::index_of(row, column)).character;
}

std::uint8_t attribute_at(const Video& video, int row, int column, int page) {
  return video.cell(page, Video::index_of(row, column)).attribute;
}

std::string text_at(const Video& video, int row, int column, int length, int page) {
  std::string text;
  for (int i = 0; i < length; ++i)
    text.push_back(static_cast<char>(character_at(video, row, column + i, page)));
  return text;
}

std::string row_text(const Video& video, int row, int page) {
  return text_at(video, row, 1, Video::columns, page);
}

std::string trimmed_row(const Video& video, int row, int page) {
  auto text = row_text(video, row, page);
  // Only the blank 0x20 is trimmed, so a trailing cell that holds character 0 stays.
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string screen_dump(const Video& video, int page) {
  std::string dump;
  for (int row = 1; row <= Video::rows; ++row) dump += trimmed_row(video, row, page) + "\n";
  return dump;
}

}  // namespace testing_support
