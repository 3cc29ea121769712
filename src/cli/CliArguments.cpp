/*
 * Turns the words of a command line into either a request to run or a finished answer with exit
 * status and text. CLI11 fills one set of values shared by the subcommands; frame numbers that
 * arrive as text are then checked here, and the subcommand that was parsed decides which values
 * are copied into the request. Usage errors found on the way leave through one helper, as plain
 * text or as JSON. Several texts are parsed twice, first to check and later to convert, so the
 * unguarded dereferences at the end rely on the earlier checks.
 */
#include "cli/CliArguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "grid/PatternGrid.h"
#include "pattern/TextComposer.h"

namespace padloom::cli {
namespace {

constexpr const char* kProgram = "padloom-cli";
// A character outside ASCII, as the text box of the window hands it to the composer.
constexpr char kOtherCharacter = static_cast<char>(0x80);

// The length of the UTF-8 sequence that `lead` begins, or 1 for a byte that begins none.
std::size_t SequenceLength(unsigned char lead) {
  // Leads above 0xF4 fail this test and drop to the next one, where anything past 0xEF counts as a
  // single byte. Continuation bytes (0x80 to 0xBF) and the leads 0xC0 and 0xC1, which no valid
  // sequence starts with, end up as 1 at the bottom.
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  if (lead >= 0xE0) {
    return lead <= 0xEF ? 3 : 1;
  }
  return lead >= 0xC2 ? 2 : 1;
}

PlayerSet PlayersOf(const std::vector<int>& players) {
  PlayerSet set{};
  for (int player : players) {
    // Players count from 1 and slots from 0, so {1, 3} sets slots 0 and 2. A player 0 would become
    // a huge index after the cast; the range check on --players keeps it out. A player listed
    // twice sets the same slot again.
    set.at(static_cast<std::size_t>(player - 1)) = true;
  }
  return set;
}

// The values of one command line, as CLI11 fills them.
struct Values {
  std::string movie;
  // Filled by diff's OTHER and by splice's --from.
  std::string other;
  bool json = false;
  // Numbers for dump alone; the other commands keep their frame options as text in the fields
  // below.
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string pattern;
  std::string text;
  std::string scroll_text;
  std::int64_t step = 1;
  std::string mode = "replace";
  std::string autofire;
  std::string glyphs;
  // Frame options of insert stay text, so that a word that is no number is not turned away by
  // CLI11 but travels on in the request.
  std::string start;
  std::string duration;
  std::string end;
  std::vector<int> players;
  bool overwrite_resets = false;
  std::string state;
  std::string output;
  std::string author;
  std::string rerecords;
  std::string frames;  // splice --frames
  std::string first;   // delete-frames --from
  std::string last;    // delete-frames --to
  std::string at;      // splice and insert-frames --at
  std::string count;   // insert-frames --count
  bool insert = false;
};

CLI::Option* AddMovie(CLI::App& command, Values& values) {
  // The subcommands bind MOVIE to one and the same field. As exactly one subcommand is accepted
  // per command line, they do not overwrite each other's value.
  return command.add_option("MOVIE", values.movie, "The movie file (.smv)")
      ->required()
      ->type_name("FILE");
}

CLI::Option* AddPlayers(CLI::App& command, Values& values, const char* what) {
  return command.add_option("--players", values.players, what)
      ->delimiter(',')
      ->check(CLI::Range(1, PatternGrid::kPlayers))
      ->type_name("1,2,...");
}

// "P:R", two whole numbers of at least 1: the frames pressed and released.
std::optional<Autofire> AutofireOf(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    return std::nullopt;
  }
  const auto part = [](const std::string& digits) -> std::optional<std::int64_t> {
    // At most nine digits get through, which keeps std::stoll from overflowing. Signs and blanks
    // are refused as non-digits, and so is a second colon: "2:3:4" leaves "3:4" as the release
    // part. "2:3" gives 2 pressed and 3 released, while "0:3" fails on the lower limit.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    const std::int64_t value = std::stoll(digits);
    return value >= 1 ? std::optional<std::int64_t>(value) : std::nullopt;
  };
  const auto press = part(text.substr(0, colon));
  const auto release = part(text.substr(colon + 1));
  if (!press || !release) {
    return std::nullopt;
  }
  return Autofire{*press, *release};
}

// CLI11 takes an empty string from a validator as approval and any other as the error message. The
// text itself is left unchanged here and is converted later, when the request is built.
const CLI::Validator kAutofire(
    [](std::string& text) -> std::string {
      return AutofireOf(text) ? std::string()
                              : "the autofire must be P:R, frames pressed and released, each "
                                "1 to 999999999";
    },
    "P:R");

const CLI::Validator kScrollable(
    [](std::string& text) -> std::string {
      // Length is counted after the conversion, so a letter of two UTF-8 bytes uses up one
      // character of the limit, not two.
      const std::size_t length = ComposerText(text).size();
      if (length == 0 || length > static_cast<std::size_t>(TextStrip::kMaxCharacters)) {
        return "the message must have 1 to " + std::to_string(TextStrip::kMaxCharacters) +
               " characters";
      }
      return {};
    },
    "1 TO 255 CHARACTERS");

const CLI::Validator kComposable(
    [](std::string& text) -> std::string {
      // Counted like the scrolling message, in converted characters, but against the composer's
      // own limit.
      const std::size_t length = ComposerText(text).size();
      if (length == 0 || length > static_cast<std::size_t>(TextComposer::kMaxLength)) {
        return "the text must have 1 to " + std::to_string(TextComposer::kMaxLength) +
               " characters";
      }
      return {};
    },
    "1 TO 4 CHARACTERS");

// A whole number in decimal, perhaps negative, of up to 18 digits: one that a range error can be
// told of. Anything else goes to the frame fields' own rules.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  // Skips one leading minus. An empty text and a lone "-" then have no digits left and are
  // refused, as is "--5". Eighteen digits fit into 64 bits, so std::stoll cannot overflow.
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digits || text.size() - digits > 18 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// The usage error of a frame option whose number lies outside its range, or empty.
std::string RangeError(const char* option, const std::string& text, std::int64_t least) {
  const std::optional<std::int64_t> value = WholeNumber(text);
  // Text that is no whole number of up to 18 digits passes without a message, as does an option
  // not given, whose text is empty. Callers that need a number must test for that themselves. With
  // `least` 1, "--duration 0" ends in "must be 1 or more".
  if (!value || *value >= least) {
    return {};
  }
  return std::string(kProgram) + ": " + option + " " + text + ": must be " + std::to_string(least) +
         " or more\n";
}

// "A-B", two frame numbers with A at most B, of up to 18 digits each.
std::optional<FrameRange> FramesOf(const std::string& text) {
  // The split is at the first dash, so a negative first frame leaves an empty part before it and
  // is refused. "10-10" is a valid range of one frame.
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    return std::nullopt;
  }
  const auto number = [](const std::string& digits) -> std::optional<std::int64_t> {
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoll(digits);
  };
  const auto first = number(text.substr(0, dash));
  const auto last = number(text.substr(dash + 1));
  if (!first || !last || *last < *first) {
    return std::nullopt;
  }
  return FrameRange{*first, *last};
}

