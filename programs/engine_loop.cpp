/*
 * Runs the key engine in a single poll loop. Events from a recording or from keyboards go through
 * engine_; flush() turns what is due into bytes in out_, and write_out() sends them at the end of
 * a round or when a batch is full. Clients on two sockets load, unload or ask about definitions in
 * the same loop, so a table is swapped between two events and needs no lock. serve() and
 * use_keyboards() have to be called before run() for their parts to take effect from the start.
 * However the loop ends, stop() then lets the held keys up.
 */
#include "programs/engine_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <termios.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>

#include "engine/compiled_table.h"
#include "language/compiled_file.h"
#include "platform/evdev/node_watch.h"
#include "platform/posix_disk.h"
#include "platform/signal_pipe.h"
#include "platform/write_all.h"
#include "programs/control_protocol.h"

namespace programs {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t read_size = 65536;
// Output is written at the latest when this much is waiting.
constexpr std::size_t output_batch = 32768;
// Bounds the memory clients can hold, as each may buffer a whole compiled file; accept_clients()
// drops the oldest to make room.
constexpr std::size_t most_clients = 8;
// What a fatal signal's handler can write: the ups of some 80 keys.
constexpr std::size_t release_capacity = 8192;
constexpr auto client_time_limit = std::chrono::seconds(5);
// Later than any real event time, yet far enough below the 64-bit maximum that adding a delay to
// it does not overflow.
constexpr engine::Microseconds the_end_of_time = engine::Microseconds{1} << 62;

constexpr std::string_view kept_file = "loaded.def";
constexpr std::string_view kept_name_file = "loaded.name";

std::string local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// `found` tells an empty file from one that could not be opened. O_NOFOLLOW makes the open fail
// when the last part of the path is a symbolic link.
std::string read_whole(const std::string& path, bool& found) {
  found = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const auto n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || bytes.size() > control::largest_file) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  found = true;
  return bytes;
}

// Steady time, so a change of the wall clock does not shift due times. Keyboards use this scale; a
// recording moves now_ by the times of its own events.
engine::Microseconds clock_now() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

std::string plural(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

}  // namespace

// Returns what went wrong, or an empty string when both files were replaced; answer() puts the
// text in its reply. The newline added to the name is taken off again by read().
std::string KeptDefinitions::keep(std::string_view name, std::string_view bytes) const {
  const auto status = platform::replace_file(folder_ + "/" + std::string(kept_file), bytes);
  if (status != platform::DiskStatus::ok)
    return "could not write " + folder_ + "/" + std::string(kept_file);
  if (platform::replace_file(folder_ + "/" + std::string(kept_name_file),
                             std::string(name) + "\n") != platform::DiskStatus::ok)
    return "could not write " + folder_ + "/" + std::string(kept_name_file);
  return {};
}

std::string KeptDefinitions::forget() const {
  for (const auto leaf : {kept_file, kept_name_file}) {
    const auto path = folder_ + "/" + std::string(leaf);
    // A file that is not there counts as removed, so forgetting twice, or with nothing kept,
    // succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return "could not remove " + path;
  }
  return {};
}

std::optional<KeptDefinitions::Kept> KeptDefinitions::read() const {
  bool found = false;
  auto bytes = read_whole(folder_ + "/" + std::string(kept_file), found);
  if (!found) return std::nullopt;
  bool named = false;
  auto name = read_whole(folder_ + "/" + std::string(kept_name_file), named);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  // The name only serves messages, so definitions whose name file is missing or empty are still
  // used, under the path of the kept file.
  if (!named || name.empty()) name = folder_ + "/" + std::string(kept_file);
  return Kept{std::move(name), std::move(bytes)};
}

// One connection, with the bytes received so far. It owns its descriptor and closes it when
// destroyed, so erasing it from clients_ hangs up; copying is deleted because two owners would
// close the same number twice.
struct EngineLoop::Client {
  int fd = -1;
  bool may_change = false;  // came in through the control socket and passed the check
  std::optional<platform::Peer> peer;
  std::string in;
  Clock::time_point deadline;
  bool done = false;
  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() {
    if (fd >= 0) ::close(fd);
  }
};

