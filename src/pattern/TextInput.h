#pragma once

#include <string>

namespace padloom {

// Asks the user for the text to compose.
class TextInput {
 public:
  virtual ~TextInput() = default;
  // The text entered, one byte per character (codes from 0x80 up stand for any character outside
  // ASCII); empty when the user cancelled or entered nothing.
  virtual std::string AskText() = 0;
};

}  // namespace padloom
