/*
 * Changes the author's line, the rerecord count or both in a movie's header, then reports the new
 * values beside the old. RunSet checks the entries, reads the old properties, applies the entries
 * and closes the movie, and prints only when all of that succeeded. The old values have to be read
 * before ApplyHeaderEntries, which overwrites them. What it returns decides which parts the report
 * has.
 */
#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/HeaderCommands.h"
#include "movie/HeaderFacts.h"
#include "movie/MovieProperties.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {
namespace {

// `text` as one line of output, as info shows the author's line.
std::string LineOf(const std::string& text) {
  // Wrapping the text in a kText fact lets FactText replace control characters, so a line break in
  // the author's line cannot split the output.
  HeaderFact fact;
  fact.kind = HeaderFact::Kind::kText;
  fact.text = text;
  return FactText(fact);
}

// "(unchanged)" or "(was OLD)", after a value.
std::string Was(const HeaderEditResult& result, const std::string& old_value) {
  return result.kind == HeaderEditResult::Kind::kUnchanged ? " (unchanged)"
                                                           : " (was " + old_value + ")";
}

}  // namespace

int RunSet(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  Movie& movie = context.editor.movie;
  HeaderEntries entries;
  // Entries that cannot be used end the command here, before anything is written.
  if (!ReadHeaderEntries(context.prompts, request.author, request.rerecords, &entries)) {
    return kExitFailed;
  }
  // The values before, for the report.
  const PropertiesReading before =
      ReadMovieProperties(movie.channels(), movie.channel(), movie.header());
  if (!before.ok()) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(before.error));
    return kExitFailed;
  }
  const HeaderApplied applied =
      ApplyHeaderEntries(context.editor.commands, context.prompts, entries);
  if (!applied.ok) {
    return kExitFailed;
  }
  // The report below needs only values already held in memory, so the movie can be closed first
  // and a late write error still prevents a success message.
  if (const int error = context.editor.commands.Close(); error != 0) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::WriteErrorText(error));
    return kExitFailed;
  }
  if (request.json) {
    nlohmann::ordered_json answer{{"movie", request.movie}};
    if (applied.author) {
      std::string line = *request.author;
      // "AB  " has its last non-blank at 1, so erasing from 2 leaves "AB". For a line of blanks
      // only, npos + 1 wraps to 0 and the line becomes empty.
      line.erase(line.find_last_not_of(' ') + 1);
      answer["author"] = line;
      // A movie without an author's line reports an empty string here, not null.
      answer["author_was"] = before.properties.author.value_or("");
      answer["written_anew"] = applied.author->rewritten;
    }
    if (applied.rerecords) {
      answer["rerecord_count"] = *entries.rerecords;
      answer["rerecord_count_was"] = before.properties.rerecord_count;
    }
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return context.Status();
  }
  if (applied.author) {
    const MovieProperties& old = before.properties;
    // As it reads back: its trailing blanks are padding.
    std::string line = *request.author;
    line.erase(line.find_last_not_of(' ') + 1);
    // Old and new text both pass through LineOf here; the JSON answer takes them as they are,
    // since dump escapes control characters itself.
    context.out << "author: " << LineOf(line)
                << Was(*applied.author, LineOf(old.author.value_or(""))) << "\n";
    if (applied.author->rewritten) {
      context.out << "the movie was written anew with " << applied.author->grown
                  << " more bytes of room for the author's line\n";
    }
  }
  if (applied.rerecords) {
    context.out << "rerecord count: " << *entries.rerecords
                << Was(*applied.rerecords, std::to_string(before.properties.rerecord_count))
                << "\n";
  }
  return context.Status();
}

}  // namespace padloom::cli
