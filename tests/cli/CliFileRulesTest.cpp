// The file rules of the system padloom-cli runs on, through the program itself: on Windows (the
// .exe under Wine, PADLOOM_CLI_EXE) names that differ only in case name one file, a file another
// program holds open is not replaced and nothing is lost, a rename replaces an existing name, a
// path passes 260 characters, a name in any script opens, and the writer's lock keeps a second
// writer off. The rules that hold on Linux too run there as well; each movie left is compared
// whole with the one the Linux padloom-cli writes for the same command on a plain name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProcess.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "support/RealMovies.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kMovie =
    fs::path(PADLOOM_REAL_MOVIES_DIR) / "gocha_gocha-tas-legacy_goemon2-tas-gocha.smv";
// Longer than the movie's room for its author's line, so that the movie is written anew and
// renamed onto its name.
constexpr const char* kLongAuthor = "gocha, with thanks to everyone who watched the run on Windows";

using Commands = std::vector<std::vector<std::string>>;

// The Linux padloom-cli's own movie after `commands` in turn ({movie} standing for it, on a plain
// name), for comparison.
Bytes LinuxReference(const Commands& commands, const TempDir& root) {
  const fs::path folder = root.path() / "linux-reference";
  fs::create_directories(folder);
  const std::string movie = (folder / "movie.smv").string();
  fs::copy_file(kMovie, movie, fs::copy_options::overwrite_existing);
  for (const std::vector<std::string>& args : commands) {
    std::vector<std::string> words = {PADLOOM_CLI_PROGRAM};
    for (const std::string& arg : args) {
      words.push_back(arg == "{movie}" ? movie : arg);
    }
    std::vector<char*> argv = ArgvOf(words);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the Linux reference ran";
  }
  return ReadFileBytes(movie);
}

std::vector<std::string> With(std::vector<std::string> args, const std::string& movie) {
  for (std::string& arg : args) {
    if (arg == "{movie}") {
      arg = movie;
    }
  }
  return args;
}