EngineLoop::EngineLoop(int input_fd, int output_fd, engine::EngineSettings settings,
                       std::optional<engine::RecordingFormat> format)
    : input_fd_(input_fd), output_fd_(output_fd), engine_(settings), format_(format) {
  out_.reserve(output_batch * 2);
  release_bytes_.reserve(release_capacity);
  if (format_) reader_ = std::make_unique<engine::RecordingReader>(*format_, on_event, this);
}

// Once the loop is gone its key state no longer holds, so a later fatal signal must not write key
// ups to the output.
EngineLoop::~EngineLoop() {
  if (signals_ != nullptr) signals_->disarm_restore();
}

void EngineLoop::serve(ControlSockets* sockets, const KeptDefinitions* kept) {
  sockets_ = sockets;
  kept_ = kept;
}

// The bytes are checked in full before the engine is touched: on false, `error` is set and the
// definitions loaded before stay in force. The flush queues what the swap itself makes due.
bool EngineLoop::load(std::string_view bytes, const std::string& name, std::string& error) {
  const auto read = language::read_compiled(bytes);
  if (!read.definitions) {
    error = read.error;
    return false;
  }
  engine_.load(engine::table_of(*read.definitions), now_);
  loaded_name_ = name;
  loaded_count_ = read.definitions->definitions.size();
  loaded_at_ = local_time_now();
  flush(now_);
  return true;
}

void EngineLoop::unload() {
  engine_.load(nullptr, now_);
  loaded_name_.clear();
  loaded_count_ = 0;
  loaded_at_ = local_time_now();
  flush(now_);
}

std::string EngineLoop::status() const {
  if (loaded_name_.empty()) return "No definitions are loaded: every key types as itself.\n";
  return "Loaded: " + loaded_name_ + " (" + plural(loaded_count_, "definition") + "), since " +
         loaded_at_ + ".\n";
}

// A static function with a `self` pointer, as RecordingReader takes a plain function that cannot
// carry the object.
void EngineLoop::on_event(void* self, const engine::Event& event) {
  static_cast<EngineLoop*>(self)->take_event(event);
}

// Output already due is flushed before the event is handled, so it keeps its place ahead of what
// the event causes; the second flush takes what became due at once. Events that follow a panic in
// the same chunk are ignored.
void EngineLoop::take_event_of(int source, const engine::Event& event) {
  if (stopping_) return;
  // Time does not run backwards here: after an event at 500, one stamped 480 is handled at 500.
  now_ = std::max(now_, event.time);
  flush(now_);
  switch (engine_.handle(source, event)) {
    case engine::Verdict::panic:
      stopping_ = true;
      break;
    case engine::Verdict::resync:
      // A recording cannot tell which keys were still down: they all count as up.
      engine_.resync(source, engine::KeySet{}, now_);
      break;
    case engine::Verdict::go_on:
      break;
  }
  flush(now_);
}

void EngineLoop::use_keyboards(platform::evdev::KeyboardSet* keyboards,
                               platform::evdev::NodeWatch* watch) {
  keyboards_ = keyboards;
  watch_ = watch;
}

void EngineLoop::KeyboardEvents::key(int source, const platform::evdev::InputEvent& event) {
  loop_.take_event_of(source, {clock_now(), event.type, event.code, event.value});
}

// Replaces the engine's idea of which keys of this source are down with what the device reports.
// Code 0 is reserved and stands for no key, so the loop starts at 1. Output this causes waits for
// the next flush, which serve_keyboards() does at its end.
void EngineLoop::KeyboardEvents::resynced(int source, const platform::evdev::KeyBits& down,
                                          std::int64_t now) {
  engine::KeySet keys;
  for (int code = 1; code < engine::key_code_count; ++code)
    if (down.test(static_cast<std::size_t>(code))) keys.set(code);
  loop_.now_ = std::max(loop_.now_, now);
  loop_.engine_.resync(source, keys, loop_.now_);
}

void EngineLoop::KeyboardEvents::gone(int source, std::int64_t now) {
  // Every key it held goes up, a definition's RELEASE words first.
  resynced(source, {}, now);
}

void EngineLoop::KeyboardEvents::leds(const platform::evdev::LedBits& leds) {
  std::uint16_t locks = 0;
  if (leds.test(LED_CAPSL)) locks |= engine::state_bit::caps_lock;
  if (leds.test(LED_NUML)) locks |= engine::state_bit::num_lock;
  if (leds.test(LED_SCROLLL)) locks |= engine::state_bit::scroll_lock;
  loop_.engine_.set_locks(locks);
}

