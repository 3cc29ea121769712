#include "movie/FrameFields.h"

#include "movie/DecimalText.h"

namespace padloom {
namespace {

// The ending frame of a usable start and duration; exact for texts of any length.
std::string EndingFrame(const std::string& start, const std::string& duration) {
  return decimal::Decrement(decimal::Add(start, duration));
}

}  // namespace

bool IsPositiveInteger(const std::string& text) {
  // A whole number's canonical text has no sign, blank, point or leading zero, so only plain
  // digits not starting with 0 equal the text of their own value.
  return decimal::IsDigits(text) && text.front() != '0';
}

bool IsFrameNumber(const std::string& text) {
  return text == "0" || IsPositiveInteger(text);
}

void FrameFields::SetStart(const std::string& text) {
  if (text == m_start) {
    return;
  }
  m_start = text;
  StartChanged();
}

void FrameFields::SetDuration(const std::string& text) {
  if (text == m_duration) {
    return;
  }
  m_duration = text;
  DurationChanged();
}

void FrameFields::Clear() {
  SetStart("");
  SetDuration("");
  m_end.clear();
}

void FrameFields::StartChanged() {
  if (!IsPositiveInteger(m_duration)) {
    SetDuration("1");
  }
  m_end = IsFrameNumber(m_start) ? EndingFrame(m_start, m_duration) : "";
}

void FrameFields::DurationChanged() {
  m_end = IsPositiveInteger(m_duration) && IsFrameNumber(m_start) ? EndingFrame(m_start, m_duration)
                                                                  : "";
}

}  // namespace padloom
