#pragma once

namespace console {

// How the user left an input operation. F1 to F10 are 11 to 20.
enum class ExitCode : int {
  enter = 0,
  up = 1,
  esc = 2,
  down = 3,
  tab = 4,
  f1 = 11,
  f2 = 12,
  f3 = 13,
  f4 = 14,
  f5 = 15,
  f6 = 16,
  f7 = 17,
  f8 = 18,
  f9 = 19,
  f10 = 20,
};

// F1 ... F10 for function keys 1 ... 10.
constexpr ExitCode function_key_exit(int number) {
  return static_cast<ExitCode>(static_cast<int>(ExitCode::f1) + number - 1);
}

}  // namespace console
