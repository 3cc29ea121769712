#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/Prompts.h"

namespace padloom::testing {

// One message box as the program showed it.
struct Box {
  bool question = false;  // Yes/No rather than OK
  std::string title;
  std::string text;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << (box.question ? "Ask(" : "Tell(") << '"' << box.title << "\", \"" << box.text
             << "\")";
}

// Prompts that expect a script of boxes: each box shown must be the next one expected, and every
// expected box must have been shown by the time the fake ends. Anything else is a test failure.
class ScriptedPrompts final : public Prompts {
 public:
  ~ScriptedPrompts() override {
    EXPECT_TRUE(m_expected.empty()) << "boxes never shown: " << Pending();
  }

  // Expects an OK box.
  ScriptedPrompts& ExpectTell(std::string title, std::string text) {
    m_expected.push_back({Box{false, std::move(title), std::move(text)}, false});
    return *this;
  }
  // Expects a Yes/No box and answers it.
  ScriptedPrompts& ExpectAsk(std::string title, std::string text, bool yes) {
    m_expected.push_back({Box{true, std::move(title), std::move(text)}, yes});
    return *this;
  }
  // Every box shown so far, in order.
  const std::vector<Box>& shown() const { return m_shown; }
  bool AllShown() const { return m_expected.empty(); }

  void Tell(const std::string& title, const std::string& text) override {
    Take(Box{false, title, text});
  }
  bool Ask(const std::string& title, const std::string& text) override {
    return Take(Box{true, title, text});
  }

 private:
  struct Expected {
    Box box;
    bool answer;
  };

  bool Take(const Box& box) {
    m_shown.push_back(box);
    if (m_expected.empty()) {
      ADD_FAILURE() << "unexpected box " << box;
      return false;
    }
    const Expected next = m_expected.front();
    m_expected.pop_front();
    EXPECT_EQ(next.box, box) << "the box shown is not the one expected";
    return next.answer;
  }

  std::string Pending() const {
    std::string text;
    for (const Expected& e : m_expected) {
      text += (e.box.question ? "Ask: " : "Tell: ") + e.box.title + " / " + e.box.text + "; ";
    }
    return text;
  }

  std::deque<Expected> m_expected;
  std::vector<Box> m_shown;
};

}  // namespace padloom::testing
