#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/Prompts.h"

namespace padloom::cli {

// A message box as standard error shows it: its title (the program's when empty), a colon and its
// text, with the box's line breaks as lines.
std::string MessageText(const std::string& title, const std::string& text);

// An error or a note of padloom-cli as standard error shows it: "padloom-cli: FILE: TEXT", the
// file left out when there is none, with the box's line breaks as lines and single blanks where
// the window's number form leaves two.
std::string ErrorLine(const std::string& file, const std::string& text);

// One message that a command told: the file it concerns, the window's title and its text.
struct CliMessage {
  std::string file;
  std::string title;
  std::string text;
};

// The message boxes of the core for a command line: every message marks the command as failed
// and is written to standard error, or kept for the JSON answer. The commands answer their
// questions from the options before they call the core, so a question that still reaches these
// prompts is answered No: nothing is written that the options did not ask for.
class CliPrompts final : public Prompts {
 public:
  // `err` must outlive the prompts.
  explicit CliPrompts(std::ostream& err);

  // The file that the messages from now on concern; empty for none.
  void SetFile(std::string file) { m_file = std::move(file); }
  const std::string& file() const { return m_file; }
  // Keeps every message for the JSON answer instead of writing it.
  void SetJson(bool json) { m_json = json; }

  // Tells the message and marks the command as failed.
  void Tell(const std::string& title, const std::string& text) override;
  // No.
  bool Ask(const std::string& title, const std::string& text) override;
  // A refusal of padloom-cli's own, told as Tell tells one without a title.
  void Fail(const std::string& text) { Tell(std::string(), text); }
  // A line that says more about the command (what to type instead, where the movie ends); it
  // fails nothing.
  void Note(const std::string& text);
  // A warning: the command goes on.
  void Warn(const std::string& text);

  // True once a message has been told: the command failed.
  bool told() const { return !m_errors.empty(); }
  const std::vector<CliMessage>& errors() const { return m_errors; }
  const std::vector<std::string>& notes() const { return m_notes; }
  const std::vector<std::string>& warnings() const { return m_warnings; }

 private:
  std::ostream& m_err;
  std::string m_file;
  bool m_json = false;
  std::vector<CliMessage> m_errors;
  std::vector<std::string> m_notes;
  std::vector<std::string> m_warnings;
};

}  // namespace padloom::cli
