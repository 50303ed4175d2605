#pragma once

#include <span>
#include <string>
#include <string_view>

namespace console {

// The span starts at the entry the operation is given ("first"); entries it would reach
// past the span's end are left alone.

// Moves entry 0 behind entries 1..n by exchanging neighbours: 0..n-1 get the former 1..n.
void remove_line(std::span<std::string> lines, int n);
// Exchanges `text` into entry 0 after moving entries 0..n-1 down to 1..n; `text` receives the
// former entry n. Nothing happens for n < 1.
void insert_line(std::span<std::string> lines, std::string& text, int n);
// Index of the last non-empty entry among 1..n (entry 0 is never looked at), or 0.
int last_nonempty_line(std::span<const std::string> lines, int n);
// Upper-cases the pattern in place and returns k of the first of entries 0..n holding it
// (? matches any character, letters match either case), or -1.
int find_line(std::span<const std::string> lines, int n, std::string& pattern);
// Occurrences of the pattern in the text, left to right, without overlap.
int count_matches(std::string_view text, std::string_view pattern);
int max_of(int a, int b);
int min_of(int a, int b);

}  // namespace console
