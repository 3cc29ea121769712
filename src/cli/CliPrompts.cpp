#include "cli/CliPrompts.h"

namespace padloom::cli {

std::string MessageText(const std::string& title, const std::string& text) {
  std::string message = title.empty() ? kProgramTitle : title;
  message += ": ";
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A box breaks its lines with CR LF; a terminal wants LF alone.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      continue;
    }
    message += text[at];
  }
  message += '\n';
  return message;
}

CliPrompts::CliPrompts(std::ostream& err) : m_err(err) {}

void CliPrompts::Tell(const std::string& title, const std::string& text) {
  m_err << MessageText(title, text) << std::flush;
  m_told = true;
}

bool CliPrompts::Ask(const std::string& /*title*/, const std::string& /*text*/) {
  return false;
}

}  // namespace padloom::cli
