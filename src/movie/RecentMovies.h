#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace padloom {

// The movies opened last, newest first: at most kMax paths, each once, none empty.
class RecentMovies {
 public:
  static constexpr std::size_t kMax = 8;

  // The list kept from before (newest first); empty paths, repeats and those past kMax are dropped.
  explicit RecentMovies(const std::vector<std::string>& paths = {});

  // Puts `path` first, removing it from further down and the oldest past kMax; true when the
  // list changed.
  bool Add(const std::string& path);
  // Takes `path` out (a movie that no longer opens); true when it was there.
  bool Remove(const std::string& path);

  const std::vector<std::string>& paths() const { return m_paths; }

 private:
  std::vector<std::string> m_paths;
};

}  // namespace padloom
