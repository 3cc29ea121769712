#pragma once

#include <string>

namespace padloom {

// The program's title, shown by a message box that names no title of its own.
inline constexpr const char* kProgramTitle = "Padloom";

// Modal message boxes as the core sees them. The Qt layer shows real boxes; tests script them.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // Shows `text` with an OK button; an empty title means the program's title.
  virtual void Tell(const std::string& title, const std::string& text) = 0;
  // Asks `text` with Yes and No buttons; true only for Yes. An empty title means the program's
  // title.
  virtual bool Ask(const std::string& title, const std::string& text) = 0;
};

}  // namespace padloom
