// keysuite-engine and keysuite-load, the real binaries: a recording replayed through the
// daemon and its output compared exactly; the loader against a running daemon whose sockets
// are in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/control_socket.h"
#include "platform/posix_process.h"
#include "tests/engine/compile_text.h"
#include "tests/platform/another_user.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

using testing_support::TemporaryFolder;

// The status stays -1 and both texts stay empty when the program could not be started.
struct Ended {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program to its end, standard input from a file of `input`.
Ended run(TemporaryFolder& folder, const std::vector<std::string>& argv,
          const std::string& input = "") {
  // Input and output go through files instead of pipes, so a large output cannot block the child
  // while the test waits for it. Each run overwrites these files, which is why the result is
  // handed back as strings.
  folder.write_file("run.in", input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (folder / "run.in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (folder / "run.out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (folder / "run.err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto child = platform::start_program(argv[0], argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  Ended ended;
  if (!child) return ended;
  // The output files are read only after the child has ended, when nothing more can be added to
  // them.
  ended.status = platform::wait_for_program(*child).exit_status;
  ended.out = folder.read_file("run.out").value_or("");
  ended.err = folder.read_file("run.err").value_or("");
  return ended;
}

// One definition spread over two source lines: Shift goes down for h and up again before i, so F1
// types "Hi".
const std::vector<std::string> f1_types_hi = {"ON f1 [] PRESS >>shift h <<shift i",
                                              "RELEASE h i DONE"};

// Builds one line of an evemu recording. Type and code are hexadecimal, the value is decimal: the
// scan value 59 in the recording below is the same number as the key code 003b.
std::string event(const char* time, const char* type, const char* code, const char* value) {
  return std::string("E: ") + time + " " + type + " " + code + " " + value + "\n";
}

// A keyboard's recording: F1 down and up, then a (each with evemu's MSC_SCAN and SYN_REPORT).
const std::string recording =
    "# EVEMU 1.3\n"
    "N: AT Translated Set 2 keyboard\n"
    "I: 0011 0001 0001 ab41\n" +
    event("10.000000", "0004", "0004", "59") + event("10.000000", "0001", "003b", "1") +
    event("10.000000", "0000", "0000", "0") + event("10.100000", "0004", "0004", "59") +
    event("10.100000", "0001", "003b", "0") + event("10.100000", "0000", "0000", "0") +
    event("11.000000", "0001", "001e", "1") + event("11.000000", "0000", "0000", "0") +
    event("11.050000", "0001", "001e", "0") + event("11.050000", "0000", "0000", "0");

// What the daemon must print for that recording. F1 gives six transitions one millisecond apart,
// from 10.000 to 10.005, each followed by its SYN_REPORT. The scan lines are not passed on, and F1
// going up at 10.100 adds nothing, as h and i are up by then. The a has no definition and keeps
// its own times.
const std::string typed_hi_then_a =
    "E: 10.000000 0001 002a 0001\nE: 10.000000 0000 0000 0000\n"
    "E: 10.001000 0001 0023 0001\nE: 10.001000 0000 0000 0000\n"
    "E: 10.002000 0001 0023 0000\nE: 10.002000 0000 0000 0000\n"
    "E: 10.003000 0001 002a 0000\nE: 10.003000 0000 0000 0000\n"
    "E: 10.004000 0001 0017 0001\nE: 10.004000 0000 0000 0000\n"
    "E: 10.005000 0001 0017 0000\nE: 10.005000 0000 0000 0000\n"
    "E: 11.000000 0001 001e 0001\nE: 11.000000 0000 0000 0000\n"
    "E: 11.050000 0001 001e 0000\nE: 11.050000 0000 0000 0000\n";

class EngineDaemon : public testing::Test {
 protected:
  void SetUp() override {
    folder.write_file("hi.def", engine_testing::compiled_file_of(f1_types_hi));
    // The state folder is where the daemon keeps what was loaded. One inside the test's folder
    // keeps these runs apart from a daemon installed on the machine.
    folder.make_folder("state");
  }
  // The common start of the daemon's command line. Without sockets a replay needs no place to
  // listen and cannot meet another daemon there.
  std::vector<std::string> engine(std::vector<std::string> more) const {
    std::vector<std::string> argv = {KEYSUITE_ENGINE_PATH, "--no-sockets", "--state-dir",
                                     folder / "state"};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
  }
  TemporaryFolder folder;
};

TEST_F(EngineDaemon, ARecordingReplayedGivesExactlyTheEventsTyped) {
  // The "-" after --replay is standard input, which run() connects to a file holding the
  // recording.
  const auto ended = run(folder, engine({"--load", folder / "hi.def", "--replay", "-"}), recording);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.out, typed_hi_then_a);
  EXPECT_EQ(ended.err, "");
}

TEST_F(EngineDaemon, RawRecordsGoOutAsRawRecords) {
  // The same recording as raw records, through the loader's --try.
  std::string raw;
  const auto record = [&](long sec, long usec, int type, int code, int value) {
    // Laid out like the kernel's input_event on 64-bit Linux: two longs of 8 bytes, two shorts of
    // 2 and an int of 4 make 24 bytes with no padding, the record size the check below counts
    // with.
    struct {
      long sec, usec;
      unsigned short type, code;
      int value;
    } r{sec, usec, static_cast<unsigned short>(type), static_cast<unsigned short>(code), value};
    raw.append(reinterpret_cast<const char*>(&r), sizeof r);
  };
  // F1 down with its SYN_REPORT, then F1 up. The scan events of the text recording are left out,
  // since they have no effect on what is typed.
  record(10, 0, 1, 0x3b, 1);
  record(10, 0, 0, 0, 0);
  record(10, 100000, 1, 0x3b, 0);
  const auto ended = run(folder, {KEYSUITE_LOAD_PATH, "--try", folder / "hi.def"}, raw);
  EXPECT_EQ(ended.status, 0) << ended.err;
  ASSERT_EQ(ended.out.size(), 12u * 24u);  // six transitions, each with its SYN_REPORT
  // The time takes bytes 0 to 15 and the type bytes 16 and 17, so the code begins at 18. Its low
  // byte comes first on a little-endian machine.
  EXPECT_EQ(static_cast<unsigned char>(ended.out[18]), 0x2a);  // the first code: left Shift
}

TEST_F(EngineDaemon, TryingAFileActsAsTheDaemonWouldAndLoadsNothing) {
  // No daemon is started in this test, so the loader has to work out the answer by itself. It must
  // equal, byte for byte, what the daemon gives for the same recording.
  const auto tried = run(folder, {KEYSUITE_LOAD_PATH, "--try", folder / "hi.def"}, recording);
  EXPECT_EQ(tried.status, 0) << tried.err;
  EXPECT_EQ(tried.out, typed_hi_then_a);
}

TEST_F(EngineDaemon, KeysStillDownAtTheEndOfTheInputAreLetGo) {
  // The recording ends with Shift still down. The release is added with the time of the last
  // event, 1.000000, as no later time is known.
  const auto ended =
      run(folder, engine({"--replay", "-"}),
          event("1.000000", "0001", "002a", "1") + event("1.000000", "0000", "0000", "0"));
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out,
            "E: 1.000000 0001 002a 0001\nE: 1.000000 0000 0000 0000\n"
            "E: 1.000000 0001 002a 0000\nE: 1.000000 0000 0000 0000\n");
}

TEST_F(EngineDaemon, ADamagedRecordingEndsWithWhereItWasDamagedAndNoKeyDown) {
  // The second line stops after the event type, so the code is the first field found missing. The
  // a from the good first line must still be let go before the daemon reports the damage and ends
  // with status 1.
  const auto ended = run(folder, engine({"--replay", "-"}),
                         event("1.000000", "0001", "001e", "1") + "E: 1.5 0001\n");
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.out,
            "E: 1.000000 0001 001e 0001\nE: 1.000000 0000 0000 0000\n"
            "E: 1.000000 0001 001e 0000\nE: 1.000000 0000 0000 0000\n");
  EXPECT_EQ(ended.err,
            "keysuite-engine: line 2: expected the event code in hexadecimal, found \"\"\n");
}

TEST_F(EngineDaemon, AfterSynDroppedTheKeysOfTheRecordingGoUpAndTheReplayGoesOn) {
  // Shift down, then an overflow: what comes before the next SYN_REPORT is lost, and a
  // recording cannot say what is still down, so Shift goes up; b after it passes through.
  const auto ended =
      run(folder, engine({"--replay", "-"}),
          event("1.000000", "0001", "002a", "1") + event("1.000000", "0000", "0000", "0") +
              event("1.100000", "0000", "0003", "0") + event("1.100000", "0001", "001e", "1") +
              event("1.200000", "0000", "0000", "0") + event("1.300000", "0001", "002a", "0") +
              event("1.400000", "0001", "0030", "1") + event("1.500000", "0001", "0030", "0"));
  // The a at 1.1 falls between the overflow and the SYN_REPORT at 1.2 and is lost. Shift is let go
  // at 1.2, so its real release at 1.3 must not print a second one.
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.out,
            "E: 1.000000 0001 002a 0001\nE: 1.000000 0000 0000 0000\n"
            "E: 1.200000 0001 002a 0000\nE: 1.200000 0000 0000 0000\n"
            "E: 1.400000 0001 0030 0001\nE: 1.400000 0000 0000 0000\n"
            "E: 1.500000 0001 0030 0000\nE: 1.500000 0000 0000 0000\n");
}

