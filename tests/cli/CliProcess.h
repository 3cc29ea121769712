#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace padloom::testing {

// How a run of padloom-cli as its own process ended.
struct ProcessResult {
  int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
  std::string out;  // all it wrote to standard output
  std::string err;  // all it wrote to standard error
};

inline std::string TextOf(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The argument vector of `words` for a spawn, ending in a null pointer; it points into `words`,
// which must outlive it.
inline std::vector<char*> ArgvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  return argv;
}

// The program the tests run: the Linux padloom-cli built beside them or, when PADLOOM_CLI_EXE
// names a padloom-cli.exe, that one under Wine (PADLOOM_WINE, else wine from the PATH). Set so by
// scripts/test, which runs the command-line tables again against the Windows build.
inline const char* WindowsCli() {
  const char* exe = std::getenv("PADLOOM_CLI_EXE");
  return exe != nullptr && *exe != '\0' ? exe : nullptr;
}
inline bool CliIsWindows() {
  return WindowsCli() != nullptr;
}
// The words that start a Windows program under Wine, or none on Linux.
inline std::vector<std::string> WinePrefix() {
  if (!CliIsWindows()) {
    return {};
  }
  const char* wine = std::getenv("PADLOOM_WINE");
  return {wine != nullptr && *wine != '\0' ? wine : "wine"};
}
inline std::vector<std::string> CliCommand() {
  if (!CliIsWindows()) {
    return {PADLOOM_CLI_PROGRAM};
  }
  std::vector<std::string> words = WinePrefix();
  words.push_back(WindowsCli());
  return words;
}
// Runs the built padloom-cli (CliCommand) with `args`, standard input empty and both outputs caught
// in files of `scratch`, and waits for it; with a `limit`, no longer than that: a run still going
// then is killed (status 128 + SIGKILL), so that a program that never ends fails its test.
inline ProcessResult RunCli(const std::vector<std::string>& args, const TempDir& scratch,
                            std::optional<std::chrono::milliseconds> limit = std::nullopt) {
  const std::string out_path = scratch.File("cli-stdout");
  const std::string err_path = scratch.File("cli-stderr");
  std::vector<std::string> words = CliCommand();
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = ArgvOf(words);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = "could not start " + words[0];
    return result;
  }
  int wait_status = 0;
  if (limit) {
    const auto deadline = std::chrono::steady_clock::now() + *limit;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &wait_status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } else {
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
  }
  result.status = WIFEXITED(wait_status)
                      ? WEXITSTATUS(wait_status)
                      : 128 + (WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0);
  result.out = TextOf(ReadFileBytes(out_path));
  result.err = TextOf(ReadFileBytes(err_path));
  return result;
}

}  // namespace padloom::testing