void EngineLoop::KeyboardEvents::log(const std::string& line) {
  platform::write_all(2, "keysuite-engine: " + line + "\n");
}

// `first` is the index where the watch and the devices begin in the poll list; the entries before
// it belong to run(). retry() and flush() run even when no descriptor is ready, since the poll may
// have ended because one of them was due.
void EngineLoop::serve_keyboards(const std::vector<pollfd>& fds, std::size_t first) {
  now_ = std::max(now_, clock_now());
  for (std::size_t i = first; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    if (watch_ != nullptr && fds[i].fd == watch_->fd()) {
      for (const auto& path : watch_->take()) keyboards_->node_changed(path, now_);
    } else {
      keyboards_->ready(fds[i].fd, now_);
    }
  }
  keyboards_->retry(now_);
  flush(now_);
}

// How long poll may wait: until the next output event is due or a keyboard is looked at again.
int EngineLoop::poll_timeout() const {
  // With a client connected the loop wakes at least once a second, so that run() notices a passed
  // deadline. With no client and nothing due it sleeps until a descriptor is ready.
  int timeout = clients_.empty() ? -1 : 1000;
  if (keyboards_ == nullptr) return timeout;
  std::optional<engine::Microseconds> next = engine_.next_due();
  if (const auto retry = keyboards_->next_retry(); retry && (!next || *retry < *next)) next = retry;
  if (!next) return timeout;
  // Microseconds rounded up to milliseconds: 1500 left gives (1500 + 999) / 1000 = 2. Rounding
  // down would wake the loop too early and make it spin with a zero timeout until the event is
  // due.
  const auto wait = (*next - clock_now() + 999) / 1000;
  const int ms = wait <= 0 ? 0 : static_cast<int>(std::min<engine::Microseconds>(wait, 1000));
  return timeout < 0 ? ms : std::min(timeout, ms);
}

// Until a format is known, format_ is empty and compares unequal to raw, so events are written as
// evemu text.
void EngineLoop::append_event(std::string& to, const engine::Event& event) const {
  if (format_ == engine::RecordingFormat::raw) {
    char record[64];
    const auto size = engine::raw_record_size();
    engine::write_raw_record(event, std::span<char>(record, size));
    to.append(record, size);
  } else {
    std::array<char, engine::evemu_line_capacity> line{};
    to.append(line.data(), engine::write_evemu_line(event, line));
  }
}

// Takes events in groups of up to 64 until none is due by `until`. The bytes mostly stay in out_
// for the write at the end of the round, so a burst costs few system calls; a full batch is
// written at once to keep out_ small.
void EngineLoop::flush(engine::Microseconds until) {
  std::array<engine::Event, 64> events;
  for (;;) {
    const auto n = engine_.take_due(until, events);
    if (n == 0) break;
    for (std::size_t i = 0; i < n; ++i) append_event(out_, events[i]);
    if (out_.size() >= output_batch && !write_out()) return;
  }
}

bool EngineLoop::write_out() {
  if (out_.empty()) return true;
  if (!platform::write_all(output_fd_, out_)) {
    // An earlier failure keeps its message, as it is the likelier cause. out_ is cleared all the
    // same, so stop() does not send the lost bytes again.
    if (!failed_)
      input_error_ = std::string("cannot write the events out: ") + std::strerror(errno);
    failed_ = true;
    stopping_ = true;
    out_.clear();
    return false;
  }
  out_.clear();
  // Armed after the write, when the engine's set of keys sent down matches what the reader of the
  // output has been given.
  arm_release();
  return true;
}

// What a fatal signal's handler writes: the up of every key the output has down.
void EngineLoop::arm_release() {
  // Nothing is rebuilt while the set of held keys is the same as when the handler was last armed.
  if (signals_ == nullptr || engine_.sent_down() == armed_down_) return;
  armed_down_ = engine_.sent_down();
  release_bytes_.clear();
  armed_down_.for_each([&](int code) {
    // Whole lines or records only, as many as the handler's buffer holds.
    if (release_bytes_.size() + 2 * engine::evemu_line_capacity > release_capacity) return;
    append_event(release_bytes_, engine::key_event(now_, code, engine::key_value::up));
    append_event(release_bytes_, engine::report_event(now_));
  });
  if (release_bytes_.empty()) {
    signals_->disarm_restore();
    return;
  }
  signals_->arm_restore(output_fd_, -1, termios{}, release_bytes_);
}

