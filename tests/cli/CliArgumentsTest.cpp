/*
 * Checks how the command line is turned into a request, or into an exit status with texts when
 * there is nothing to run. ParseArguments takes the arguments without the program's name and
 * touches no movie, so the file names here need not exist. Accepted lines go through Parsed, which
 * reports a refusal and still returns a request, while refused lines and help are looked at in the
 * raw result. The last test covers the step that turns typed UTF-8 into the composer's one byte
 * per character.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cli/CliArguments.h"

namespace padloom::cli {
namespace {

using Args = std::vector<std::string>;

// Builds the expected player set. Players count from 1 and the set from 0, so {1, 3} sets the
// entries 0 and 2.
PlayerSet Players(std::initializer_list<int> players) {
  PlayerSet set{};
  for (int player : players) {
    set[static_cast<std::size_t>(player - 1)] = true;
  }
  return set;
}

// Used for lines that must be accepted. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value; after a refusal the caller goes on with a default request, so its
// own checks fail too instead of reading an empty optional.
Request Parsed(const Args& args) {
  const ParsedArguments parsed = ParseArguments(args);
  EXPECT_TRUE(parsed.request.has_value()) << "refused: " << parsed.err;
  return parsed.request.value_or(Request{});
}

TEST(CliArguments, EachCommandFillsItsRequest) {
  const Request info = Parsed({"info", "m.smv", "--json"});
  EXPECT_EQ(info.command, Command::kInfo);
  EXPECT_EQ(info.movie, "m.smv");
  EXPECT_TRUE(info.json);
  EXPECT_FALSE(Parsed({"info", "m.smv"}).json);

  // The range of dump is parsed into numbers, and each bound is optional on its own, so a missing
  // bound can be told apart from frame 0.
  const Request dump = Parsed({"dump", "m.smv", "--from", "5", "--to", "9"});
  EXPECT_EQ(dump.command, Command::kDump);
  EXPECT_EQ(dump.from, 5);
  EXPECT_EQ(dump.to, 9);
  const Request whole = Parsed({"dump", "m.smv"});
  EXPECT_FALSE(whole.from.has_value()) << "no --from: from the first frame";
  EXPECT_FALSE(whole.to.has_value()) << "no --to: to the movie's last frame";

  // The start, duration and end of insert stay strings, unlike the frames of dump. The duration
  // and the end exclude each other, so the one not given must stay unset.
  const Request insert = Parsed({"insert", "m.smv", "--pattern", "p.pat", "--start", "100",
                                 "--duration", "20", "--players", "1,3", "--overwrite-resets"});
  EXPECT_EQ(insert.command, Command::kInsert);
  EXPECT_EQ(insert.pattern, "p.pat");
  EXPECT_EQ(insert.text, "");
  EXPECT_EQ(insert.start, "100");
  EXPECT_EQ(insert.duration, "20");
  EXPECT_FALSE(insert.end.has_value());
  EXPECT_EQ(insert.players, Players({1, 3}));
  EXPECT_TRUE(insert.overwrite_resets);

  // Leaving out an option must be visible in the request: the players and the autofire stay unset,
  // the mode falls back to Replace and the scrolling text is empty.
  const Request text =
      Parsed({"insert", "m.smv", "--text", "Hi!", "--glyphs", ".", "--start", "0", "--end", "9"});
  EXPECT_EQ(text.text, "Hi!");
  EXPECT_EQ(text.glyphs, ".");
  EXPECT_EQ(text.end, "9");
  EXPECT_FALSE(text.players.has_value()) << "no --players: the picture's players";
  EXPECT_FALSE(text.overwrite_resets);
  EXPECT_EQ(text.mode, InsertMode::kReplace) << "no --mode: Replace";
  EXPECT_FALSE(text.autofire.has_value());
  EXPECT_EQ(text.scroll_text, "");

  // The two numbers of autofire are the pressed frames and then the released ones, so 2:5 must
  // give press 2 and release 5, not the other way round.
  const Request scroll =
      Parsed({"insert", "m.smv", "--scroll-text", "Hello, world!", "--step", "3", "--mode", "add",
              "--autofire", "2:5", "--start", "0", "--duration", "9"});
  EXPECT_EQ(scroll.scroll_text, "Hello, world!");
  EXPECT_EQ(scroll.step, 3);
  EXPECT_EQ(scroll.mode, InsertMode::kAdd);
  ASSERT_TRUE(scroll.autofire.has_value());
  EXPECT_EQ(scroll.autofire->press, 2);
  EXPECT_EQ(scroll.autofire->release, 5);
  EXPECT_EQ(Parsed({"insert", "m", "--scroll-text", "A", "--start", "0", "--duration", "1"}).step,
            1)
      << "no --step: a column every frame";
  EXPECT_EQ(Parsed({"insert", "m", "--pattern", "p", "--mode", "remove", "--start", "0",
                    "--duration", "1"})
                .mode,
            InsertMode::kRemove);

  EXPECT_TRUE(Parsed({"option", "m.smv", "on"}).option_on);
  EXPECT_FALSE(Parsed({"option", "m.smv", "off"}).option_on);

  // Naming a player twice is no error: the list fills a set, so "2,5,2" means players 2 and 5.
  const Request convert = Parsed({"convert", "m.smv", "--players", "2,5,2", "--output", "o.smv"});
  EXPECT_EQ(convert.command, Command::kConvert);
  EXPECT_EQ(convert.players, Players({2, 5}));
  EXPECT_EQ(convert.output, "o.smv");
  EXPECT_EQ(Parsed({"convert", "m.smv", "--players", "1"}).output, "") << "the name rule";

  const Request diff = Parsed({"diff", "a.smv", "b.smv", "--json"});
  EXPECT_EQ(diff.command, Command::kDiff);
  EXPECT_EQ(diff.movie, "a.smv");
  EXPECT_EQ(diff.other, "b.smv");
  EXPECT_TRUE(diff.json);
  EXPECT_FALSE(Parsed({"diff", "a.smv", "b.smv"}).json);
  // Both fields arrive as texts. The blanks after the name and the zeros of "007" must survive the
  // parsing, because the rules that trim or refuse them are applied later.
  const Request both = Parsed({"set", "m.smv", "--author", "gocha  ", "--rerecords", "007"});
  EXPECT_EQ(both.command, Command::kSet);
  EXPECT_EQ(both.author, "gocha  ") << "as typed: the core's rules judge it";
  EXPECT_EQ(both.rerecords, "007");
  // An author given as an empty text is set, while a field that was left out has no value; mixing
  // the two up would wipe the line when only the count was to change.
  const Request author = Parsed({"set", "m.smv", "--author", ""});
  EXPECT_EQ(author.author, "") << "an empty line is a line";
  EXPECT_FALSE(author.rerecords.has_value());
  const Request count = Parsed({"set", "m.smv", "--rerecords", "-1"});
  EXPECT_FALSE(count.author.has_value());
  EXPECT_EQ(count.rerecords, "-1") << "a count is judged by the window's rule, not here";

  // Here frames are read as numbers, so "007" is frame 7, whereas the start of insert keeps the
  // same text and leaves it to the frame fields.
  const Request deleted =
      Parsed({"delete-frames", "m.smv", "--from", "007", "--to", "9", "--json"});
  EXPECT_EQ(deleted.command, Command::kDeleteFrames);
  EXPECT_EQ(deleted.from, 7);
  EXPECT_EQ(deleted.to, 9);
  EXPECT_TRUE(deleted.json);
  EXPECT_EQ(Parsed({"delete-frames", "m", "--from", "3", "--to", "3"}).to, 3) << "one frame";
  // A number too large for 64 bits is held at the largest value instead of wrapping round, where
  // it could land on a frame the movie has.
  EXPECT_EQ(Parsed({"delete-frames", "m", "--from", "0", "--to", "99999999999999999999999"}).to,
            std::numeric_limits<std::int64_t>::max())
      << "a frame past 64 bits lies beyond every movie, for the movie's message to say so";
  // The position may be 0 but the count must be at least 1; the table of usage errors holds the
  // refused values -2 and 0.
  const Request inserted = Parsed({"insert-frames", "m.smv", "--at", "12", "--count", "300"});
  EXPECT_EQ(inserted.command, Command::kInsertFrames);
  EXPECT_EQ(inserted.at, 12);
  EXPECT_EQ(inserted.count, 300);
}

// Frame numbers are handed on as typed: the frame fields, not the command line, judge them.
TEST(CliArguments, FrameNumbersOfInsertStayTexts) {
  // The duration "x" is no number either and passes as well, so a bad number of insert is reported
  // after parsing, not as a usage error of this kind.
  for (const char* start : {"007", "1.5", "abc", "99999999999999999999999"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(Parsed({"insert", "m", "--pattern", "p", "--start", start, "--duration", "x"}).start,
              start);
  }
}

// Each row breaks one rule in a line that is otherwise complete where that is possible, so that
// the refusal comes from the rule named in why. A new option needs rows here for a missing value,
// a value out of range and a use under the wrong command.
TEST(CliArguments, UsageErrorsExitWithTwo) {
  const struct {
    Args args;
    const char* why;
  } rows[] = {
      {{}, "no command"},
      {{"paint", "m.smv"}, "an unknown command"},
      {{"info"}, "no movie"},
      {{"info", "m.smv", "--color"}, "an unknown option"},
      {{"info", "a.smv", "b.smv"}, "two movies"},
      {{"dump", "m.smv", "--from", "x"}, "a frame that is no number"},
      {{"dump", "m.smv", "--to", "-1"}, "a negative frame"},
      {{"insert", "m", "--start", "0", "--duration", "1"}, "no picture"},
      {{"insert", "m", "--pattern", "p", "--text", "A", "--start", "0", "--duration", "1"},
       "two pictures"},
      {{"insert", "m", "--pattern", "p", "--duration", "1"}, "no start"},
      {{"insert", "m", "--pattern", "p", "--start", "0"}, "no length"},
      {{"insert", "m", "--pattern", "p", "--start", "0", "--duration", "1", "--end", "0"},
       "both a duration and an end"},
      {{"insert", "m", "--text", "ABCDE", "--start", "0", "--duration", "1"}, "five characters"},
      {{"insert", "m", "--text", "", "--start", "0", "--duration", "1"}, "no character"},
      {{"insert", "m", "--pattern", "p", "--glyphs", ".", "--start", "0", "--duration", "1"},
       "glyphs without a text"},
      {{"insert", "m", "--text", "A", "--glyphs", "/no/such/folder", "--start", "0", "--duration",
        "1"},
       "a glyph folder that does not exist"},
      {{"insert", "m", "--pattern", "p", "--start", "0", "--duration", "1", "--players", "6"},
       "player 6"},
      {{"insert", "m", "--pattern", "p", "--start", "0", "--duration", "1", "--players", "0"},
       "player 0"},
      {{"insert", "m", "--pattern", "p", "--scroll-text", "A", "--start", "0", "--duration", "1"},
       "a pattern and a scrolling message"},
      {{"insert", "m", "--scroll-text", std::string(256, 'A'), "--start", "0", "--duration", "1"},
       "a message of 256 characters"},
      {{"insert", "m", "--pattern", "p", "--step", "2", "--start", "0", "--duration", "1"},
       "a step without a scrolling message"},
      {{"insert", "m", "--scroll-text", "A", "--step", "0", "--start", "0", "--duration", "1"},
       "a step of no frames"},
      {{"insert", "m", "--pattern", "p", "--mode", "xor", "--start", "0", "--duration", "1"},
       "an unknown mode"},
      {{"insert", "m", "--pattern", "p", "--autofire", "0:1", "--start", "0", "--duration", "1"},
       "no pressed frames"},
      {{"insert", "m", "--pattern", "p", "--autofire", "2", "--start", "0", "--duration", "1"},
       "autofire without its released frames"},
      {{"insert", "m", "--pattern", "p", "--autofire", "2:x", "--start", "0", "--duration", "1"},
       "released frames that are no number"},
      {{"insert", "m", "--pattern", "p", "--autofire", "1:1000000000", "--start", "0", "--duration",
        "1"},
       "more released frames than the bound"},
      {{"option", "m.smv"}, "no state"},
      {{"option", "m.smv", "yes"}, "a state that is neither on nor off"},
      {{"convert", "m.smv"}, "no players"},
      {{"set", "m.smv"}, "set without a field"},
      {{"set", "--author", "me"}, "set without a movie"},
      {{"set", "m.smv", "--author"}, "an author without its text"},
      {{"convert", "m.smv", "--players", "1,x"}, "a player that is no number"},
      {{"diff", "a.smv"}, "diff with one movie"},
      {{"diff", "a.smv", "b.smv", "c.smv"}, "diff with three movies"},
      {{"diff", "a.smv", "b.smv", "--from", "3"}, "an option of another command"},
      {{"delete-frames", "m.smv", "--from", "3"}, "a delete without its last frame"},
      {{"delete-frames", "m.smv", "--from", "-1", "--to", "3"}, "a negative first frame"},
      {{"delete-frames", "m.smv", "--from", "5", "--to", "4"}, "a last frame before the first"},
      {{"delete-frames", "m.smv", "--from", "x", "--to", "4"}, "a frame that is no number"},
      {{"insert-frames", "m.smv", "--at", "3"}, "an insert without its count"},
      {{"insert-frames", "m.smv", "--at", "3", "--count", "0"}, "no frames to insert"},
      {{"insert-frames", "m.smv", "--at", "-2", "--count", "1"}, "a negative frame"},
      {{"insert-frames", "m.smv", "--at", "1", "--count", "1.5"}, "a count that is no number"},
  };
  // A refused line must leave no request behind, so that a caller who looks for one cannot start
  // an edit with half of the options read.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    const ParsedArguments parsed = ParseArguments(row.args);
    EXPECT_FALSE(parsed.request.has_value());
    EXPECT_EQ(parsed.exit_status, kExitUsage);
    // These lines do not ask for JSON, so the message belongs to the error text and standard
    // output stays empty.
    EXPECT_EQ(parsed.out, "");
    EXPECT_NE(parsed.err, "") << "a usage error says what is wrong";
  }
}

// Help and version leave the request empty like a usage error does; the exit status of 0 and the
// filled output are what tell them apart, so a caller must look at the status as well.
TEST(CliArguments, HelpAndVersionPrintAndExitWithZero) {
  const ParsedArguments version = ParseArguments({"--version"});
  EXPECT_FALSE(version.request.has_value());
  EXPECT_EQ(version.exit_status, kExitOk);
  // The printed form ends with a line break, while VersionText returns the bare line.
  EXPECT_EQ(version.out, std::string("padloom-cli ") + PADLOOM_VERSION + "\n");
  EXPECT_EQ(VersionText(), std::string("padloom-cli ") + PADLOOM_VERSION);

  const ParsedArguments help = ParseArguments({"--help"});
  EXPECT_EQ(help.exit_status, kExitOk);
  for (const char* command : {"info", "dump", "insert", "option", "convert", "diff", "set",
                              "delete-frames", "insert-frames"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command << " is listed";
  }
  // Each command's help shows its own options, not the program's list.
  const struct {
    const char* command;
    const char* option;
  } rows[] = {{"info", "--json"},
              {"dump", "--from"},
              {"insert", "--overwrite-resets"},
              {"option", "STATE"},
              {"convert", "--output"},
              {"diff", "2 a movie that cannot be opened or read"},
              {"set", "--rerecords"},
              {"delete-frames", "--to"},
              {"insert-frames", "--count"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    // The help must win over the arguments the command otherwise requires: "insert --help" names
    // no movie, picture or start and still exits with 0.
    const ParsedArguments command_help = ParseArguments({row.command, "--help"});
    EXPECT_FALSE(command_help.request.has_value());
    EXPECT_EQ(command_help.exit_status, kExitOk);
    EXPECT_NE(command_help.out.find(row.option), std::string::npos) << command_help.out;
    EXPECT_EQ(command_help.err, "");
  }
}

// ASCII bytes pass unchanged and any other character of the rows becomes the single byte 0x80.
// Bytes that form no valid sequence count one by one, so E2 82 before an A gives two such bytes
// and then the A.
TEST(CliArguments, ComposerTextTakesOneBytePerCharacter) {
  const struct {
    // A hexadecimal escape takes in as many hex digits as follow it, so a row with a letter from A
    // to F after an escape must split its literal, as the last one does.
    std::string utf8;
    std::string text;
  } rows[] = {
      {"Ab!", "Ab!"},
      {"\xC3\xA9t\xC3\xA9", "\x80t\x80"},  // é: two bytes, one character
      {"\xE2\x82\xAC", "\x80"},            // €: three bytes
      {"\xF0\x9F\x8E\xAE", "\x80"},        // a video game controller: four bytes
      {"\xE9t\xE9", "\x80t\x80"},          // Latin-1 bytes, no UTF-8: one each
      {"\xC3", "\x80"},                    // a sequence cut short
      {"\xE2\x82"
       "A",
       "\x80\x80"
       "A"},  // cut short before an ASCII letter
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ComposerText(row.utf8), row.text) << row.utf8;
  }
  // The limit of four counts characters after the conversion. Four times C3 A9 is eight bytes but
  // four characters and passes, while the five letters ABCDE are refused as a usage error.
  EXPECT_TRUE(ParseArguments({"insert", "m", "--text", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                              "--start", "0", "--duration", "1"})
                  .request.has_value())
      << "four characters of eight bytes fit the text box";
}

}  // namespace
}  // namespace padloom::cli
