/*
 * Turns the open movie's header into dialog rows and writes back the two texts that can be edited.
 * Load keeps each of these twice, as the file holds it and as typed, and CanApply and ClickApply
 * compare the two. ClickApply reads both entries before it writes, then loads again, so the rows
 * show what the file now holds.
 */
#include "movie/PropertiesTool.h"

#include "movie/HeaderCommands.h"
#include "movie/HeaderFacts.h"
#include "movie/MovieTexts.h"

namespace padloom {

PropertiesTool::PropertiesTool(MovieCommands& commands, Prompts& prompts)
    : m_commands(commands), m_prompts(prompts) {}

bool PropertiesTool::Load() {
  // Cleared first, so a load that fails midway leaves no rows and CanApply false.
  m_loaded = false;
  m_rows.clear();
  int read_error = 0;
  if (!m_commands.Recheck(&read_error)) {
    // An error of 0 is no read failure, so nothing is told here.
    if (read_error != 0) {
      m_prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(read_error));
    }
    return false;
  }
  const Movie& movie = m_commands.movie();
  const PropertiesReading reading =
      ReadMovieProperties(movie.channels(), movie.channel(), movie.header());
  if (!reading.ok()) {
    m_prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(reading.error));
    return false;
  }
  const MovieProperties& properties = reading.properties;
  for (const HeaderFact& fact : AllFactsOf(properties)) {
    Row row;
    row.key = fact.key;
    row.caption = fact.caption;
    row.meaning = fact.meaning;
    row.value = FactText(fact);
    if (fact.key == "author" && properties.author) {
      row.edit = Edit::kAuthor;
    } else if (fact.key == "rerecord_count") {
      row.edit = Edit::kRerecords;
    }
    m_rows.push_back(std::move(row));
  }
  m_file_author = properties.author;
  // Compared as text: "007" typed over "7" counts as an edit.
  m_file_rerecords = std::to_string(properties.rerecord_count);
  m_author = m_file_author.value_or("");
  m_rerecords = m_file_rerecords;
  m_loaded = true;
  return true;
}

bool PropertiesTool::CanApply() const {
  return m_loaded &&
         ((m_file_author && m_author != *m_file_author) || m_rerecords != m_file_rerecords);
}

bool PropertiesTool::ClickApply() {
  if (!CanApply()) {
    return true;
  }
  const std::optional<std::string> author = m_file_author && m_author != *m_file_author
                                                ? std::optional<std::string>(m_author)
                                                : std::nullopt;
  const std::optional<std::string> rerecords =
      m_rerecords != m_file_rerecords ? std::optional<std::string>(m_rerecords) : std::nullopt;
  HeaderEntries entries;
  // A refusal returns before the write and the reload, either of which could lose the typed texts.
  if (!ReadHeaderEntries(m_prompts, author, rerecords, &entries)) {
    return false;
  }
  const HeaderApplied applied = ApplyHeaderEntries(m_commands, m_prompts, entries);
  // What reached the file shows, whatever failed after it.
  if (m_commands.movie().open()) {
    // Also after a partial failure; it replaces the typed texts with the file's.
    Load();
  } else {
    m_loaded = false;
    m_rows.clear();
  }
  return applied.ok;
}

}  // namespace padloom