TEST_F(EngineDaemon, BadCommandLinesAndFilesAreRefusedWithAReason) {
  // clang-format off
  struct Case { std::vector<std::string> argv; int status; const char* err; };
  // Each of these is a wrong command line and ends with status 2 before any event is read.
  const Case cases[] = {
      {{KEYSUITE_ENGINE_PATH}, 2, "keysuite-engine: no events to read: give --devices, or --replay FILE (- for standard input) (see keysuite-engine --help)\n"},
      {{KEYSUITE_ENGINE_PATH, "--devices", "--replay", "-"}, 2, "keysuite-engine: --devices and --replay cannot go together (see keysuite-engine --help)\n"},
      {{KEYSUITE_ENGINE_PATH, "--replay", "-", "--gap", "x"}, 2, "keysuite-engine: --gap takes microseconds from 0 to 1000000, not x (see keysuite-engine --help)\n"},
      {{KEYSUITE_LOAD_PATH}, 2, "keysuite-load: no compiled file to load (see keysuite-load --help)\n"},
      {{KEYSUITE_LOAD_PATH, "--off", "--status"}, 2, "keysuite-load: choose one of FILE.DEF, --off, --status and --try (see keysuite-load --help)\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto ended = run(folder, c.argv);
    EXPECT_EQ(ended.status, c.status) << c.argv.size();
    EXPECT_EQ(ended.err, c.err);
  }
  // A FIFO is not waited on, nor a device read for ever.
  ASSERT_EQ(::mkfifo((folder / "fifo.def").c_str(), 0600), 0);
  // Opening a FIFO for reading waits for a writer, and /dev/zero has no end. If the check for a
  // regular file were missing or came too late, this loop would hang instead of failing.
  for (const auto& name : {folder / "fifo.def", std::string("/dev/zero")}) {
    const auto loader = run(folder, {KEYSUITE_LOAD_PATH, name});
    EXPECT_EQ(loader.status, 2);
    EXPECT_EQ(loader.err, "keysuite-load: " + name + ": not a compiled file: not a regular file\n");
    const auto daemon = run(folder, engine({"--load", name, "--replay", "-"}));
    EXPECT_EQ(daemon.status, 2);
    EXPECT_EQ(daemon.err, "keysuite-engine: " + name + ": not a regular file\n");
  }
}

// A daemon reading a pipe the test holds, its sockets in a folder of the test's.
class RunningDaemon : public testing::Test {
 protected:
  void SetUp() override {
    // The folder must be open to other users, because one test runs the loader as another user,
    // who has to reach the sockets and hi.def through it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    folder.make_folder("run");
    folder.make_folder("state");
    folder.write_file("hi.def", engine_testing::compiled_file_of(f1_types_hi));
    folder.write_file("a_is_b.def",
                      engine_testing::compiled_file_of({"ON a [] PRESS b RELEASE b DONE"}));
    auto damaged = engine_testing::compiled_file_of({"ON a [] PRESS b RELEASE b DONE"});
    // One changed bit in the last byte gives a file of the right length that must nevertheless be
    // refused.
    damaged[damaged.size() - 1] ^= 0x40;
    folder.write_file("damaged.def", damaged);
    ::chmod((folder / "hi.def").c_str(), 0644);
  }
  // Cleans up after a test that left its daemon running. The pipe is closed first: the end of its
  // input is what makes the daemon finish, and waiting before that would never return.
  void TearDown() override {
    if (daemon_ > 0) {
      if (input_ >= 0) ::close(input_);
      int status = 0;
      ::waitpid(daemon_, &status, 0);
    }
  }

  void start(const std::string& group = "") {
    int pipe_fds[2];
    // Close-on-exec keeps the write end out of the daemon. If the daemon held a copy, its own
    // input would never end and end_daemon would wait for ever. The copy made as descriptor 0 does
    // not carry the flag, so the daemon keeps that one.
    ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    input_ = pipe_fds[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    // Truncated at each start, so after a restart the file holds the output of the newest daemon
    // only.
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "daemon.out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "daemon.err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = {KEYSUITE_ENGINE_PATH, "--replay",     "-",
                                     "--socket-dir",       folder / "run", "--state-dir",
                                     folder / "state"};
    if (!group.empty()) argv.insert(argv.end(), {"--group", group});
    const auto child = platform::start_program(KEYSUITE_ENGINE_PATH, argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    // On failure this leaves only start(), with daemon_ still 0, so TearDown has no child to wait
    // for.
    ASSERT_TRUE(child);
    daemon_ = *child;
    // Ready once both sockets are there.
    for (int i = 0; i < 500 && !(folder.exists("run/status") && folder.exists("run/control")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached after at most 500 waits of 10 ms. A daemon that gave up has written its reason to
    // daemon.err, which is shown here.
    ASSERT_TRUE(folder.exists("run/status")) << folder.read_file("daemon.err").value_or("");
  }

  // Runs the loader to its end against this test's daemon, found through the socket folder.
  Ended loader(std::vector<std::string> arguments) {
    std::vector<std::string> argv = {KEYSUITE_LOAD_PATH, "--socket-dir", folder / "run"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run(folder, argv);
  }

  // Writes into the daemon's input and returns at once. That the bytes are in the pipe does not
  // mean the daemon has read them, so a test that depends on their effect has to wait with
  // output_shows or end_daemon.
  void type(const std::string& events) {
    ASSERT_EQ(::write(input_, events.data(), events.size()), static_cast<ssize_t>(events.size()));
  }
  // Waits (up to 10 s) for the daemon's output to hold `text`.
  bool output_shows(const std::string& text) {
    // The whole output is searched each time, so text from earlier events matches too. Tests give
    // later events later times to tell them apart.
    for (int i = 0; i < 1000; ++i) {
      if (folder.read_file("daemon.out").value_or("").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Ends the input and waits for the daemon: its exit status.
  int end_daemon() {
    ::close(input_);
    // Marks the pipe as closed, as the zero for daemon_ below marks the child as waited for, so
    // that TearDown does neither again and start() can be called once more.
    input_ = -1;
    int status = 0;
    ::waitpid(daemon_, &status, 0);
    daemon_ = 0;
    // A daemon ended by a signal gives -1, which differs from the status 0 the tests ask for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TemporaryFolder folder;
  // Zero while there is no child to wait for.
  pid_t daemon_ = 0;
  // The write end of the pipe the daemon reads its events from, or -1 when there is none open.
  int input_ = -1;
};

TEST_F(RunningDaemon, LoadsRefusesADamagedFileKeepingTheOldOneAndUnloads) {
  start();
  EXPECT_EQ(loader({"--status"}).out, "No definitions are loaded: every key types as itself.\n");
  const auto loaded = loader({folder / "hi.def"});
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(loaded.out, "Loaded " + folder / "hi.def" + ": 1 definition.\n");
  const auto damaged = loader({folder / "damaged.def"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out, "");
  // Only the beginning of the message is compared; the reason after it is left open.
  EXPECT_NE(damaged.err.find("keysuite-load: " + folder / "damaged.def" + ": not loaded: "),
            std::string::npos)
      << damaged.err;
  const auto status = loader({"--status"});
  EXPECT_EQ(status.status, 0);
  EXPECT_TRUE(status.out.starts_with("Loaded: " + folder / "hi.def" + " (1 definition), since "))
      << status.out;
  // The old definitions act: F1 types "Hi".
  type(event("1.000000", "0001", "003b", "1") + event("1.100000", "0001", "003b", "0"));
  // Events come through the pipe and requests through a socket, with no order between the two. The
  // test therefore waits for the last of the six transitions, i going up at 1.000 plus five gaps
  // of 1 ms, before it unloads the definitions.
  ASSERT_TRUE(output_shows("E: 1.005000 0001 0017 0000\n"));
  const auto off = loader({"--off"});
  EXPECT_EQ(off.status, 0);
  EXPECT_EQ(off.out, "Definitions unloaded: every key types as itself.\n");
  type(event("2.000000", "0001", "003b", "1") + event("2.100000", "0001", "003b", "0"));
  // Ending the input makes the daemon work through what is still in the pipe, so the output read
  // next is complete.
  EXPECT_EQ(end_daemon(), 0);
  const auto out = folder.read_file("daemon.out").value_or("");
  EXPECT_NE(out.find("E: 2.000000 0001 003b 0001\n"), std::string::npos) << out;
  // Unloading must also remove the remembered copy, or the next start would bring the definitions
  // back.
  EXPECT_FALSE(folder.exists("state/loaded.def"));
}

TEST_F(RunningDaemon, WhatWasLoadedIsLoadedAgainAtTheNextStart) {
  start();
  ASSERT_EQ(loader({folder / "a_is_b.def"}).status, 0);
  EXPECT_EQ(end_daemon(), 0);
  EXPECT_FALSE(folder.exists("run/control")) << "the sockets go with the daemon";
  // The second daemon gets the same state folder and no request to load, so the definitions it
  // reports can only come from what the first one stored.
  start();
  EXPECT_TRUE(loader({"--status"}).out.starts_with("Loaded: " + folder / "a_is_b.def"));
  type(event("1.000000", "0001", "001e", "1") + event("1.100000", "0001", "001e", "0"));
  EXPECT_EQ(end_daemon(), 0);
  // The output file was emptied at the second start, so the exact comparison covers that daemon
  // alone: a goes in and b comes out, with the times unchanged.
  EXPECT_EQ(folder.read_file("daemon.out").value_or(""),
            "E: 1.000000 0001 0030 0001\nE: 1.000000 0000 0000 0000\n"
            "E: 1.100000 0001 0030 0000\nE: 1.100000 0000 0000 0000\n");
}

TEST_F(RunningDaemon, WithNoDaemonTheLoaderSaysSoAndHowToStartIt) {
  // start() is not called, so there is no socket in the folder and the loader has to explain that
  // instead of waiting.
  const auto ended = loader({folder / "hi.def"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.err, "keysuite-load: the key engine is not running: nothing answers at " +
                           folder / "run/control" +
                           ".\nStart it with keysuite-engine (see keysuite-engine(8)), then load "
                           "again.\n");
}

TEST_F(RunningDaemon, EveryWayOfEndingLetsEveryKeyGo) {
  // clang-format off
  struct Case { int signal; bool stops; };
  const Case cases[] = {
      {SIGTERM, true}, {SIGHUP, true}, {SIGINT, true}, {SIGQUIT, true},
      {SIGUSR1, false}, {SIGSEGV, false}, {SIGABRT, false},  // fatal: let go from the handler
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each signal ends its daemon, so each round begins a new one with an empty output file.
    start();
    type(event("1.000000", "0001", "002a", "1") + event("1.000000", "0001", "001e", "1"));
    // The signal may be sent only after both keys are shown as down. Sent earlier, it could end
    // the daemon before there was a key to let go.
    ASSERT_TRUE(output_shows("E: 1.000000 0001 001e 0001\n"));
    ::kill(daemon_, c.signal);
    int status = 0;
    ::waitpid(daemon_, &status, 0);
    daemon_ = 0;
    if (c.stops) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << c.signal;
      EXPECT_FALSE(folder.exists("run/control")) << "signal " << c.signal;
    } else {
      // Ended by the signal (or, under a sanitizer, by its report of it).
      EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << c.signal;
    }
    // The output must be the same for an orderly stop and for a fatal signal: each key goes up
    // once, the last one pressed first.
    EXPECT_EQ(folder.read_file("daemon.out").value_or(""),
              "E: 1.000000 0001 002a 0001\nE: 1.000000 0000 0000 0000\n"
              "E: 1.000000 0001 001e 0001\nE: 1.000000 0000 0000 0000\n"
              "E: 1.000000 0001 001e 0000\nE: 1.000000 0000 0000 0000\n"
              "E: 1.000000 0001 002a 0000\nE: 1.000000 0000 0000 0000\n")
        << "signal " << c.signal;
    ::close(input_);
    // The next start() overwrites this field, so the old pipe has to be closed within the round.
    input_ = -1;
  }
}

TEST_F(RunningDaemon, ThePanicChordLetsEveryKeyGoAndEndsTheDaemon) {
  start();
  folder.write_file("esc_is_x.def",
                    engine_testing::compiled_file_of({"ON esc [] PRESS x RELEASE x DONE"}));
  ASSERT_EQ(loader({folder / "esc_is_x.def"}).status, 0);
  // Esc, Backspace and a third key are held together. Esc is defined as x here, so the chord has
  // to be recognised from the keys pressed and not from what they type.
  type(event("1.000000", "0001", "0001", "1") + event("1.000000", "0001", "000e", "1") +
       event("1.000000", "0001", "001c", "1"));
  // The input is still open at this point, so this wait returns only if the daemon ends because of
  // the chord.
  int status = 0;
  ::waitpid(daemon_, &status, 0);
  daemon_ = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Backspace waited its gap after Esc's x and was still queued: dropped, never sent.
  EXPECT_EQ(folder.read_file("daemon.out").value_or(""),
            "E: 1.000000 0001 002d 0001\nE: 1.000000 0000 0000 0000\n"
            "E: 1.000000 0001 002d 0000\nE: 1.000000 0000 0000 0000\n");
}

// One request straight to one of the daemon's sockets: its answer.
std::string ask_socket(const std::string& path, const std::string& request) {
  const int fd = platform::connect_to(path);
  if (fd < 0) return "cannot connect";
  std::string answer;
  if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    ::shutdown(fd, SHUT_WR);
    char buffer[4096];
    // Closing the sending side told the daemon that the request is complete, while the answer can
    // still come back. Reading goes on until the daemon closes its end.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

TEST_F(RunningDaemon, TheStatusSocketOnlyTellsEvenRoot) {
  start();
  ASSERT_EQ(loader({folder / "hi.def"}).status, 0);
  // A load request is a line with the size and the name, followed by that many bytes. These are
  // the bytes of a valid file, so only the choice of socket can be the cause of the refusal.
  const auto bytes = folder.read_file("a_is_b.def").value_or("");
  // clang-format off
  const std::string requests[] = {
      "off\n",
      "load " + std::to_string(bytes.size()) + " " + folder / "a_is_b.def" + "\n" + bytes,
      "load 60000000 big\n",  // refused before its bytes come
  };
  // clang-format on
  for (const auto& request : requests)
    EXPECT_EQ(ask_socket(folder / "run/status", request),
              "refused\nOnly root and the members of the group keysuite may load or unload "
              "definitions.\n")
        << request.substr(0, 20);
  // The control socket does look at the request, so an unknown word gets a different refusal, one
  // that names the words expected.
  EXPECT_EQ(ask_socket(folder / "run/control", "hello\n"),
            "refused\nnot a request: expected load, off or status\n");
  // After all the refused requests the file loaded at the beginning must still be the one in
  // force.
  EXPECT_TRUE(loader({"--status"}).out.starts_with("Loaded: " + folder / "hi.def"));
}

// The whole way from the wizard to the engine: KEYPILOT programs Shift+F1, Save compiles it
// with the suite's own compiler, Quit leaves "R MYKEYS.DEF", the command interpreter runs the
// suite's loader, and the running engine then types what was captured.
TEST_F(RunningDaemon, WhatKeypilotSavesAndQuitsWithIsLoadedAndTyped) {
  if (!testing_support::TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  start();
  folder.make_folder("work");
  {
    // The environment leads the loader, which is started from within the pane and gets no option
    // for it, to the sockets of this test's daemon.
    testing_support::TmuxPane pane({KEYPILOT_PATH}, folder / "work",
                                   {"PATH=/usr/bin:/bin", "KEYSUITE_SOCKET_DIR=" + folder / "run"});
    // The menu is waited for before each choice, so that no key is sent while the program is still
    // busy with the step before.
    const std::string menu = "<1>Program Key     <2>Load file     <3>Save file";
    pane.wait_for_text(menu);
    pane.send_keys({"1", "Enter"});
    pane.wait_for_text("Press key to program on Quillborne Keyboard");
    pane.send_keys({"f1"}, true);
    pane.wait_for_text("Selection Please");
    pane.send_keys({"2", "Enter"});  // Shift
    pane.wait_for_text("Enter new key definition");
    pane.send_keys({"Hi"}, true);
    pane.wait_for_text(" >>shift H <<shift I");
    pane.send_keys({"Enter"});
    pane.wait_for_text(menu);
    pane.send_keys({"3", "Enter"});
    pane.wait_for_text("Enter file name to save");
    pane.send_keys({"MYKEYS"}, true);
    pane.send_keys({"Enter"});
    pane.wait_for_text("The file MYKEYS.DEF is ready - Press Enter");
    pane.send_keys({"Enter"});
    pane.wait_for_text(menu);
    pane.send_keys({"6", "Enter"});
    // By the time the pane has ended, the loader has run too, so the status asked for next already
    // shows its effect.
    EXPECT_EQ(pane.wait_for_exit(), 0);
  }
  // The status shows the full path, although the command left by Quit has only the bare file name.
  EXPECT_TRUE(loader({"--status"}).out.starts_with("Loaded: " + folder / "work/MYKEYS.DEF"))
      << loader({"--status"}).out;
  // Shift and F1 on the keyboard: "Hi".
  type(event("1.000000", "0001", "002a", "1") + event("1.100000", "0001", "003b", "1") +
       event("1.200000", "0001", "003b", "0") + event("1.300000", "0001", "002a", "0"));
  EXPECT_EQ(end_daemon(), 0);
  // Shift is already held when H is typed, so no second Shift press appears. It goes up at 1.102
  // for the small i and comes back at 1.200, when F1 is let go, because the real key is still down
  // until 1.300.
  EXPECT_EQ(folder.read_file("daemon.out").value_or(""),
            "E: 1.000000 0001 002a 0001\nE: 1.000000 0000 0000 0000\n"  // Shift held
            "E: 1.100000 0001 0023 0001\nE: 1.100000 0000 0000 0000\n"  // H
            "E: 1.101000 0001 0023 0000\nE: 1.101000 0000 0000 0000\n"
            "E: 1.102000 0001 002a 0000\nE: 1.102000 0000 0000 0000\n"  // <<shift
            "E: 1.103000 0001 0017 0001\nE: 1.103000 0000 0000 0000\n"  // i
            "E: 1.104000 0001 0017 0000\nE: 1.104000 0000 0000 0000\n"
            "E: 1.200000 0001 002a 0001\nE: 1.200000 0000 0000 0000\n"  // Shift given back
            "E: 1.300000 0001 002a 0000\nE: 1.300000 0000 0000 0000\n");
}

// As a user bound by file modes (nobody, when the test runs as root): the loader's answer.
std::optional<int> load_as_other_user(const std::string& socket_folder, const std::string& file) {
  return platform_testing::as_user_bound_by_modes([&] {
    const std::vector<std::string> argv = {KEYSUITE_LOAD_PATH, "--socket-dir", socket_folder, file};
    // The loader is started without file actions and inherits descriptors 1 and 2, so its messages
    // are dropped here and only its status counts.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const auto child = platform::start_program(KEYSUITE_LOAD_PATH, argv);
    // The value 100 marks a loader that could not be started, so it is not mistaken for the 0 or 1
    // the test expects.
    return child ? platform::wait_for_program(*child).exit_status : 100;
  });
}

TEST_F(RunningDaemon, APeerOutsideTheGroupIsRefusedAndAMemberLoads) {
  // Only root can take on another user's identity, so the test is skipped for anyone else.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  // The group of the user nobody: its members may load, others may not.
  start("nogroup");
  const auto member = load_as_other_user(folder / "run", folder / "hi.def");
  ASSERT_TRUE(member) << "no user nobody to be";
  EXPECT_EQ(*member, 0);
  EXPECT_TRUE(loader({"--status"}).out.starts_with("Loaded: " + folder / "hi.def"));
  EXPECT_EQ(end_daemon(), 0);
  // The second daemon loads hi.def again from the state folder. The status at the end must still
  // name it, which shows that the refused request changed nothing.
  start("root");
  EXPECT_EQ(load_as_other_user(folder / "run", folder / "a_is_b.def"), 1);
  EXPECT_TRUE(loader({"--status"}).out.starts_with("Loaded: " + folder / "hi.def"));
}

}  // namespace
