#pragma once

#include <string>
#include <vector>

namespace padloom {

// The name of the glyph file (without ".pat") that draws the character of code `code`: the digit
// or upper-case letter itself, a name for punctuation, and "Space" outside 0x21..0x7E.
std::string GlyphName(unsigned char code);

// Every distinct glyph name, each once: the printable characters in code order, then "Space".
std::vector<std::string> GlyphNames();

}  // namespace padloom
