#include <gtest/gtest.h>

#include "chooser/PatternMatch.h"

namespace padloom::chooser {
namespace {

struct MatchRow {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(PatternMatchTest, MatchesWildcardsWithoutRegardToCase) {
  const MatchRow rows[] = {
      {"*.smv", "run.smv", true},
      {"*.smv", "RUN.SMV", true},  // the list must show files written in upper case too
      {"*.SMV", "run.Smv", true},
      {"*.smv", ".smv", true},
      {"*.smv", "run.smv.bak", false},
      {"*.smv", "run.sm", false},
      {"*.smv", "smv", false},
      {"*.pat", "a.pat.pat", true},  // the star must give back what the tail needs
      {"?.pat", "a.pat", true},
      {"?.pat", "ab.pat", false},
      {"?.pat", ".pat", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc1", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"", "", true},
      {"", "x", false},
      {"*.smv;*.pat", "glyph.PAT", true},
      {"*.smv;*.pat", "glyph.txt", false},
  };
  for (const MatchRow& row : rows) {
    EXPECT_EQ(MatchesPattern(row.pattern, row.name), row.matches)
        << "pattern \"" << row.pattern << "\" against \"" << row.name << '"';
  }
}

}  // namespace
}  // namespace padloom::chooser
