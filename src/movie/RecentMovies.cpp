/*
 * Keeps the list ordered, bounded and free of repeats by plain linear searches, cheap for eight
 * paths.
 */
#include "movie/RecentMovies.h"

#include <algorithm>

namespace padloom {

RecentMovies::RecentMovies(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (!path.empty() && m_paths.size() < kMax &&
        std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
      m_paths.push_back(path);
    }
  }
}

// With A, B, C listed, adding C gives C, A, B; adding A changes nothing.
bool RecentMovies::Add(const std::string& path) {
  if (path.empty() || (!m_paths.empty() && m_paths.front() == path)) {
    return false;
  }
  Remove(path);
  m_paths.insert(m_paths.begin(), path);
  // Only a path new to a full list gets here, so one path drops.
  if (m_paths.size() > kMax) {
    m_paths.resize(kMax);
  }
  return true;
}

bool RecentMovies::Remove(const std::string& path) {
  const auto found = std::find(m_paths.begin(), m_paths.end(), path);
  if (found == m_paths.end()) {
    return false;
  }
  m_paths.erase(found);
  return true;
}

}  // namespace padloom