// The frame number or count of `text`: plain decimal digits, a number past 64 bits standing as
// the largest 64-bit value (beyond every movie); a negative number as itself. None for any other
// text.
std::optional<std::int64_t> FrameNumber(const std::string& text) {
  // Numbers of up to 18 digits and negative ones are settled here. What remains is either 19 or
  // more plain digits, which become the largest value, or no number at all. A negative number that
  // long falls under the latter, because of its minus sign.
  if (const std::optional<std::int64_t> value = WholeNumber(text)) {
    return value;
  }
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return std::nullopt;
}

// The usage error of a frame option of delete-frames or insert-frames: no number, or one below
// `least`; empty when `text` is one.
std::string FrameError(const char* option, const std::string& text, std::int64_t least) {
  // The two tests complement each other: this one refuses what is no number, the range test below
  // judges the short ones. A number of 20 digits passes both, since RangeError does not judge
  // numbers of that length.
  if (!FrameNumber(text)) {
    return std::string(kProgram) + ": " + option + " " + text + ": must be a whole number\n";
  }
  return RangeError(option, text, least);
}

// A usage error as --json answers it: one JSON object on standard output.
std::string UsageJson(const std::string& message) {
  std::string text = message;
  // Messages meant for a terminal end in line breaks, which have no place inside the JSON string.
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  // The ordered type keeps the keys in the order written here. The additional braces around the
  // error make it the single element of an array, so that "errors" is a list like the other two.
  const nlohmann::ordered_json answer{
      {"errors", {{{"file", ""}, {"title", "usage"}, {"message", text}}}},
      {"notes", nlohmann::ordered_json::array()},
      {"warnings", nlohmann::ordered_json::array()}};
  // The message can quote an argument that is not valid UTF-8. With the default handler dump()
  // would throw on it; this one puts a replacement character in its place.
  return answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

// Yields one byte per character, which is what lets the validators use the result's size as a
// character count. ASCII is copied, and any other character becomes the same placeholder, so
// different accented letters cannot be told apart afterwards.
std::string ComposerText(const std::string& utf8) {
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      text += utf8[at++];
      continue;
    }
    std::size_t length = SequenceLength(lead);
    for (std::size_t next = 1; next < length; ++next) {
      // A sequence cut off by the end of the text or broken by another byte is not skipped whole:
      // its lead alone becomes a placeholder and reading resumes right behind it. So 0xC3 followed
      // by "A" gives a placeholder and "A", while 0xC3 0xA9 gives one placeholder.
      if (at + next >= utf8.size() ||
          (static_cast<unsigned char>(utf8[at + next]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    text += kOtherCharacter;
    at += length;
  }
  return text;
}

std::string VersionText() {
  return std::string(kProgram) + " " + PADLOOM_VERSION;
}

// Expects the arguments without the program's name. The request is filled in at the very end;
// help, version and usage errors return earlier, with just a status and text.
ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  // The options hold references to these fields and write to them during the parse, so the values
  // have to live as long as the app.
  Values values;
  CLI::App app{
      "Reads and edits SNES9x movie files (.smv) by Padloom's own rules: the commands of the "
      "window, with the questions answered by the options.",
      kProgram};
  app.set_version_flag("--version", VersionText(), "Prints the version and exits");
  // The options are spelt as on Linux everywhere; on Windows CLI11 would otherwise take a word
  // that begins with a slash, such as a path given from the root of the drive, for an option.
  app.allow_windows_style_options(false);
  // Exactly one subcommand: none, or a second one, is a usage error. The chain that builds the
  // request relies on it.
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 done, 1 refused or failed (the message names the file and says why), 2 a "
      "wrong command line (a frame option out of its range included).\n"
      "diff, as cmp: 0 the input is the same, 1 it differs, 2 a movie that cannot be opened or "
      "read, or a wrong command line.\n"
      "Run `padloom-cli COMMAND --help` for the options of a command.");

  CLI::App* info = app.add_subcommand(
      "info",
      "Shows the movie's version, frame count, controllers, Left+Right/Up+Down option and "
      "controller data offset, for versions 4 and 5 its ports and sample count, then its author, "
      "time of recording, rerecord count, start, region, sync flags, savestate offset and the "
      "ROM's CRC32 and name");
  AddMovie(*info, values);
  // One flag field serves the subcommands that take --json, just as with the movie path.
  const auto add_json = [&values](CLI::App& command) {
    command.add_flag("--json", values.json,
                     "Prints the result, or what went wrong, as one JSON object on standard "
                     "output (the exit status is the same)");
  };
  add_json(*info);

  CLI::App* dump = app.add_subcommand(
      "dump",
      "Prints one line per frame: the frame number, then each controller's buttons by the grid's "
      "letters (< ^ > v A B Y X L R S s; unused bits in brackets), or \"reset\"");
  AddMovie(*dump, values);
  add_json(*dump);
  // The option is kept because its value alone cannot tell "--from 0" from no --from at all; the
  // count tells them apart when the request is built.
  CLI::Option* from = dump->add_option("--from", values.from, "The first frame (default 0)")
                          ->check(CLI::NonNegativeNumber)
                          ->type_name("FRAME");
  CLI::Option* to =
      dump->add_option("--to", values.to, "The last frame (default the movie's frame count)")
          ->check(CLI::NonNegativeNumber)
          ->type_name("FRAME");

  CLI::App* insert = app.add_subcommand(
      "insert",
      "Writes a picture into every frame of a range, as Insert does: each checked player's row "
      "becomes that controller's word in every frame from the start to the ending frame");
  AddMovie(*insert, values);
  add_json(*insert);
  CLI::App* source = insert->add_option_group("picture", "Where the picture comes from");
  CLI::Option* pattern =
      source
          ->add_option("--pattern", values.pattern,
                       "A pattern file (.pat); its players are checked, as Load Pattern does")
          ->type_name("FILE");
  source
      ->add_option("--text", values.text,
                   "Up to four characters drawn from the glyph files, as Text does")
      ->check(kComposable);
  CLI::Option* scroll =
      source
          ->add_option("--scroll-text", values.scroll_text,
                       "A message of up to 255 characters from the glyph files that scrolls "
                       "through the grid's columns from right to left, one column every --step "
                       "frames, and starts again after it has left")
          ->check(kScrollable)
          ->type_name("TEXT");
  // Exactly one source: two pictures at once, or none, are refused during the parse.
  source->require_option(1);
  // Without --scroll-text the option is refused rather than ignored, and the step keeps its
  // initial 1.
  insert
      ->add_option("--step", values.step,
                   "The frames each column step of --scroll-text lasts (default 1)")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{999'999'999}))
      ->type_name("FRAMES")
      ->needs(scroll);
  // A folder that does not exist is refused during the parse, before anything is drawn. Combined
  // with --pattern, which does not use glyph files, the option is a usage error.
  insert
      ->add_option("--glyphs", values.glyphs,
                   "The folder of the glyph files for --text and --scroll-text (default: the "
                   "current folder); for --text a missing glyph file is created empty there and "
                   "draws nothing")
      ->check(CLI::ExistingDirectory)
      ->excludes(pattern);
  insert
      ->add_option("--mode", values.mode,
                   "replace: the picture's row becomes the word (default); add: its buttons are "
                   "pressed and every other button kept; remove: its buttons are released and "
                   "every other button kept")
      ->check(CLI::IsMember({"replace", "add", "remove"}))
      ->type_name("MODE");
  insert
      ->add_option("--autofire", values.autofire,
                   "Pressed for P frames, then released for R frames, from the starting frame on; "
                   "on released frames replace writes no button, add and remove change nothing")
      ->check(kAutofire);
  insert->add_option("--start", values.start, "The starting frame")->required()->type_name("FRAME");
  CLI::App* length = insert->add_option_group("length", "How long the range is");
  length->add_option("--duration", values.duration, "The number of frames to write")
      ->type_name("FRAMES");
  CLI::Option* end =
      length->add_option("--end", values.end, "The last frame to write")->type_name("FRAME");
  // The range's length is told in exactly one way, so --duration and --end can never contradict
  // each other.
  length->require_option(1);
  // Kept for its count: without --players the choice depends on the picture and the movie, which
  // are not known yet.
  CLI::Option* insert_players = AddPlayers(
      *insert, values,
      "The players to write (default: those of the picture that the movie holds); a listed "
      "player the picture does not draw gets no button pressed");
  insert->add_flag(
      "--overwrite-resets", values.overwrite_resets,
      "Answers Yes when the range holds console resets (otherwise nothing is written)");

  CLI::App* option = app.add_subcommand(
      "option", "Sets (on) or clears (off) the movie's Left+Right/Up+Down option, nothing else");
  AddMovie(*option, values);
  add_json(*option);
  option->add_option("STATE", values.state, "on or off")
      ->required()
      ->check(CLI::IsMember({"on", "off"}));

  CLI::App* convert = app.add_subcommand(
      "convert",
      "Copies the movie into a new file that holds the controllers of --players, as Movie > "
      "Controllers does: kept players keep their input, added ones get none");
  AddMovie(*convert, values);
  add_json(*convert);
  AddPlayers(*convert, values, "The players of the copy")->required();
  convert
      ->add_option("--output", values.output,
                   "The path of the copy (default: the movie's name with the player list, "
                   "such as run(1, 2).smv, beside it)")
      ->type_name("PATH");

  CLI::App* diff = app.add_subcommand(
      "diff",
      "Compares the input of two movies frame by frame, each read by its own layout, and their "
      "headers: prints the first frame whose input differs, how many differ, each stretch of "
      "differing frames with the players that differ in it, and the header fields that differ");
  AddMovie(*diff, values);
  diff->add_option("OTHER", values.other, "The movie compared with it (.smv)")
      ->required()
      ->type_name("FILE");
  add_json(*diff);
  diff->footer(
      "A frame differs when some player's word differs (a player one movie lacks has no buttons "
      "there), when it is a console reset in one movie only, or when one movie holds it and the "
      "other does not. At most the first 10000 stretches are listed; all are counted.\n"
      "Exit status, as cmp: 0 the input is the same (header fields that differ are still "
      "printed), 1 the input differs, 2 a movie that cannot be opened or read, or a wrong "
      "command line. Opening writes nothing.");
  CLI::App* set = app.add_subcommand(
      "set",
      "Writes the movie's author line or rerecord count, or both, as Movie > Properties does: "
      "the line in place when it fits the room the movie has for it, else the movie is written "
      "anew with room for it");
  AddMovie(*set, values);
  CLI::App* fields = set->add_option_group("fields", "What to write");
  CLI::Option* author =
      fields
          ->add_option("--author", values.author,
                       "The author's line: up to 1000 characters on one line (trailing blanks "
                       "are padding)")
          ->type_name("TEXT");
  CLI::Option* rerecords =
      fields->add_option("--rerecords", values.rerecords, "The rerecord count, 0 to 4294967295")
          ->type_name("N");
  // Without a number this asks for at least one option, not exactly one as in the groups of
  // insert, so that --author and --rerecords can be given together.
  fields->require_option();
  add_json(*set);

  CLI::App* splice = app.add_subcommand(
      "splice",
      "Writes frames A to B of another movie over the movie's frames from F on (or, with "
      "--insert, inserts them before F), for the players both movies hold: the other players "
      "keep their words, the other movie's console resets go in whole, and a reset written over "
      "goes whole");
  AddMovie(*splice, values);
  // The same spelling fills three different fields: a path here, a number for dump and a text for
  // delete-frames.
  splice->add_option("--from", values.other, "The other movie, read only (.smv)")
      ->required()
      ->type_name("OTHER");
  splice->add_option("--frames", values.frames, "The frames of the other movie, first to last")
      ->required()
      ->type_name("A-B");
  splice->add_option("--at", values.at, "The first frame of the movie they are written to")
      ->required()
      ->type_name("F");
  splice->add_flag("--insert", values.insert,
                   "Inserts the frames before frame F instead (F one past the last frame "
                   "appends): the movie is written anew, longer, and its players the other "
                   "movie lacks get no buttons in them");
  add_json(*splice);
  splice->footer(
      "Frames past the end of either movie are refused, with the message naming its last frame; "
      "nothing is written then. One step, as the window's Movie > Splice... writes it.");

  CLI::App* delete_frames = app.add_subcommand(
      "delete-frames",
      "Deletes the frames from --from to --to: the later frames move down and the frame count "
      "(and the sample count of versions 4 and 5) goes down by as many; the movie is written "
      "anew beside its name, every other byte as it was");
  AddMovie(*delete_frames, values);
  add_json(*delete_frames);
  delete_frames->add_option("--from", values.first, "The first frame to delete")
      ->required()
      ->type_name("FRAME");
  delete_frames->add_option("--to", values.last, "The last frame to delete")
      ->required()
      ->type_name("FRAME");
  CLI::App* insert_frames = app.add_subcommand(
      "insert-frames",
      "Inserts --count frames with no button pressed before frame --at (the frame after the "
      "last appends them): the later frames move up and the frame count (and the sample count "
      "of versions 4 and 5) goes up by as many; the movie is written anew beside its name, "
      "every other byte as it was");
  AddMovie(*insert_frames, values);
  add_json(*insert_frames);
  insert_frames->add_option("--at", values.at, "The frame the new frames go before")
      ->required()
      ->type_name("FRAME");
  insert_frames->add_option("--count", values.count, "How many frames to insert")
      ->required()
      ->type_name("FRAMES");

  ParsedArguments parsed;
  // Looked up among the raw words, because a parse that fails may stop before CLI11 has set the
  // flag, and its error still has to come out as JSON.
  const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
  // Fills the result and returns a copy of it, so that a check can leave the function with one
  // statement. Plain text goes to the error output, JSON to standard output.
  const auto usage = [&parsed, json](const std::string& message) {
    parsed.exit_status = kExitUsage;
    if (json) {
      parsed.out = UsageJson(message);
    } else {
      parsed.err = message;
    }
    return parsed;
  };
  std::ostringstream out;
  std::ostringstream err;
  try {
    // CLI11 takes a vector of arguments last word first, as it works from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // Help and version also arrive as exceptions, with the success code and their text in `out`.
    // CLI11's other codes are not passed on; they all become the one usage status.
    const int status = app.exit(error, out, err);
    if (status != static_cast<int>(CLI::ExitCodes::Success)) {
      return usage(err.str());
    }
    parsed.exit_status = kExitOk;
    parsed.out = out.str();
    parsed.err = err.str();
    // This handler has to stay ahead of the general one below: ParseError is itself a
    // std::exception, and help would otherwise be reported as an error.
    return parsed;
  } catch (const std::exception& error) {
    return usage(std::string(kProgram) + ": " + error.what() + "\n");
  }
  if (splice->parsed()) {
    if (!FramesOf(values.frames)) {
      return usage(std::string(kProgram) + ": --frames " + values.frames +
                   ": must be A-B, the first frame and the last, A at most B\n");
    }
    // The range is tested before the form, so that "-1" is told it must be 0 or more and "x" that
    // it must be a frame number. A text of 19 digits fails the second test, unlike in
    // insert-frames, which takes it as the largest value.
    if (const std::string message = RangeError("--at", values.at, 0); !message.empty()) {
      return usage(message);
    }
    if (!WholeNumber(values.at)) {
      return usage(std::string(kProgram) + ": --at " + values.at + ": must be a frame number\n");
    }
  }
  if (insert->parsed()) {
    // A frame number outside its range is a wrong command line, named by its option.
    for (const std::string& message :
         {RangeError("--start", values.start, 0), RangeError("--duration", values.duration, 1),
          RangeError("--end", values.end, 0)}) {
      // The three messages are made beforehand and the first that is not empty wins. Of --duration
      // and --end the one not given has an empty text and so raises no message.
      if (!message.empty()) {
        return usage(message);
      }
    }
  }

  if (delete_frames->parsed()) {
    // The order matters: --to is measured against the number in --from, which may be dereferenced
    // only after its own check. "--from 20 --to 10" is answered with "must be 20 or more", while
    // equal numbers delete one frame.
    std::string message = FrameError("--from", values.first, 0);
    if (message.empty()) {
      message = FrameError("--to", values.last, *FrameNumber(values.first));
    }
    if (!message.empty()) {
      return usage(message);
    }
  }
  if (insert_frames->parsed()) {
    // Neither limit depends on the other option, so both checks can run at once. A count of 0 is
    // refused, but frame 0 is a valid place to insert before.
    for (const std::string& message :
         {FrameError("--at", values.at, 0), FrameError("--count", values.count, 1)}) {
      if (!message.empty()) {
        return usage(message);
      }
    }
  }

  Request request;
  request.movie = values.movie;
  request.json = values.json;
  // The chain ends in a plain else that stands for convert. A new subcommand needs a branch of its
  // own before it, or its command line would be turned into a convert request.
  if (info->parsed()) {
    request.command = Command::kInfo;
  } else if (dump->parsed()) {
    request.command = Command::kDump;
    // Copied only when given, which leaves the defaults named in the help to whoever runs the
    // command.
    if (from->count() > 0) {
      request.from = values.from;
    }
    if (to->count() > 0) {
      request.to = values.to;
    }
  } else if (insert->parsed()) {
    request.command = Command::kInsert;
    request.pattern = values.pattern;
    // The validators measured the converted text but kept the original, so the conversion is
    // repeated here. An option that was not given stays an empty text.
    request.text = ComposerText(values.text);
    request.scroll_text = ComposerText(values.scroll_text);
    request.step = values.step;
    request.glyphs = values.glyphs;
    // The parse has already limited the mode to three words, so whatever is neither "add" nor
    // "remove" is "replace".
    request.mode = values.mode == "add"      ? InsertMode::kAdd
                   : values.mode == "remove" ? InsertMode::kRemove
                                             : InsertMode::kReplace;
    if (!values.autofire.empty()) {
      // Has passed the same function as a validator, so it yields a value here.
      request.autofire = AutofireOf(values.autofire);
    }
    request.start = values.start;
    request.duration = values.duration;
    // The end is set only when given, whereas the duration is copied in any case and is empty when
    // --end was used.
    if (end->count() > 0) {
      request.end = values.end;
    }
    if (insert_players->count() > 0) {
      request.players = PlayersOf(values.players);
    }
    request.overwrite_resets = values.overwrite_resets;
  } else if (diff->parsed()) {
    request.command = Command::kDiff;
    request.other = values.other;
    request.json = values.json;
  } else if (option->parsed()) {
    request.command = Command::kOption;
    // Only "on" and "off" get past the parse, so anything but "on" means off.
    request.option_on = values.state == "on";
  } else if (delete_frames->parsed()) {
    request.command = Command::kDeleteFrames;
    // Both numbers were checked above. One of 19 or more digits arrives as the largest 64-bit
    // value, so arithmetic on it, such as adding 1, could overflow.
    request.from = FrameNumber(values.first);
    request.to = FrameNumber(values.last);
  } else if (insert_frames->parsed()) {
    request.command = Command::kInsertFrames;
    request.at = *FrameNumber(values.at);
    request.count = *FrameNumber(values.count);
  } else if (set->parsed()) {
    request.command = Command::kSet;
    request.json = values.json;
    // The count, not the text, decides: an empty author line is a value to write, whereas a
    // missing option leaves the author alone.
    if (author->count() > 0) {
      request.author = values.author;
    }
    if (rerecords->count() > 0) {
      request.rerecords = values.rerecords;
    }
  } else if (splice->parsed()) {
    request.command = Command::kSplice;
    request.other = values.other;
    // These dereferences rest on the splice checks after the parse; loosening those would make
    // them read an empty optional.
    request.frames = *FramesOf(values.frames);
    request.at = *WholeNumber(values.at);
    request.insert = values.insert;
  } else {
    request.command = Command::kConvert;
    // --players is required for convert, so no count is asked for as with insert. An empty output
    // stands for the default name.
    request.players = PlayersOf(values.players);
    request.output = values.output;
  }
  parsed.request = request;
  return parsed;
}

}  // namespace padloom::cli
