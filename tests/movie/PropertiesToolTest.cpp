// The rules of the Movie > Properties dialog without its widgets: which fields it shows and may
// edit, when Apply has something to write, and what Apply leaves shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "HistoryFixture.h"
#include "movie/HeaderEditTexts.h"
#include "movie/MovieTexts.h"
#include "movie/PropertiesTool.h"

namespace padloom::testing {
namespace {

using PropertiesToolTest = HistoryFixture;

// The row of `key`, or none.
const PropertiesTool::Row* RowOf(const PropertiesTool& tool, const std::string& key) {
  for (const PropertiesTool::Row& row : tool.rows()) {
    if (row.key == key) {
      return &row;
    }
  }
  // The callers below use the result at once without testing it, so they may ask only for keys
  // that the tool shows.
  return nullptr;
}

TEST_F(PropertiesToolTest, ShowsEveryFieldWithItsMeaningAndEditsTwo) {
  OpenBuilt(SmvBuilder().Version(5).SampleCount(20).Ports(1, 1).RerecordCount(77));
  PropertiesTool tool(commands, prompts);
  ASSERT_TRUE(tool.Load());
  std::set<std::string> keys;
  for (const PropertiesTool::Row& row : tool.rows()) {
    keys.insert(row.key);
    EXPECT_FALSE(row.caption.empty()) << row.key;
    EXPECT_FALSE(row.meaning.empty()) << row.key << " says what it means";
    // Compares two truths, so it fails both when another row becomes editable and when one of
    // these two stops being so.
    EXPECT_EQ(row.edit != PropertiesTool::Edit::kNone,
              row.key == "author" || row.key == "rerecord_count")
        << row.key;
  }
  for (const char* key :
       {"version", "frame_count", "controllers", "allow_udlr", "controller_data_offset", "ports",
        "sample_count", "author", "author_space", "recorded", "rerecord_count", "start", "region",
        "sync_flags", "savestate_offset", "signature", "reserved_flags", "port_ids"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
  EXPECT_EQ(RowOf(tool, "recorded")->meaning, "when the movie was started (its identifier)");
  EXPECT_EQ(RowOf(tool, "port_ids")->value, "port 1: 0 none none none, port 2: 1 none none none");

  // The builder's default fill reads as eight x's, so the author has a text here although the test
  // set none.
  EXPECT_EQ(tool.author(), "xxxxxxxx");
  EXPECT_EQ(tool.rerecords(), "77");
  EXPECT_FALSE(tool.CanApply()) << "as the file holds them";
  // CanApply compares the typed texts with the loaded ones and does not remember that something
  // was typed: putting "77" and the old author back turns it off again.
  tool.SetRerecords("078");
  EXPECT_TRUE(tool.CanApply()) << "a text that differs, whatever its value";
  tool.SetRerecords("77");
  tool.SetAuthor("xxxxxxxx");
  EXPECT_FALSE(tool.CanApply());
  tool.SetAuthor("gocha");
  EXPECT_TRUE(tool.CanApply());
  // The rerecord count is back at "77" by now, so Apply writes the author alone and leaves a
  // single step to undo.
  EXPECT_TRUE(tool.ClickApply());
  EXPECT_EQ(tool.author(), "gocha") << "the file's line, read again";
  EXPECT_FALSE(tool.CanApply());
  EXPECT_EQ(history->UndoText(), "Undo Edit Author") << "only the field that differed";
}

TEST_F(PropertiesToolTest, AnAuthorsLineWithNoPlaceIsShownButNotEditable) {
  // A savestate offset of 20 lies inside the header, which leaves the author's line no room.
  OpenBuilt(SmvBuilder().Fill(SmvFill::kNoise).SavestateOffset(20).DataOffset(64));
  PropertiesTool tool(commands, prompts);
  ASSERT_TRUE(tool.Load());
  EXPECT_FALSE(tool.AuthorEditable());
  EXPECT_EQ(RowOf(tool, "author")->value, "(unreadable)");
  EXPECT_EQ(RowOf(tool, "author")->edit, PropertiesTool::Edit::kNone);
  // The tool takes the text without complaint; it is CanApply that keeps it from being written.
  tool.SetAuthor("me");
  EXPECT_FALSE(tool.CanApply()) << "nothing is written there";
}

TEST_F(PropertiesToolTest, ARefusedEntryStaysTypedAndAGoneMovieShowsNothing) {
  OpenBuilt(SmvBuilder());
  PropertiesTool tool(commands, prompts);
  ASSERT_TRUE(tool.Load());
  tool.SetAuthor("fine");
  tool.SetRerecords("x");
  prompts.ExpectTell(movie_texts::kInvalidEntryTitle, header_texts::kRerecordText);
  // The author alone would be fine, but one bad entry stops both: the entries are checked before
  // the first write, so no half of the edit reaches the file.
  EXPECT_FALSE(tool.ClickApply());
  EXPECT_EQ(tool.author(), "fine") << "both as typed";
  EXPECT_EQ(tool.rerecords(), "x");
  EXPECT_TRUE(FileAsExpected()) << "nothing was written";

  // Another program deletes the movie before Apply: told, closed, and nothing to show.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // A valid count replaces the "x", so that this Apply is refused for the missing movie and not
  // for the entry.
  tool.SetRerecords("5");
  prompts.ExpectTell(movie_texts::kChangedTitle, movie_texts::ReplacedText(path));
  EXPECT_FALSE(tool.ClickApply());
  EXPECT_FALSE(tool.loaded());
  EXPECT_TRUE(tool.rows().empty());
  EXPECT_FALSE(movie.open());
}

}  // namespace
}  // namespace padloom::testing
