#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CliRequest.h"

namespace padloom::cli {

// The exit statuses of padloom-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the command was refused or failed; a message says why
inline constexpr int kExitUsage = 2;   // the command line itself is wrong
// diff answers as cmp does: 0 the input is the same, 1 it differs, 2 trouble (a movie that cannot
// be opened or read, the output that cannot be written) as for a wrong command line.
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitTrouble = 2;

// What the command line asks for: either a request to run, or an exit status with the texts to
// print first (help, the version, a usage error).
struct ParsedArguments {
  std::optional<Request> request;  // set when a command is to run
  int exit_status = kExitOk;       // when no request: the status to exit with
  std::string out;                 // when no request: for standard output
  std::string err;                 // when no request: for standard error
};

// Reads the arguments after the program's name. Never throws.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The text of `utf8` as text composition takes it, one byte per character: ASCII as it is, any
// other character (or a byte that is not UTF-8) as one byte from 0x80 up, which draws the Space
// glyph.
std::string ComposerText(const std::string& utf8);

// The version line that --version prints.
std::string VersionText();

}  // namespace padloom::cli
