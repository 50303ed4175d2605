#pragma once

#include <poll.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_engine.h"
#include "engine/recording.h"
#include "platform/control_socket.h"
#include "platform/evdev/keyboard_set.h"
#include "programs/control_protocol.h"

namespace platform {
class SignalPipe;
namespace evdev {
class NodeWatch;
}
}  // namespace platform

namespace programs {

// The sockets the daemon is asked through, and who may change what it has loaded.
struct ControlSockets {
  platform::ListeningSocket control;  // load and off: root and the group
  platform::ListeningSocket status;   // status: anyone
  gid_t group = 0;
  std::string group_name;
};

// Where the daemon keeps the definitions it loaded, for its next start: the compiled file and
// the name it was read from, each replaced atomically.
class KeptDefinitions {
 public:
  explicit KeptDefinitions(std::string folder) : folder_(std::move(folder)) {}
  // Empty when kept; else why not.
  std::string keep(std::string_view name, std::string_view bytes) const;
  std::string forget() const;
  struct Kept {
    std::string name;
    std::string bytes;
  };
  std::optional<Kept> read() const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// The daemon's loop: reads input events, hands each to the engine, writes what comes out, in
// the form the input came in. In replay mode the time is the recording's: what a definition
// sends after the last event read goes out when a later event, or the end of the input,
// comes. It ends at the end of the input, on SIGTERM, SIGHUP, SIGINT or SIGQUIT, or at the
// panic chord, each time with every key it had down let go first; a fatal signal lets them go
// in its handler.
class EngineLoop {
 public:
  EngineLoop(int input_fd, int output_fd, engine::EngineSettings settings,
             std::optional<engine::RecordingFormat> format);
  ~EngineLoop();
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

  void serve(ControlSockets* sockets, const KeptDefinitions* kept);
  void listen_for_signals(platform::SignalPipe* signals) { signals_ = signals; }

  // Device mode: the keyboards instead of a recording, on the clock, with the output (raw
  // records) going to the virtual keyboard. `keyboards` reports to keyboard_listener(); `watch`
  // names the nodes that appear.
  void use_keyboards(platform::evdev::KeyboardSet* keyboards, platform::evdev::NodeWatch* watch);
  platform::evdev::KeyboardListener& keyboard_listener() { return keyboard_events_; }

  // Checks a compiled file and swaps it in; false with `error` set changes nothing.
  bool load(std::string_view bytes, const std::string& name, std::string& error);
  void unload();
  std::string status() const;

  // The exit status: 0 at the end of the input or on a signal to stop, 1 when the input was
  // not a recording or could not be read or written.
  int run();

 private:
  struct Client;
  // What the keyboards report, handed to the engine.
  class KeyboardEvents final : public platform::evdev::KeyboardListener {
   public:
    explicit KeyboardEvents(EngineLoop& loop) : loop_(loop) {}
    void key(int source, const platform::evdev::InputEvent& event) override;
    void resynced(int source, const platform::evdev::KeyBits& down, std::int64_t now) override;
    void gone(int source, std::int64_t now) override;
    void leds(const platform::evdev::LedBits& leds) override;
    void log(const std::string& line) override;

   private:
    EngineLoop& loop_;
  };
  static void on_event(void* self, const engine::Event& event);
  void take_event(const engine::Event& event) { take_event_of(0, event); }
  void take_event_of(int source, const engine::Event& event);
  void serve_keyboards(const std::vector<pollfd>& fds, std::size_t first);
  int poll_timeout() const;
  void flush(engine::Microseconds until);
  // One event in the form the input came in.
  void append_event(std::string& to, const engine::Event& event) const;
  bool write_out();
  void arm_release();
  bool read_input();
  void stop();

  void accept_clients(const platform::ListeningSocket& socket, bool may_change);
  void serve_client(Client& client);
  std::string answer(const control::Request& request, std::string_view payload);

  int input_fd_;
  int output_fd_;
  engine::KeyEngine engine_;
  std::optional<engine::RecordingFormat> format_;
  std::unique_ptr<engine::RecordingReader> reader_;
  engine::Microseconds now_ = 0;
  std::string out_;
  bool failed_ = false;
  bool stopping_ = false;
  std::string input_error_;

  std::string loaded_name_;
  std::size_t loaded_count_ = 0;
  std::string loaded_at_;

  ControlSockets* sockets_ = nullptr;
  const KeptDefinitions* kept_ = nullptr;
  platform::SignalPipe* signals_ = nullptr;
  std::vector<std::unique_ptr<Client>> clients_;
  platform::evdev::KeyboardSet* keyboards_ = nullptr;
  platform::evdev::NodeWatch* watch_ = nullptr;
  KeyboardEvents keyboard_events_{*this};
  engine::KeySet armed_down_;
  std::string release_bytes_;
};

}  // namespace programs
