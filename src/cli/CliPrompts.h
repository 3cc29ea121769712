#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/Prompts.h"

namespace padloom::cli {

// A message box as standard error shows it: its title (the program's when empty), a colon and its
// text, with the box's line breaks as lines.
std::string MessageText(const std::string& title, const std::string& text);

// The message boxes of the core for a command line: every message is written to standard error
// and marks the command as failed, and every question is answered from the options.
class CliPrompts final : public Prompts {
 public:
  // One question as it was asked, with the answer given.
  struct Question {
    std::string title;
    std::string text;
    bool yes = false;
  };

  // `err` must outlive the prompts.
  explicit CliPrompts(std::ostream& err);

  // Answers every later question titled `title` with `yes`; a question without an answer set is
  // answered No, so that nothing is written that the options did not ask for.
  void Answer(const std::string& title, bool yes) { m_answers[title] = yes; }

  // Writes the message to standard error and remembers it.
  void Tell(const std::string& title, const std::string& text) override;
  // Answers from the answers set; remembers the question.
  bool Ask(const std::string& title, const std::string& text) override;

  // True once a message has been told: the command failed.
  bool told() const { return !m_told_titles.empty(); }
  // The titles of the messages told, in order.
  const std::vector<std::string>& told_titles() const { return m_told_titles; }
  // The questions asked, in order.
  const std::vector<Question>& questions() const { return m_questions; }

 private:
  std::ostream& m_err;
  std::map<std::string, bool> m_answers;
  std::vector<std::string> m_told_titles;
  std::vector<Question> m_questions;
};

}  // namespace padloom::cli
