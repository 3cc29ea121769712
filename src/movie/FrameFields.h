#pragma once

#include <string>

namespace padloom {

// True when `text` is the canonical decimal text of a whole number above 0 ("1", "25", not "007").
bool IsPositiveInteger(const std::string& text);
// True when `text` is a usable frame number: "0" or a positive integer.
bool IsFrameNumber(const std::string& text);

// The Starting Frame, Duration and Ending Frame fields with their Change cascades. The ending frame
// is empty exactly when the start or the duration is unusable.
class FrameFields {
 public:
  // The texts of the three fields.
  const std::string& start() const { return m_start; }
  const std::string& duration() const { return m_duration; }
  const std::string& end() const { return m_end; }

  // Sets a field's text; a change runs that field's Change behaviour.
  void SetStart(const std::string& text);
  void SetDuration(const std::string& text);
  // Empties all three fields, as closing a movie does.
  void Clear();

 private:
  void StartChanged();
  void DurationChanged();

  std::string m_start;
  std::string m_duration;
  std::string m_end;
};

}  // namespace padloom
