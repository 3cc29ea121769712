#include "cli/CliPrompts.h"

namespace padloom::cli {
namespace {

// `text` with CR LF as LF; `single_blanks` also turns two blanks into one.
std::string Lines(const std::string& text, bool single_blanks) {
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A box breaks its lines with CR LF; a terminal wants LF alone.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      continue;
    }
    if (single_blanks && text[at] == ' ' && !lines.empty() && lines.back() == ' ') {
      continue;
    }
    lines += text[at];
  }
  return lines;
}

}  // namespace

std::string MessageText(const std::string& title, const std::string& text) {
  std::string message = title.empty() ? kProgramTitle : title;
  return message + ": " + Lines(text, false) + '\n';
}

std::string ErrorLine(const std::string& file, const std::string& text) {
  return "padloom-cli: " + (file.empty() ? std::string() : file + ": ") + Lines(text, true) + '\n';
}

CliPrompts::CliPrompts(std::ostream& err) : m_err(err) {}

void CliPrompts::Tell(const std::string& title, const std::string& text) {
  m_errors.push_back({m_file, title, Lines(text, true)});
  if (!m_json) {
    m_err << ErrorLine(m_file, text) << std::flush;
  }
}

bool CliPrompts::Ask(const std::string& /*title*/, const std::string& /*text*/) {
  return false;
}

void CliPrompts::Note(const std::string& text) {
  m_notes.push_back(text);
  if (!m_json) {
    m_err << ErrorLine(m_file, text) << std::flush;
  }
}

void CliPrompts::Warn(const std::string& text) {
  m_warnings.push_back(text);
  if (!m_json) {
    m_err << ErrorLine(std::string(), "warning: " + text) << std::flush;
  }
}

}  // namespace padloom::cli
