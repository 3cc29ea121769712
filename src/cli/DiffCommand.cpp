/*
 * Compares two movies and prints how their input and headers differ, as text or as one JSON
 * object. RunDiff opens both, has CompareMovies do the comparing, and turns a failed open or read
 * into a message and kExitTrouble before any output. DiffText and DiffJson then render the same
 * MovieComparison. The exit status follows the input alone: movies that differ only in their
 * headers still give kExitOk.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/MovieInfo.h"
#include "io/ChannelNumbers.h"
#include "view/CompareCommand.h"
#include "view/CompareTexts.h"
#include "view/MovieCompare.h"

namespace padloom::cli {
namespace {

namespace texts = compare_texts;
using Json = nlohmann::ordered_json;

// The first difference is dereferenced without a test, so it must hold a value whenever same() is
// false.
std::string DiffText(const MovieComparison& comparison) {
  const InputComparison& input = comparison.input;
  std::string text;
  if (input.same()) {
    text += "input: same (" + std::to_string(input.frames) + " frames)\n";
  } else {
    text += "input: differs\n";
    text += "first difference: frame " + std::to_string(*input.first_difference) + "\n";
    text += "differing frames: " + std::to_string(input.differing_frames) + " of " +
            std::to_string(input.frames) + "\n";
    text += "stretches: " + std::to_string(input.stretch_count) + "\n";
    for (const DifferingStretch& stretch : input.stretches) {
      text += texts::StretchText(stretch) + "\n";
    }
    // The stretches are counted in full even when the list is cut: with 1200 counted and 1000
    // listed, this line speaks of 200 more.
    if (input.truncated()) {
      text +=
          "not listed: " +
          std::to_string(input.stretch_count - static_cast<std::int64_t>(input.stretches.size())) +
          " more stretches (the list keeps the first " + std::to_string(input.stretches.size()) +
          ")\n";
    }
  }
  // The loop below prints nothing for an empty list, so equal headers need this line of their own.
  if (comparison.header.empty()) {
    text += "header: same\n";
  }
  for (const HeaderDifference& difference : comparison.header) {
    text += "header: " + texts::HeaderText(difference) + "\n";
  }
  return text;
}

// A fact that one movie lacks becomes null. The cli:: is needed: an unqualified call would find
// this function again, with the HeaderFact converting to an optional, and recurse without end.
Json FactJson(const std::optional<HeaderFact>& fact) {
  return fact ? Json(cli::FactJson(*fact)) : Json(nullptr);
}

std::string DiffJson(const Request& request, const MovieComparison& comparison) {
  const InputComparison& input = comparison.input;
  Json diff;
  diff["first"] = request.movie;
  diff["second"] = request.other;
  diff["input_same"] = input.same();
  diff["frames"] = input.frames;
  diff["first_difference"] = input.first_difference ? Json(*input.first_difference) : Json(nullptr);
  diff["differing_frames"] = input.differing_frames;
  diff["stretch_count"] = input.stretch_count;
  diff["stretches_truncated"] = input.truncated();
  Json stretches = Json::array();
  for (const DifferingStretch& stretch : input.stretches) {
    Json players = Json::array();
    // Players are numbered from 1 but their flags are indexed from 0, so a flag set at index 1
    // lists player 2.
    for (int player = 1; player <= kPlayers; ++player) {
      if (stretch.players[static_cast<std::size_t>(player - 1)]) {
        players.push_back(player);
      }
    }
    stretches.push_back({{"first", stretch.frames.first},
                         {"last", stretch.frames.last},
                         {"players", players},
                         {"resets", stretch.resets},
                         {"only_first", stretch.only_first},
                         {"only_second", stretch.only_second}});
  }
  diff["stretches"] = stretches;
  Json header = Json::array();
  for (const HeaderDifference& difference : comparison.header) {
    header.push_back({{"key", difference.key},
                      {"label", difference.label},
                      {"first", FactJson(difference.first)},
                      {"second", FactJson(difference.second)}});
  }
  diff["header"] = header;
  // A path that is not UTF-8 is shown with replacement characters rather than refused.
  return diff.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

int RunDiff(CliContext& context, const Request& request) {
  // Both movies are opened by the compare's own road, for reading only and without the option
  // offer, so that every message names the movie it is about.
  Movie& first = context.editor.movie;
  // Both movies are open at the same time on one set of channels, so the second needs a channel
  // number of its own.
  Movie second(context.editor.channels, io::kCompareChannel);
  for (const auto& [movie, path] :
       {std::pair<Movie*, const std::string*>{&first, &request.movie}, {&second, &request.other}}) {
    if (const auto problem = OpenToCompare(*movie, *path)) {
      // The file must be set before Tell, so that the message is tied to the movie that failed.
      context.prompts.SetFile(problem->path);
      context.prompts.Tell(problem->title, problem->about);
      return kExitTrouble;
    }
  }
  const MovieComparison comparison = CompareMovies(first, second);
  // Reading can fail after both opens succeeded. This test must come before the output, or an
  // incomplete comparison would be printed as a result.
  if (const auto problem = ReadProblem(comparison, request.movie, request.other)) {
    context.prompts.SetFile(problem->path);
    context.prompts.Tell(problem->title, problem->about);
    return kExitTrouble;
  }
  context.out << (request.json ? DiffJson(request, comparison) : DiffText(comparison));
  return comparison.input.same() ? kExitOk : kExitDiffers;
}

}  // namespace padloom::cli
