// A huge definition file is checked in the same memory as a small one. This test binary
// counts every allocation of its own, so that it measures what the program holds rather
// than what the allocator keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <istream>
#include <new>
#include <streambuf>
#include <string>

#include "language/checker.h"

namespace {

std::size_t live_bytes = 0;
std::size_t peak_live_bytes = 0;

// Room before each block for its size, kept at the alignment new guarantees.
constexpr std::size_t header = alignof(std::max_align_t);

void* allocate_or_null(std::size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::malloc(size + header));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  live_bytes += size;
  peak_live_bytes = std::max(peak_live_bytes, live_bytes);
  return block + header;
}

void* allocate(std::size_t size) {
  void* pointer = allocate_or_null(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

void release(void* pointer) {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - header;
  live_bytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void operator delete(void* pointer) noexcept {
  release(pointer);
}
void operator delete[](void* pointer) noexcept {
  release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  release(pointer);
}

namespace {

// `size` bytes of `pattern` over and over, made as they are read.
class RepeatingBuffer : public std::streambuf {
 public:
  RepeatingBuffer(const std::string& pattern, std::size_t size) : left_(size) {
    while (chunk_.size() < std::size_t{1} << 16) chunk_ += pattern;
  }

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    const auto size = std::min(left_, chunk_.size());
    left_ -= size;
    setg(chunk_.data(), chunk_.data(), chunk_.data() + size);
    return traits_type::to_int_type(chunk_.front());
  }

 private:
  std::string chunk_;
  std::size_t left_;
};

// The most memory that checking `size` bytes of `pattern` held at once, and its diagnostics.
std::size_t peak_while_checking(const std::string& pattern, std::size_t size,
                                std::size_t& diagnostics) {
  RepeatingBuffer buffer(pattern, size);
  std::istream in(&buffer);
  diagnostics = 0;
  const auto before = live_bytes;
  peak_live_bytes = live_bytes;
  language::check_stream(in, [&](const language::Diagnostic&) { ++diagnostics; });
  return peak_live_bytes - before;
}

constexpr std::size_t huge = std::size_t{16} << 20;
constexpr std::size_t bound = std::size_t{1} << 20;

TEST(BoundedMemory, ALineWithoutEndIsHeldOnlyAsFarAsItIsChecked) {
  std::size_t diagnostics = 0;
  EXPECT_LT(peak_while_checking("x", huge, diagnostics), bound);
  EXPECT_EQ(diagnostics, 2u);  // the line is too long, and there is no ENDMACROS
}

TEST(BoundedMemory, LinesAreNotKeptOnceChecked) {
  std::size_t diagnostics = 0;
  EXPECT_LT(
      peak_while_checking("// a remark, long enough to be on the heap\r\n", huge, diagnostics),
      bound);
  EXPECT_EQ(diagnostics, 1u);  // no ENDMACROS
}

TEST(BoundedMemory, DefinitionsOfOneKeyAreNotKeptOnceChecked) {
  std::size_t diagnostics = 0;
  EXPECT_LT(
      peak_while_checking("ON a [Shift] PRESS A b RELEASE A b DONE\r\n", huge / 16, diagnostics),
      bound);
  EXPECT_GT(diagnostics, 20000u);  // every definition after the first repeats it
}

}  // namespace
