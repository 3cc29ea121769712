/*
 * Checks the command line at two levels: ParseCommandLine called directly on argument lists, and
 * the built program run as a child process. Each level is a table of rows feeding one
 * parameterised test, so a new case is a new row. The parser rows pin the action, the movie and a
 * part of the error; the process rows pin the exit code and what both output streams hold. A last
 * test ties the version text to a literal number.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace padloom {
namespace {

struct ParseRow {
  std::vector<std::string> arguments;
  CommandAction action;
  // The test compares it whatever the action is, so it stays empty in the help, version and error
  // rows.
  std::string movie;  // expected for kStart
  std::string error;  // a part of the expected error for kError
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row with it. The quotes
// keep blanks and an empty argument visible: {""} prints as padloom ''.
void PrintTo(const ParseRow& row, std::ostream* out) {
  *out << "padloom";
  for (const std::string& argument : row.arguments) {
    *out << " '" << argument << "'";
  }
}

class ParseCommandLineTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseCommandLineTest, GivesTheActionTheMovieAndTheFault) {
  const ParseRow& row = GetParam();
  const CommandLine line = ParseCommandLine(row.arguments);
  EXPECT_EQ(line.action, row.action);
  EXPECT_EQ(line.movie, row.movie) << "only a start names a movie, exactly as given";
  if (row.action == CommandAction::kError) {
    // A part is enough here, so a row can pin the piece it is about, such as the count or the
    // quoted names.
    EXPECT_NE(line.error.find(row.error), std::string::npos) << line.error;
  } else {
    EXPECT_EQ(line.error, "");
  }
}

// The mixed rows fix the precedence: a fault beats help and version, help beats version even when
// version stands first, and both beat a movie name. "--help=all" and "-hv" are faults because
// options take no value and short ones are not bundled.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseCommandLineTest,
    ::testing::Values(
        ParseRow{{}, CommandAction::kStart, "", ""},
        ParseRow{{"run.smv"}, CommandAction::kStart, "run.smv", ""},
        ParseRow{{"/a b/run 1.smv"}, CommandAction::kStart, "/a b/run 1.smv", ""},
        // A lone dash is a name, and after "--" so is anything that looks like an option.
        ParseRow{{"-"}, CommandAction::kStart, "-", ""},
        ParseRow{{"--", "--help"}, CommandAction::kStart, "--help", ""},
        ParseRow{{"--", "-x.smv"}, CommandAction::kStart, "-x.smv", ""},
        ParseRow{{"--help"}, CommandAction::kHelp, "", ""},
        ParseRow{{"-h"}, CommandAction::kHelp, "", ""},
        ParseRow{{"run.smv", "--help"}, CommandAction::kHelp, "", ""},
        ParseRow{{"--version", "--help"}, CommandAction::kHelp, "", ""},
        ParseRow{{"--version"}, CommandAction::kVersion, "", ""},
        ParseRow{{"--version", "run.smv"}, CommandAction::kVersion, "", ""},
        ParseRow{{"a.smv", "b.smv"}, CommandAction::kError, "", "one movie at most, but 2"},
        ParseRow{{"a.smv", "--", "b.smv"}, CommandAction::kError, "", "('a.smv', 'b.smv')"},
        ParseRow{{"a", "b", "c"}, CommandAction::kError, "", "but 3 were named ('a', 'b', ...)"},
        ParseRow{{"--frobnicate"}, CommandAction::kError, "", "unknown option '--frobnicate'"},
        ParseRow{{"-x"}, CommandAction::kError, "", "unknown option '-x'"},
        ParseRow{{"--help=all"}, CommandAction::kError, "", "unknown option '--help=all'"},
        ParseRow{{"-hv"}, CommandAction::kError, "", "unknown option '-hv'"},
        // A fault wins over help: the user learns what was wrong.
        ParseRow{{"--help", "--bad"}, CommandAction::kError, "", "'--bad'"},
        ParseRow{{"a.smv", "b.smv", "--version"}, CommandAction::kError, "", "one movie"},
        ParseRow{{""}, CommandAction::kError, "", "an empty movie name"}));

// What the built program does with a command line that ends it before any window exists.
struct ProcessRow {
  QStringList arguments;
  int exit_code;
  QString out;  // a part of standard output; empty: none at all
  QString err;  // a part of standard error; empty: none at all
};

// The arguments are joined by blanks without quotes, which is enough for rows whose arguments hold
// no blanks.
void PrintTo(const ProcessRow& row, std::ostream* out) {
  *out << "padloom " << row.arguments.join(' ').toStdString();
}

class ProgramCommandLineTest : public ::testing::TestWithParam<ProcessRow> {};

TEST_P(ProgramCommandLineTest, PrintsAndExitsWithoutADisplay) {
  const ProcessRow& row = GetParam();
  QProcess program;
  // No display, and a platform that needs one: had the program started its toolkit, it would
  // abort instead of answering.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The changes go into a copy that is handed to the child, so the test's own environment keeps
  // its display.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(PADLOOM_PROGRAM), row.arguments);
  // This is also false when the program could not be started. The checks below need a process that
  // has ended, hence the fatal assertion.
  ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end";
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  const QString err = QString::fromUtf8(program.readAllStandardError());
  // The exit code means something only after a normal exit, so a crash is reported here first.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(program.exitCode(), row.exit_code) << err.toStdString();
  // An empty expectation needs its own branch: contains("") is true for any text, so unexpected
  // output would pass unnoticed.
  if (row.out.isEmpty()) {
    EXPECT_EQ(out, "") << "nothing on standard output";
  } else {
    EXPECT_TRUE(out.contains(row.out)) << out.toStdString();
  }
  if (row.err.isEmpty()) {
    EXPECT_EQ(err, "") << "nothing on standard error";
  } else {
    EXPECT_TRUE(err.contains(row.err)) << err.toStdString();
  }
}

// Answers go to standard output with exit code 0, faults to standard error with exit code 2, and
// the other stream stays empty. The "-platform" row shows that an option Qt itself would take is
// refused like any unknown one.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramCommandLineTest,
    ::testing::Values(ProcessRow{{"--help"}, 0, "Usage: padloom [MOVIE]\n", ""},
                      ProcessRow{{"-h"}, 0, "  -h, --help     print this help and exit\n", ""},
                      // The same version as the About box's "SNES9x Padloom v1.0".
                      ProcessRow{{"--version"}, 0, "padloom " PADLOOM_VERSION "\n", ""},
                      ProcessRow{{"a.smv", "b.smv"},
                                 2,
                                 "",
                                 "padloom: one movie at most, but 2 were named ('a.smv', 'b.smv')\n"
                                 "Try 'padloom --help' for more information.\n"},
                      ProcessRow{
                          {"--frobnicate"}, 2, "", "padloom: unknown option '--frobnicate'\n"},
                      ProcessRow{{"-platform", "offscreen"}, 2, "", "unknown option '-platform'"}));

// The number is written out instead of taken from PADLOOM_VERSION, so a change of the project's
// version fails here until this literal is changed too. Only the first line of the text is
// compared.
TEST(ProgramCommandLine, TheVersionIsTheProjectsAndTheAboutBoxs) {
  EXPECT_EQ(VersionText().substr(0, VersionText().find('\n')), "padloom 1.0")
      << "the About box says \"SNES9x Padloom v1.0\": both come from the project's version";
}

}  // namespace
}  // namespace padloom
