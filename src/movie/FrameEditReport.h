#pragma once

#include <string>

#include "common/Prompts.h"
#include "movie/Insert.h"

namespace padloom {

// Which edit of frames in place a result is of: frames written over (a paste, a splice) or one
// button.
enum class FrameEditKind { kFrames, kButton };

// Tells `result` of an edit of `kind` of the movie at `path`, `command` naming it in messages
// ("Paste", "Splice", "Toggle"), in the window's words: true when it told a refusal or a
// failure, false when the edit was written.
bool TellFrameEditResult(const InsertResult& result, FrameEditKind kind, const std::string& path,
                         const std::string& command, Prompts& prompts);

}  // namespace padloom
