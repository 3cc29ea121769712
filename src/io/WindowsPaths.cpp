/*
 * Converts paths between the program's UTF-8 and the UTF-16 of the wide Win32 calls. Each system
 * call is made twice, first without a buffer to learn the size and then to fill a string of that
 * size. ExtendedPath builds on WideOf, has the system make the path whole and then puts the prefix
 * before it.
 */
#ifdef _WIN32

#include "io/WindowsPaths.h"

#include <windows.h>

namespace padloom::io {

bool WideOf(const std::string& utf8, std::wstring* wide) {
  wide->clear();
  // MultiByteToWideChar fails on a length of 0, so empty text is settled here as a success.
  if (utf8.empty()) {
    return true;
  }
  const int size = static_cast<int>(utf8.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (units <= 0) {
    return false;
  }
  wide->resize(static_cast<std::size_t>(units));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide->data(), units);
  return true;
}

std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

bool ExtendedPath(const std::string& utf8, std::wstring* wide) {
  std::wstring given;
  if (utf8.find('\0') != std::string::npos || !WideOf(utf8, &given) || given.empty()) {
    return false;
  }
  if (given.rfind(L"\\\\?\\", 0) == 0) {
    *wide = given;
    return true;
  }
  // The prefix turns off the system's own tidying of the path (/ to \, . and ..), so the path is
  // made whole and tidied first; GetFullPathNameW has no MAX_PATH limit of its own.
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return false;
  }
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
  // On success the length leaves out the closing NUL that `needed` counts. A length of `needed` or
  // more means the path outgrew the buffer between the two calls.
  if (length == 0 || length >= needed) {
    return false;
  }
  full.resize(length);
  // A share's two leading backslashes give way to the prefix: \\server\share becomes
  // \\?\UNC\server\share.
  if (full.rfind(L"\\\\", 0) == 0) {
    *wide = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    *wide = L"\\\\?\\" + full;
  }
  return true;
}

}  // namespace padloom::io

#endif