// False ends the input: failed_ tells an error from a plain end. An interrupted or empty read
// returns true, and the loop polls again.
bool EngineLoop::read_input() {
  char buffer[read_size];
  const auto n = ::read(input_fd_, buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return true;
    input_error_ = std::string("cannot read the recording: ") + std::strerror(errno);
    failed_ = true;
    return false;
  }
  if (n == 0) {
    // finish() may still find the recording cut short. With no reader there was no input at all
    // and no format given, which is a success without output.
    if (reader_ && !reader_->finish()) {
      input_error_ = reader_->error();
      failed_ = true;
    }
    return false;
  }
  const std::string_view bytes(buffer, static_cast<std::size_t>(n));
  if (!reader_) {
    // Guessed from the first chunk alone and then fixed; append_event() writes in the same format
    // from here on.
    format_ = engine::RecordingReader::guess_format(bytes);
    reader_ = std::make_unique<engine::RecordingReader>(*format_, on_event, this);
  }
  if (!reader_->feed(bytes)) {
    input_error_ = reader_->error();
    failed_ = true;
    return false;
  }
  return true;
}

// Lets up what is held, then flushes to the far end of time so that events still waiting for a
// delay go out now instead of being lost.
void EngineLoop::stop() {
  engine_.release_everything(now_);
  flush(the_end_of_time);
  write_out();
}

int EngineLoop::run() {
  std::vector<pollfd> fds;
  fds.reserve(4 + most_clients);
  bool input_open = true;
  if (keyboards_ != nullptr) {
    now_ = clock_now();
    keyboards_->scan(now_);
    flush(now_);
    write_out();
  }
  while (!stopping_ && input_open) {
    fds.clear();
    // The first four places are fixed, so later code can use fds[0] to fds[3] directly. A part not
    // in use puts in -1, which poll() skips with revents 0. Clients follow from 4: with two of
    // them, first_device is 6.
    fds.push_back({input_fd_, POLLIN, 0});
    fds.push_back({signals_ != nullptr ? signals_->read_fd() : -1, POLLIN, 0});
    fds.push_back({sockets_ != nullptr ? sockets_->control.fd() : -1, POLLIN, 0});
    fds.push_back({sockets_ != nullptr ? sockets_->status.fd() : -1, POLLIN, 0});
    for (const auto& client : clients_) fds.push_back({client->fd, POLLIN, 0});
    const auto first_device = fds.size();
    if (keyboards_ != nullptr) {
      if (watch_ != nullptr) fds.push_back({watch_->fd(), POLLIN, 0});
      for (const int fd : keyboards_->fds()) fds.push_back({fd, POLLIN, 0});
    }
    const int timeout = poll_timeout();
    // After an interrupted poll every revents is still the 0 it was filled with, so the round goes
    // on and finds nothing ready.
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      input_error_ = std::string("poll: ") + std::strerror(errno);
      failed_ = true;
      break;
    }
    // Signals come first: a request to end leaves the loop before more input or another client is
    // served.
    if (fds[1].revents != 0) {
      for (const int signal_number : signals_->take())
        if (signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGINT ||
            signal_number == SIGQUIT)
          stopping_ = true;
      if (stopping_) break;
    }
    if (fds[0].revents != 0) input_open = read_input();
    if (sockets_ != nullptr) {
      if (fds[2].revents != 0) accept_clients(sockets_->control, true);
      if (fds[3].revents != 0) accept_clients(sockets_->status, false);
    }
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      const auto at = 4 + i;
      // Clients accepted in this round were not polled and may lie past the polled ones; without
      // the check a device's entry could be read as theirs.
      if (at < first_device && fds[at].revents != 0) serve_client(*clients_[i]);
      if (Clock::now() > clients_[i]->deadline) clients_[i]->done = true;
    }
    if (keyboards_ != nullptr) serve_keyboards(fds, first_device);
    // Finished clients go only now, because erasing them inside the loop above would shift the
    // indices it uses.
    std::erase_if(clients_, [](const auto& client) { return client->done; });
    write_out();
  }
  // The order matters: the ups are written while the keyboards are still held by this program, and
  // only then are they released.
  stop();
  if (keyboards_ != nullptr) keyboards_->release_all();
  if (failed_ && !input_error_.empty()) {
    const auto message = "keysuite-engine: " + input_error_ + "\n";
    platform::write_all(2, message);
  }
  return failed_ ? 1 : 0;
}

