// Runs a fuzz target on every file of its corpus, and on variations of each made from a fixed
// seed, without libFuzzer: how the targets run where clang's fuzzer is not used. A finding
// aborts, so the run fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_in(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(path))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// A few bytes of the input changed, inserted or removed.
std::string varied(std::string input, std::mt19937& random) {
  const int changes = std::uniform_int_distribution<int>(1, 8)(random);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int k = 0; k < changes; ++k) {
    const auto at = std::uniform_int_distribution<std::size_t>(0, input.size())(random);
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
      case 0:
        if (at < input.size()) input[at] = static_cast<char>(byte(random));
        break;
      case 1:
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                     static_cast<char>(byte(random)));
        break;
      default:
        if (at < input.size()) input.erase(at, 1);
    }
  }
  return input;
}

}  // namespace

// replay_corpus [--variations N] FILE_OR_FOLDER...
int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int variations = 0;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--variations" && i + 1 < argc) {
      variations = std::atoi(argv[++i]);
      continue;
    }
    for (auto& file : inputs_in(argument)) inputs.push_back(std::move(file));
  }
  std::mt19937 random(13);
  for (const auto& file : inputs) {
    const auto input = contents(file);
    run(input);
    for (int k = 0; k < variations; ++k) run(varied(input, random));
  }
  std::printf("%zu inputs, %d variations of each: nothing found\n", inputs.size(), variations);
  return inputs.empty() ? 1 : 0;
}
