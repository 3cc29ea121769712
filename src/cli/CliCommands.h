#pragma once

#include <ostream>
#include <string>

#include "cli/CliContext.h"
#include "cli/CliRequest.h"
#include "io/FileSystem.h"

namespace padloom::cli {

// Runs `request` on the files of `files`, printing results to `out` and messages to `err`;
// returns the exit status, kExitOk or kExitFailed.
int RunRequest(io::FileSystem& files, const Request& request, std::ostream& out, std::ostream& err);

// The commands, each on a context with no movie open yet; each returns the exit status.
int RunInfo(CliContext& context, const Request& request);
int RunDump(CliContext& context, const Request& request);
int RunInsert(CliContext& context, const Request& request);
int RunOption(CliContext& context, const Request& request);
int RunConvert(CliContext& context, const Request& request);

// The Duration text that makes a range from the Starting Frame text `start` end at frame `end`:
// empty, an unusable duration, when either text is not a frame number or the end lies before the
// start.
std::string DurationFor(const std::string& start, const std::string& end);

}  // namespace padloom::cli
