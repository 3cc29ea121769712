#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Prompts.h"
#include "movie/MovieCommands.h"
#include "movie/MovieProperties.h"

namespace padloom {

// The state and rules of the Movie > Properties dialog, without widgets: every field of the open
// movie with what it means, the two fields that can be edited (the author's line and the rerecord
// count) as texts, whether Apply has anything to write, and Apply itself.
class PropertiesTool {
 public:
  // Which field a row edits.
  enum class Edit { kNone, kAuthor, kRerecords };
  // One field as the dialog shows it.
  struct Row {
    std::string key;      // "recorded", as info --json names it
    std::string caption;  // "Recorded"
    std::string meaning;  // "when the movie was started (its identifier)"
    std::string value;    // the field as the file holds it, as one line of text
    Edit edit = Edit::kNone;
  };

  // The references must outlive the tool; nothing is read before Load.
  PropertiesTool(MovieCommands& commands, Prompts& prompts);

  // Reads every field of the open movie anew, after the movie's check, and sets the edited texts
  // to the file's values. False, with nothing shown, when no movie is open or it could not be
  // read (told).
  bool Load();
  // True while the rows show a movie's fields.
  bool loaded() const { return m_loaded; }
  const std::vector<Row>& rows() const { return m_rows; }

  // The texts of the two fields that can be edited. The author's line can be edited only when the
  // movie's offsets give it a place.
  const std::string& author() const { return m_author; }
  bool AuthorEditable() const { return m_file_author.has_value(); }
  const std::string& rerecords() const { return m_rerecords; }
  void SetAuthor(std::string text) { m_author = std::move(text); }
  void SetRerecords(std::string text) { m_rerecords = std::move(text); }

  // True when a text differs from the field the file holds: Apply has something to write.
  bool CanApply() const;
  // The Click of Apply: writes the texts that differ from the file (the author's line first), by
  // the rules of ReadHeaderEntries and ApplyHeaderEntries, which tell every refusal. A text that
  // cannot be written leaves both texts as typed and writes nothing; otherwise the fields are read
  // from the file again afterwards. True when everything typed is in the file.
  bool ClickApply();

 private:
  MovieCommands& m_commands;
  Prompts& m_prompts;
  bool m_loaded = false;
  std::vector<Row> m_rows;
  std::optional<std::string> m_file_author;  // the file's line, when it has a place
  std::string m_file_rerecords;
  std::string m_author;
  std::string m_rerecords;
};

}  // namespace padloom
