#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/CliContext.h"
#include "cli/CliRequest.h"
#include "io/FileSystem.h"
#include "movie/FrameRange.h"

namespace padloom::cli {

// Runs `request` on the files of `files`, printing results to `out` and messages to `err`;
// returns the exit status: kExitOk or kExitFailed, or for diff kExitOk, kExitDiffers or
// kExitTrouble.
int RunRequest(io::FileSystem& files, const Request& request, std::ostream& out, std::ostream& err);

// The exit status of `request` when something outside its command failed (its output could not
// be written, the program ran out of memory): kExitTrouble for diff, kExitFailed for the others.
int FailureStatus(const Request& request);

// The commands, each on a context with no movie open yet; each returns the exit status.
int RunInfo(CliContext& context, const Request& request);
int RunDump(CliContext& context, const Request& request);
int RunInsert(CliContext& context, const Request& request);
int RunOption(CliContext& context, const Request& request);
int RunConvert(CliContext& context, const Request& request);
int RunDiff(CliContext& context, const Request& request);
int RunSet(CliContext& context, const Request& request);
int RunSplice(CliContext& context, const Request& request);
int RunDeleteFrames(CliContext& context, const Request& request);
int RunInsertFrames(CliContext& context, const Request& request);

// The range of frames that insert's --start with --duration or --end stands for, judged as the
// window judges its frame fields: none when a number is unusable or the end lies before the start;
// a frame past 64 bits lies beyond every movie and stands as the largest 64-bit value.
std::optional<FrameRange> RangeOf(const Request& request);

// The installed glyph set that Text falls back on, when the build's install folder holds one;
// empty otherwise.
std::string InstalledGlyphs();

}  // namespace padloom::cli
