#pragma once

#include <span>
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
    Keep(false, false, title, text);
  }
  bool Ask(const std::string& title, const std::string& text) override {
    const bool yes = m_script.Bool();
    Keep(true, yes, title, text);
    return yes;
  }

  std::span<const ShownBox> boxes() const { return std::span(m_boxes).first(m_shown); }
  void Forget() { m_shown = 0; }
  // How many OK boxes were shown; how many questions were asked, and how many got No.
  int Tells() const { return Count(false, false) + Count(false, true); }
  int Asks() const { return Count(true, false) + Count(true, true); }
  int Refusals() const { return Count(true, false); }
  // True when a question titled `title` was asked.
  bool Asked(const std::string& title) const {
    for (const ShownBox& box : boxes()) {
      if (box.question && box.title == title) {
        return true;
      }
    }
    return false;
  }

 private:
  int Count(bool question, bool yes) const {
    int count = 0;
    for (const ShownBox& box : boxes()) {
      count += box.question == question && box.yes == yes ? 1 : 0;
    }
    return count;
  }

  // Boxes forgotten are written over, so that their texts' room serves the next ones.
  void Keep(bool question, bool yes, const std::string& title, const std::string& text) {
    if (m_shown == m_boxes.size()) {
      m_boxes.emplace_back();
    }
    ShownBox& box = m_boxes[m_shown++];
    box.question = question;
    box.yes = yes;
    box.title = title;
    box.text = text;
  }

  Script& m_script;
  std::vector<ShownBox> m_boxes;  // the first m_shown are the boxes shown since the last Forget
  std::size_t m_shown = 0;
};

}  // namespace padloom::fuzz
