/*
 * Turns request lines into a Request and back. parse_request_line() takes the line without its
 * newline, while request_line() puts one on.
 */
#include "programs/control_protocol.h"

#include <charconv>

namespace programs::control {

std::optional<Request> parse_request_line(std::string_view line, std::string& error) {
  if (line == "off") return Request{Verb::off, 0, {}};
  if (line == "status") return Request{Verb::status, 0, {}};
  if (line.starts_with("load ")) {
    auto rest = line.substr(5);
    // Only the first blank splits, so a name may hold blanks: "load 12 MY KEYS.DEF" gives the size
    // 12 and the name "MY KEYS.DEF".
    const auto blank = rest.find(' ');
    const auto size_text = rest.substr(0, blank);
    std::size_t size = 0;
    const auto [end, failure] =
        std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
    // The digits must fill the whole field: "12x" leaves `end` short, and an empty field or an
    // overflow sets `failure`.
    if (failure != std::errc() || end != size_text.data() + size_text.size() || size_text.empty()) {
      error = "the size of the file is not a number";
      return std::nullopt;
    }
    if (size > largest_file) {
      error = "the file is larger than " + std::to_string(largest_file >> 20) +
              " MiB: no compiled file is";
      return std::nullopt;
    }
    return Request{
        Verb::load, size,
        blank == std::string_view::npos ? std::string() : std::string(rest.substr(blank + 1))};
  }
  error = "not a request: expected load, off or status";
  return std::nullopt;
}

std::string request_line(const Request& request) {
  switch (request.verb) {
    case Verb::load:
      return "load " + std::to_string(request.size) + " " + request.name + "\n";
    case Verb::off:
      return "off\n";
    case Verb::status:
      return "status\n";
  }
  return {};
}

}  // namespace programs::control
