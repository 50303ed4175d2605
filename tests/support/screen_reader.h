#pragma once

#include <cstdint>
#include <string>

#include "platform/video.h"

namespace testing_support {

// Reading the screen back in tests. Rows and columns are 1-based; page 0 unless given.
std::string row_text(const platform::Video& video, int row, int page = 0);
std::string text_at(const platform::Video& video, int row, int column, int length, int page = 0);
std::uint8_t character_at(const platform::Video& video, int row, int column, int page = 0);
std::uint8_t attribute_at(const platform::Video& video, int row, int column, int page = 0);
// The row with trailing blanks removed.
std::string trimmed_row(const platform::Video& video, int row, int page = 0);
// The whole page as 25 trimmed rows joined by newlines, for failure messages.
std::string screen_dump(const platform::Video& video, int page = 0);

}  // namespace testing_support
