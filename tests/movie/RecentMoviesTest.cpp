/*
 * Adds, repeats and removes paths in a list of recent movies and compares the whole order after
 * it, newest first and eight at most. Add and Remove answer whether they changed the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movie/RecentMovies.h"

namespace padloom {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentMovies, TheNewestComesFirstOnceAndTheListKeepsEight) {
  RecentMovies recent;
  EXPECT_TRUE(recent.Add("/m/a.smv"));
  EXPECT_TRUE(recent.Add("/m/b.smv"));
  EXPECT_FALSE(recent.Add("/m/b.smv")) << "already first: nothing changes";
  EXPECT_TRUE(recent.Add("/m/a.smv"));
  EXPECT_EQ(recent.paths(), (Paths{"/m/a.smv", "/m/b.smv"})) << "moved up, not repeated";
  // c to j are eight names, just enough to push out both a and b.
  for (char name = 'c'; name <= 'j'; ++name) {
    recent.Add(std::string("/m/") + name + ".smv");
  }
  EXPECT_EQ(recent.paths(), (Paths{"/m/j.smv", "/m/i.smv", "/m/h.smv", "/m/g.smv", "/m/f.smv",
                                   "/m/e.smv", "/m/d.smv", "/m/c.smv"}))
      << "the two oldest fell off the end";
  EXPECT_FALSE(recent.Add("")) << "no empty path";
  EXPECT_TRUE(recent.Remove("/m/e.smv"));
  EXPECT_FALSE(recent.Remove("/m/e.smv"));
  EXPECT_EQ(recent.paths().size(), 7u);
}

TEST(RecentMovies, AKeptListIsCleanedWhenRead) {
  // Dropping the empty path and the second "a" leaves ten, a to j; the first eight stay, so i and
  // j go.
  const RecentMovies recent(Paths{"a", "", "b", "a", "c", "d", "e", "f", "g", "h", "i", "j"});
  EXPECT_EQ(recent.paths(), (Paths{"a", "b", "c", "d", "e", "f", "g", "h"}))
      << "empty and repeated paths dropped, eight kept";
}

}  // namespace
}  // namespace padloom