// Takes connections until accept() has none. The right to change definitions needs three things:
// the control socket, known peer credentials, and a peer that is root or in the group. It is
// settled once, here.
void EngineLoop::accept_clients(const platform::ListeningSocket& socket, bool may_change) {
  for (;;) {
    const int fd = socket.accept();
    if (fd < 0) return;
    if (clients_.size() >= most_clients) clients_.erase(clients_.begin());
    auto client = std::make_unique<Client>();
    client->fd = fd;
    client->peer = platform::peer_of(fd);
    client->may_change =
        may_change && client->peer && platform::is_root_or_member(*client->peer, sockets_->group);
    // Counted from the connection and not extended by data, so a client that sends slowly cannot
    // keep its place.
    client->deadline = Clock::now() + client_time_limit;
    clients_.push_back(std::move(client));
  }
}

// Called whenever the client has bytes. It adds them to `in` and parses from the start again, so a
// request may come in any number of pieces. An incomplete one returns to wait for more; a complete
// or refused one gets a single reply and ends the connection.
void EngineLoop::serve_client(Client& client) {
  char buffer[read_size];
  bool ended = false;
  for (;;) {
    const auto n = ::read(client.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {
      ended = true;
      break;
    }
    client.in.append(buffer, static_cast<std::size_t>(n));
    // Stops taking bytes past the largest request there can be, so a client that keeps sending
    // does not hold the loop here.
    if (client.in.size() > control::largest_file + control::longest_request_line) break;
  }
  const auto line_end = client.in.find('\n');
  if (line_end == std::string::npos) {
    // Without a newline the client is dropped, with no reply, once it has hung up or its line is
    // over the limit.
    if (ended || client.in.size() > control::longest_request_line) client.done = true;
    return;
  }
  std::string error;
  const auto request =
      control::parse_request_line(std::string_view(client.in).substr(0, line_end), error);
  const std::string refused = std::string(control::answer_refused) + "\n";
  std::string reply;
  if (!request) {
    reply = refused + error + "\n";
  } else if (request->verb != control::Verb::status && !client.may_change) {
    // Refused before any file is taken in: a peer that may not load sends no megabytes.
    reply = refused + "Only root and the members of the group " + sockets_->group_name +
            " may load or unload definitions.\n";
  } else if (request->verb == control::Verb::load &&
             client.in.size() < line_end + 1 + request->size) {
    if (ended) client.done = true;
    return;  // the rest of the file is still on its way
  } else {
    reply = answer(*request, std::string_view(client.in).substr(line_end + 1));
  }
  platform::write_all(client.fd, reply);
  client.done = true;
}

// Expects serve_client() to have checked the client's rights and, for a load, that `payload` holds
// at least request.size bytes.
std::string EngineLoop::answer(const control::Request& request, std::string_view payload) {
  const std::string ok = std::string(control::answer_ok) + "\n";
  if (request.verb == control::Verb::status) return ok + status();
  if (request.verb == control::Verb::off) {
    unload();
    // The engine is already unloaded by now; a failure to remove the kept files is only added to
    // the "ok" reply.
    const auto not_forgotten = kept_ != nullptr ? kept_->forget() : std::string();
    return ok + "Definitions unloaded: every key types as itself." +
           (not_forgotten.empty() ? ""
                                  : " (" + not_forgotten + ": they come back at the next start)") +
           "\n";
  }
  // Bytes sent after the announced size are not part of the file and are left out.
  const auto bytes = payload.substr(0, request.size);
  std::string error;
  if (!load(bytes, request.name, error))
    return std::string(control::answer_refused) + "\n" + request.name + ": " + error + "\n";
  // Kept only after the load succeeded, so a refused file does not replace the definitions kept
  // for the next start.
  const auto not_kept = kept_ != nullptr ? kept_->keep(request.name, bytes) : std::string();
  return ok + "Loaded " + request.name + ": " + plural(loaded_count_, "definition") + "." +
         (not_kept.empty() ? "" : " (Not kept for the next start: " + not_kept + ".)") + "\n";
}

}  // namespace programs