// Another program holding a file (tools/holdfile) from Hold until the holder ends.
class Holder {
 public:
  Holder(const std::string& how, const std::string& file, const TempDir& root)
      : m_stop(root.File("holder-stop")), m_out(root.File("holder-out")) {
    std::vector<std::string> words = WinePrefix();
    words.push_back(CliIsWindows() ? std::getenv("PADLOOM_HOLD_EXE") : PADLOOM_HOLD_PROGRAM);
    words.insert(words.end(), {how, file, m_stop});
    std::vector<char*> argv = ArgvOf(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    m_started = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Holder() {
    WriteFileBytes(m_stop, Bytes{});
    int status = 0;
    while (m_started && waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // True once the holder says it holds the file; false when it ended without or took too long.
  bool Holding() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_started && std::chrono::steady_clock::now() < give_up) {
      // "held" and a line's end, which is CR LF for a Windows program.
      if (TextOf(ReadFileBytes(m_out)).rfind("held", 0) == 0) {
        return true;
      }
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_started = false;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::string m_stop;
  std::string m_out;
  pid_t m_pid = 0;
  bool m_started = false;
};

struct Rule {
  const char* name;
  const char* not_on_linux;  // why the rule is Windows' alone, or null when Linux keeps it too
  std::function<void(const TempDir& root)> check;
};

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A movie at `name` in its own folder under `root`, made from the real movie.
std::string PlaceMovie(const TempDir& root, const fs::path& folder, const std::string& name) {
  const fs::path where = root.path() / folder;
  fs::create_directories(where);
  fs::copy_file(kMovie, where / name);
  return (where / name).string();
}

// `commands` in turn on `movie`: each ends with status 0, and the movie is the Linux program's
// after the same commands.
void ExpectSameAsLinux(const Commands& commands, const std::string& movie, const TempDir& root) {
  for (const std::vector<std::string>& args : commands) {
    const ProcessResult result = RunCli(With(args, movie), root);
    EXPECT_EQ(result.status, 0) << result.err;
  }
  EXPECT_TRUE(SameImage(LinuxReference(commands, root), ReadFileBytes(movie)))
      << "the movie is the one the Linux program writes";
}

std::vector<Rule> Rules() {
  return {
      {"names that differ only in case name one file", "Linux tells names apart by case",
       [](const TempDir& root) {
         const std::string movie = PlaceMovie(root, "case", "movie.smv");
         const std::string upper = (root.path() / "case" / "MOVIE.SMV").string();
         const ProcessResult set = RunCli({"set", upper, "--rerecords", "77"}, root);
         EXPECT_EQ(set.status, 0) << set.err;
         EXPECT_TRUE(SameImage(LinuxReference({{"set", "{movie}", "--rerecords", "77"}}, root),
                               ReadFileBytes(movie)));
         EXPECT_EQ(NamesIn(root.path() / "case"), std::set<std::string>{"movie.smv"});
         const ProcessResult onto = RunCli({"convert", movie, "--players", "1", "--output",
                                            (root.path() / "case" / "Movie.Smv").string()},
                                           root);
         EXPECT_EQ(onto.status, 1) << "a copy onto the movie under another case is refused";
         EXPECT_NE(onto.err.find("--output names the movie itself"), std::string::npos) << onto.err;
       }},
      {"a file another program holds open sharing only reading is refused, nothing lost",
       "Linux has no sharing modes",
       [](const TempDir& root) {
         const std::string movie = PlaceMovie(root, "shared", "movie.smv");
         const Bytes before = ReadFileBytes(movie);
         Holder holder("share-read", movie, root);
         ASSERT_TRUE(holder.Holding());
         for (const std::vector<std::string>& args :
              {std::vector<std::string>{"set", movie, "--rerecords", "5"},
               std::vector<std::string>{"set", movie, "--author", kLongAuthor}}) {
           const ProcessResult result = RunCli(args, root);
           EXPECT_EQ(result.status, 1);
           EXPECT_NE(result.err.find("another program"), std::string::npos) << result.err;
         }
         EXPECT_TRUE(SameImage(before, ReadFileBytes(movie))) << "the movie keeps every byte";
         EXPECT_EQ(NamesIn(root.path() / "shared"), std::set<std::string>{"movie.smv"});
       }},
      {"a file another program holds open without sharing deletion is not replaced",
       "Linux has no sharing modes",
       [](const TempDir& root) {
         const std::string movie = PlaceMovie(root, "nodelete", "movie.smv");
         const Bytes before = ReadFileBytes(movie);
         Holder holder("no-delete", movie, root);
         ASSERT_TRUE(holder.Holding());
         const ProcessResult result = RunCli({"set", movie, "--author", kLongAuthor}, root);
         EXPECT_EQ(result.status, 1);
         EXPECT_EQ(result.err, "padloom-cli: " + movie + ": " +
                                   movie_texts::WriteErrorText(io::kFileInUse) + "\n")
             << "standard output: " << result.out;
         EXPECT_TRUE(SameImage(before, ReadFileBytes(movie))) << "the movie keeps every byte";
         EXPECT_EQ(NamesIn(root.path() / "nodelete"), std::set<std::string>{"movie.smv"})
             << "the new file is taken away";
       }},
      {"a rename onto an existing name replaces it", nullptr,
       [](const TempDir& root) {
         const std::string movie = PlaceMovie(root, "replace", "movie.smv");
         const std::string copy = (root.path() / "replace" / "copy.smv").string();
         WriteFileBytes(copy, Bytes(1000, 0x55));
         const ProcessResult result =
             RunCli({"convert", movie, "--players", "1", "--output", copy}, root);
         EXPECT_EQ(result.status, 0) << result.err;
         const std::string reference = root.File("linux-copy.smv");
         LinuxReference({{"convert", "{movie}", "--players", "1", "--output", reference}}, root);
         EXPECT_TRUE(SameImage(ReadFileBytes(reference), ReadFileBytes(copy)));
         EXPECT_EQ(NamesIn(root.path() / "replace"),
                   (std::set<std::string>{"copy.smv", "movie.smv"}));
       }},
      {"a path of more than 260 characters", nullptr,
       [](const TempDir& root) {
         fs::path deep = "long";
         while ((root.path() / deep).string().size() < 300) {
           deep /= std::string(40, 'd');
         }
         const std::string movie = PlaceMovie(root, deep, "movie.smv");
         ExpectSameAsLinux(
             {{"set", "{movie}", "--author", kLongAuthor}, {"option", "{movie}", "off"}}, movie,
             root);
         EXPECT_EQ(NamesIn(root.path() / deep), std::set<std::string>{"movie.smv"});
       }},
      {"a movie named in other scripts", nullptr,
       [](const TempDir& root) {
         const std::string name = "M\xC3\xB6lkky \xE2\x98\x83 \xE6\x97\xA5\xE6\x9C\xAC.smv";
         const std::string movie = PlaceMovie(root, "\xC3\xA9t\xC3\xA9", name);
         const ProcessResult info = RunCli({"info", movie}, root);
         EXPECT_EQ(info.status, 0) << info.err;
         EXPECT_EQ(info.out.rfind("movie: " + movie + "\n", 0), 0u) << info.out;
         ExpectSameAsLinux({{"set", "{movie}", "--author", kLongAuthor}}, movie, root);
         EXPECT_EQ(NamesIn(root.path() / "\xC3\xA9t\xC3\xA9"), std::set<std::string>{name});
       }},
      {"the writer's lock refuses a second writer", nullptr,
       [](const TempDir& root) {
         const std::string movie = PlaceMovie(root, "locked", "movie.smv");
         const Bytes before = ReadFileBytes(movie);
         Holder holder("lock", movie, root);
         ASSERT_TRUE(holder.Holding());
         const ProcessResult result = RunCli({"option", movie, "off"}, root);
         EXPECT_EQ(result.status, 1);
         EXPECT_EQ(result.err,
                   "padloom-cli: " + movie + ": " + movie_texts::InUseText(movie) + "\n");
         EXPECT_TRUE(SameImage(before, ReadFileBytes(movie))) << "the movie keeps every byte";
       }},
  };
}

TEST(CliFileRules, TheSystemsOwnRulesHoldThroughTheProgram) {
  int run = 0;
  std::vector<std::string> skipped;
  for (const Rule& rule : Rules()) {
    SCOPED_TRACE(rule.name);
    if (!CliIsWindows() && rule.not_on_linux != nullptr) {
      skipped.push_back(std::string(rule.name) + ": " + rule.not_on_linux);
      continue;
    }
    ++run;
    TempDir root;
    rule.check(root);
  }
  std::cout << "file rules (" << (CliIsWindows() ? "Windows" : "Linux") << "): " << run
            << " rows run, " << skipped.size() << " skipped\n";
  for (const std::string& skip : skipped) {
    std::cout << "  skipped: " << skip << "\n";
  }
  EXPECT_GT(run, 0) << "a table that runs no row tests nothing";
}

}  // namespace
}  // namespace padloom::testing
