#pragma once

#include <string>
#include <vector>

#include "FuzzScript.h"
#include "common/Prompts.h"

namespace padloom::fuzz {

// One message box as the program showed it, with the answer it got.
struct ShownBox {
  bool question = false;
  bool yes = false;
  std::string title;
  std::string text;
};

// Answers every question from the script and keeps the boxes shown since the last Forget.
class ScriptPrompts final : public Prompts {
 public:
  explicit ScriptPrompts(Script& script) : m_script(script) {}

  void Tell(const std::string& title, const std::string& text) override {
    m_boxes.push_back({false, false, title, text});
  }
  bool Ask(const std::string& title, const std::string& text) override {
    const bool yes = m_script.Bool();
    m_boxes.push_back({true, yes, title, text});
    return yes;
  }

  const std::vector<ShownBox>& boxes() const { return m_boxes; }
  void Forget() { m_boxes.clear(); }
  // How many OK boxes were shown; how many questions were asked, and how many got No.
  int Tells() const { return Count(false, false) + Count(false, true); }
  int Asks() const { return Count(true, false) + Count(true, true); }
  int Refusals() const { return Count(true, false); }
  // True when a question titled `title` was asked.
  bool Asked(const std::string& title) const {
    for (const ShownBox& box : m_boxes) {
      if (box.question && box.title == title) {
        return true;
      }
    }
    return false;
  }

 private:
  int Count(bool question, bool yes) const {
    int count = 0;
    for (const ShownBox& box : m_boxes) {
      count += box.question == question && box.yes == yes ? 1 : 0;
    }
    return count;
  }

  Script& m_script;
  std::vector<ShownBox> m_boxes;
};

}  // namespace padloom::fuzz
