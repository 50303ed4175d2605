#pragma once

#include <string_view>

namespace wizard {

// The number typed into a menu field: leading blanks skipped, an optional sign, then digits up
// to the first other character; 0 when no digit follows.
int menu_number(std::string_view field_text);

}  // namespace wizard
