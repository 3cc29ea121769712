#pragma once

// Paths for the wide Win32 calls: the program keeps every path in UTF-8, Windows takes UTF-16.
#ifdef _WIN32

#include <string>

namespace padloom::io {

// `utf8` (relative or whole, with / or \) as a whole path with the \\?\ prefix (\\?\UNC\ for a
// share), which lifts the MAX_PATH limit; false when it holds a NUL or bytes that are not UTF-8.
bool ExtendedPath(const std::string& utf8, std::wstring* wide);
// UTF-8 text as UTF-16; false, `*wide` empty, when it is not UTF-8.
bool WideOf(const std::string& utf8, std::wstring* wide);
// UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8Of(const std::wstring& wide);

}  // namespace padloom::io

#endif
