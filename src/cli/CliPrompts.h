#pragma once

#include <ostream>
#include <string>

#include "common/Prompts.h"

namespace padloom::cli {

// A message box as standard error shows it: its title (the program's when empty), a colon and its
// text, with the box's line breaks as lines.
std::string MessageText(const std::string& title, const std::string& text);

// The message boxes of the core for a command line: every message is written to standard error
// and marks the command as failed. The commands answer their questions from the options before
// they call the core, so a question that still reaches these prompts is answered No: nothing is
// written that the options did not ask for.
class CliPrompts final : public Prompts {
 public:
  // `err` must outlive the prompts.
  explicit CliPrompts(std::ostream& err);

  // Writes the message to standard error and marks the command as failed.
  void Tell(const std::string& title, const std::string& text) override;
  // No.
  bool Ask(const std::string& title, const std::string& text) override;

  // True once a message has been told: the command failed.
  bool told() const { return m_told; }

 private:
  std::ostream& m_err;
  bool m_told = false;
};

}  // namespace padloom::cli
