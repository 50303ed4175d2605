#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the loader asks the key engine's daemon over its sockets, and how it answers.
//
// A request is one line, then for "load" the bytes of the compiled file:
//   load SIZE NAME\n<SIZE bytes>   swap in these definitions, read from the file NAME
//   off\n                          no definitions: every key types as itself
//   status\n                       what is loaded, and from which file
// The answer is text up to the end of the connection: a first line "ok" or "refused", then
// what to tell the user.
namespace programs::control {

inline constexpr std::string_view socket_folder = "/run/keysuite";
// Loading and unloading: root and the members of the group alone.
inline constexpr std::string_view control_socket_name = "control";
// Asking what is loaded: anyone.
inline constexpr std::string_view status_socket_name = "status";
inline constexpr std::string_view default_group = "keysuite";
// A compiled file larger than this is refused before it is read.
inline constexpr std::size_t largest_file = std::size_t{64} << 20;
// The longest first line of a request.
inline constexpr std::size_t longest_request_line = 4096 + 64;

enum class Verb { load, off, status };

struct Request {
  Verb verb = Verb::status;
  std::size_t size = 0;  // load: the bytes that follow the line
  std::string name;      // load: where the file was read
};

// The request whose line ends the text; nothing with `error` set when the line is bad.
std::optional<Request> parse_request_line(std::string_view line, std::string& error);
std::string request_line(const Request& request);

inline constexpr std::string_view answer_ok = "ok";
inline constexpr std::string_view answer_refused = "refused";

}  // namespace programs::control
