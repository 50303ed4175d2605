// Micro-benchmarks (Google Benchmark), each reported against a reference measured in the same
// run: the load and save of a 2000-line file against reading and writing the same bytes
// (with the same fsync and rename a save does), the key decoder against copying the bytes it
// decodes, re-wrapping 250, 500, 1000 and 2000 lines against the size before, and the render
// of the frame each peer benchmark key brings.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "editor/quilmac.h"
#include "editor/text_state.h"
#include "editor/word_wrap.h"
#include "platform/posix_disk.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_renderer.h"

namespace {

// This is also the most lines the editor holds, so the file leaves no room for another one. The
// Enter script in key_frames() depends on that.
constexpr int file_lines = 2000;

// The DOS name of a host path: C: is the host's root, and '\\' the separator.
std::string dos_name(std::string path) {
  // Only the separators change and no drive is added: /tmp/a/T.TXT becomes \tmp\a\T.TXT.
  for (auto& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The members are initialized in the order they are declared, and each needs earlier ones: the
// path comes from writing the text into the folder, and the name from the path. Keep that order.
// The folder and the file in it last as long as this object.
struct TextFile {
  bench::ScratchFolder folder;
  std::string text = bench::numbered_text(file_lines);
  std::string path = folder.write("T.TXT", text);
  std::string name = dos_name(path);
  std::vector<std::string> lines;
  TextFile() {
    // Every line of the text ends in LF, so find() succeeds each time and the loop stops exactly
    // at the end. With 60 characters a line, the first piece is 0 to 59, its LF is at 60 and the
    // next line starts at 61.
    for (std::size_t start = 0; start < text.size();) {
      const auto end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
};

void Load(benchmark::State& state, const TextFile& file) {
  platform::PosixDisk disk;
  // One untimed load comes first, so that a file that doesn't give all its lines is reported as an
  // error instead of being timed.
  if (disk.read_lines(file.name, file_lines).lines.size() != file_lines)
    return state.SkipWithError("the file does not load");
  for (auto _ : state) benchmark::DoNotOptimize(disk.read_lines(file.name, file_lines));
  // Each iteration counts 2000 lines of 61 bytes, LF included: 122000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.text.size()));
}

void ReadTheSameBytes(benchmark::State& state, const TextFile& file) {
  std::string buffer(file.text.size() + 1, '\0');
  for (auto _ : state) {
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.text.size()));
}

void Save(benchmark::State& state, const TextFile& file) {
  platform::PosixDisk disk;
  const auto target = dos_name(file.folder.path() + "/SAVED.TXT");
  // Besides checking that saving works, this creates the target, so every timed save finds a file
  // already there.
  if (disk.write_lines(target, file.lines) != platform::DiskStatus::ok)
    return state.SkipWithError("the file does not save");
  for (auto _ : state) benchmark::DoNotOptimize(disk.write_lines(target, file.lines));
}

void WriteTheSameBytes(benchmark::State& state, const TextFile& file) {
  const auto target = file.folder.path() + "/COPY.TXT";
  const auto temporary = target + ".new";
  for (auto _ : state) {
    // The rename below takes the temporary name away, so each iteration creates this file anew.
    // The data is synced before the rename, so that the target's name never stands for contents
    // not yet written out.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(fd, file.text.data(), file.text.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), target.c_str());
    // The rename is a change to the folder, not to the file, so the folder needs an fsync of its
    // own to make it durable.
    const int folder = ::open(file.folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
  }
}

// Keys as a terminal sends them: letters, cursor and function keys, Alt, UTF-8 text.
std::string typed_keys() {
  // The ESC ending the first piece and the x opening the second together make Alt+x. The mix is 37
  // bytes and is added whole, so typed_keys() returns 1772 copies, 65564 bytes, and never ends in
  // the middle of a key sequence.
  const std::string mix =
      "keys\x1b[A\x1b[B\x1b[C\x1b[D\x1bOP\x1b[15~\x1b[1;5C\x1b"
      "x\xc3\xa9\r\x7f\t";
  std::string keys;
  while (keys.size() < 64 * 1024) keys += mix;
  return keys;
}

void DecodeKeys(benchmark::State& state) {
  const auto keys = typed_keys();
  terminal::KeyDecoder decoder;
  std::chrono::nanoseconds now{0};
  std::size_t events = 0;
  for (auto _ : state) {
    // The decoder is kept from one iteration to the next, so the time given to it has to move
    // forward. A counted second per batch does that without reading a real clock inside the timed
    // loop.
    now += std::chrono::seconds(1);
    events += decoder.feed(keys, now).size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
  // The events of all iterations are added up, and kIsRate divides the sum by the elapsed time.
  state.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}

void CopyTheSameBytes(benchmark::State& state) {
  const auto keys = typed_keys();
  std::string copy(keys.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), keys.data(), keys.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}

// One paragraph of short soft lines that all pull up into fewer, fuller lines, so the whole
// text is re-wrapped (and never grows past the editor's 2000 lines).
editor::Text short_soft_lines(int count) {
  editor::Text text;
  for (int k = 1; k <= count; ++k) text.lines[k] = "ab ";
  // Lines count from 1. The loop has already filled this last line; it is replaced by one with the
  // mark, the only mark in the text, which is what makes all the lines one paragraph.
  text.lines[count] = "ab" + std::string(1, editor::line_end_mark);
  text.last_line = count;
  return text;
}

void Rewrap(benchmark::State& state) {
  const auto start = short_soft_lines(static_cast<int>(state.range(0)));
  const editor::WrapGeometry geometry{40, 78, 8};
  for (auto _ : state) {
    // rewrap_all() changes the text in place, so each iteration needs a fresh copy of the
    // unwrapped one. The pause keeps making that copy out of the measured time.
    state.PauseTiming();
    auto text = start;
    editor::View view;
    state.ResumeTiming();
    editor::rewrap_all(text, view, geometry);
    benchmark::DoNotOptimize(text.last_line);
  }
}

// The frames of the peer benchmark's keys, as QUILMAC draws them.
struct KeyFrames {
  // Each list has one record per key delivered, setup keys included; the render benchmarks use
  // only the last one.
  std::vector<bench::KeyFrame> typed, page_down, enter;
};

KeyFrames key_frames(const TextFile& file) {
  KeyFrames found;
  // Every script gets a machine of its own, so no cursor position, insert mode or edit carries
  // over from the script before.
  const auto record = [&](std::vector<std::string> keys) {
    bench::BenchMachine pc;
    pc.terminal.send(keys);
    bench::run_until_keys_are_used(
        pc, [&](platform::Machine& m) { editor::run_quilmac(m, file.path); });
    // The lambda returns by value, so the records are copied out before the machine that owns them
    // is destroyed.
    return pc.terminal.key_frames();
  };
  std::vector<std::string> to_mid_line(12, "\x1b[B");
  to_mid_line.insert(to_mid_line.end(), 30, "\x1b[C");
  auto keys = to_mid_line;
  keys.insert(keys.begin(), "\x1b[2~");
  keys.push_back("x");
  found.typed = record(keys);
  found.page_down = record({"\x1b[6~"});
  std::vector<std::string> to_mid_file(1000, "\x1b[B");
  to_mid_file.insert(to_mid_file.end(), 12, "\x1b[A");
  to_mid_file.insert(to_mid_file.begin(), "\x1b[2~");
  // The file is full, so the first Enter is refused. Backspace then joins two lines, which leaves
  // 1999, and the second Enter has room to split them again. That last Enter is the frame
  // RenderEnter draws.
  to_mid_file.insert(to_mid_file.end(), {"\r", "\x7f", "\r"});
  found.enter = record(to_mid_file);
  return found;
}

// QUILMAC started on the file until it waits for the first key, its first frame rendered.
void FirstFrame(benchmark::State& state, const TextFile& file) {
  // No keys are sent, so the first wait that listens for input already reports SIGTERM and ends
  // the run. Building the machine is part of the time here, unlike in run_keys().
  for (auto _ : state) {
    bench::BenchMachine pc;
    bench::run_until_keys_are_used(
        pc, [&](platform::Machine& m) { editor::run_quilmac(m, file.path); });
    benchmark::DoNotOptimize(pc.terminal.first_frame_bytes());
  }
}

// Keys through the whole program: decoded, edited, the frame rendered; the time per key.
void run_keys(benchmark::State& state, const TextFile& file, const std::vector<std::string>& setup,
              const std::vector<std::string>& repeated) {
  constexpr int repeats = 100;
  auto keys = setup;
  for (int i = 0; i < repeats; ++i) keys.insert(keys.end(), repeated.begin(), repeated.end());
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchMachine pc;
    pc.terminal.send(keys);
    state.ResumeTiming();
    bench::run_until_keys_are_used(
        pc, [&](platform::Machine& m) { editor::run_quilmac(m, file.path); });
  }
  // The inverted rate gives seconds per key. The count covers the setup keys and the time covers
  // the start of the editor, so the figure is an average over the whole run: for KeysTyping, 1 +
  // 100 * 3 = 301 keys.
  state.counters["per key"] = benchmark::Counter(
      static_cast<double>(keys.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Renders the frame before the key and the frame after it, again and again: two frames of
// the key's changes per iteration.
void render_key(benchmark::State& state, const bench::KeyFrame& key) {
  terminal::ScreenRenderer renderer;
  const platform::CursorShape shape{0, 7};
  const terminal::Frame before{key.before, key.cursor_before, shape, terminal::ColourMode::ansi16};
  const terminal::Frame after{key.after, key.cursor_after, shape, terminal::ColourMode::ansi16};
  // This untimed render leaves the renderer at the frame before the key, the state in which each
  // iteration also ends, so the first iteration does the same work as the later ones.
  renderer.render(before);
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.render(after).size());
    benchmark::DoNotOptimize(renderer.render(before).size());
  }
}

// The usual table, then each figure against its reference.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Failed runs are left out, so ratio() finds no time for them. The times are in each
    // benchmark's own unit; they can be divided by one another because main() registers all of
    // them in microseconds.
    for (const auto& run : runs)
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratios in this run:\n");
    ratio("load of 2000 lines / read of the same bytes", "Load", "ReadTheSameBytes");
    ratio("save of 2000 lines / write of the same bytes", "Save", "WriteTheSameBytes");
    ratio("key decoding / copy of the same bytes", "DecodeKeys", "CopyTheSameBytes");
    // These names must match the registered ones exactly; the library appends each Arg to the name
    // after a slash. If the time grows linearly with the text, doubling the lines gives a ratio
    // near 2.
    ratio("re-wrap 500 lines / 250 lines", "Rewrap/500", "Rewrap/250");
    ratio("re-wrap 1000 lines / 500 lines", "Rewrap/1000", "Rewrap/500");
    ratio("re-wrap 2000 lines / 1000 lines", "Rewrap/2000", "Rewrap/1000");
    ratio("render page down / render a typed letter", "RenderPageDown", "RenderTypedLetter");
  }

 private:
  void ratio(const char* what, const std::string& measured, const std::string& reference) {
    const auto m = times_.find(measured), r = times_.find(reference);
    // A pair is skipped without a message when either side has no time, as when a filter on the
    // command line selects only one of them. The last test avoids dividing by zero.
    if (m == times_.end() || r == times_.end() || r->second <= 0) return;
    std::printf("  %-48s %8.2f\n", what, m->second / r->second);
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The registered functions hold references to the file and the frames, so both must live until
  // RunSpecifiedBenchmarks() has returned.
  const TextFile file;
  const auto frames = key_frames(file);
  const auto with_file = [&](void (*f)(benchmark::State&, const TextFile&)) {
    // f is captured by value because it is a parameter of the outer lambda, which has returned
    // long before the benchmark runs.
    return [&file, f](benchmark::State& state) { f(state, file); };
  };
  const auto us = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("Load", with_file(Load))->Unit(us);
  benchmark::RegisterBenchmark("ReadTheSameBytes", with_file(ReadTheSameBytes))->Unit(us);
  benchmark::RegisterBenchmark("Save", with_file(Save))->Unit(us);
  benchmark::RegisterBenchmark("WriteTheSameBytes", with_file(WriteTheSameBytes))->Unit(us);
  benchmark::RegisterBenchmark("FirstFrame", with_file(FirstFrame))->Unit(us);
  const std::vector<std::string> insert_mode = {"\x1b[2~"};
  benchmark::RegisterBenchmark("KeysTyping", [&](benchmark::State& state) {
    // Left takes back the step the letter made and Down goes to the next line, so each letter is
    // typed in the same column, one line lower.
    run_keys(state, file, insert_mode, {"x", "\x1b[D", "\x1b[B"});
  })->Unit(us);
  benchmark::RegisterBenchmark("KeysPaging", [&](benchmark::State& state) {
    run_keys(state, file, {}, {"\x1b[6~", "\x1b[5~"});
  })->Unit(us);
  benchmark::RegisterBenchmark("KeysEnter", [&](benchmark::State& state) {
    std::vector<std::string> to_mid_file(1000, "\x1b[B");
    to_mid_file.insert(to_mid_file.begin(), "\x1b[2~");
    run_keys(state, file, to_mid_file, {"\r", "\x7f"});
  })->Unit(us);
  benchmark::RegisterBenchmark("DecodeKeys", DecodeKeys)->Unit(us);
  benchmark::RegisterBenchmark("CopyTheSameBytes", CopyTheSameBytes)->Unit(us);
  benchmark::RegisterBenchmark("Rewrap", Rewrap)
      ->Arg(250)
      ->Arg(500)
      ->Arg(1000)
      ->Arg(2000)
      ->Unit(us);
  benchmark::RegisterBenchmark("RenderTypedLetter", [&](benchmark::State& state) {
    render_key(state, frames.typed.back());
  })->Unit(us);
  benchmark::RegisterBenchmark("RenderPageDown", [&](benchmark::State& state) {
    render_key(state, frames.page_down.back());
  })->Unit(us);
  benchmark::RegisterBenchmark("RenderEnter", [&](benchmark::State& state) {
    render_key(state, frames.enter.back());
  })->Unit(us);
  RatioReporter reporter(::isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
