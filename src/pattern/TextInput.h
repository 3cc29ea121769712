#pragma once

#include <string>

namespace padloom {

// Asks the user for the text to compose.
class TextInput {
 public:
  virtual ~TextInput() = default;
  // Shows `note` (what the command can draw) beside the question and returns the text entered,
  // one byte per character (codes from 0x80 up stand for any character outside ASCII); empty
  // when the user cancelled or entered nothing.
  virtual std::string AskText(const std::string& note) = 0;
};

}  // namespace padloom
