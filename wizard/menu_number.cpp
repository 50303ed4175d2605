#include "wizard/menu_number.h"

#include <algorithm>

namespace wizard {

namespace {
// Far above every menu number, so that no run of digits can overflow.
constexpr int largest = 99999;
}  // namespace

int menu_number(std::string_view field_text) {
  std::size_t at = field_text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  int sign = 1;
  if (field_text[at] == '-' || field_text[at] == '+') sign = field_text[at++] == '-' ? -1 : 1;
  int value = 0;
  for (; at < field_text.size() && field_text[at] >= '0' && field_text[at] <= '9'; ++at)
    value = std::min(value * 10 + (field_text[at] - '0'), largest);
  return sign * value;
}

}  // namespace wizard
