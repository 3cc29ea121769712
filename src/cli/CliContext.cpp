/*
 * Sets up what a command works with and turns its outcome into an exit status or a JSON failure
 * object. The constructor ties the editor to the prompts, so that messages from the core end up in
 * the lists that Status and PrintJsonFailure read. The folder of installed glyphs is looked up
 * once per context, in a way that depends on the platform.
 */
#include "cli/CliContext.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "io/OsFileSystem.h"
#include "movie/MovieTexts.h"

#ifdef _WIN32
#include <windows.h>

#include "io/WindowsPaths.h"
#endif

namespace padloom::cli {

#ifdef _WIN32
// The Windows package keeps its glyph set in the folder glyphs beside the program.
std::string InstalledGlyphs() {
  // GetModuleFileNameW cuts a path that does not fit and returns the full buffer size, so only a
  // smaller length proves the path whole. Until then the buffer doubles: 260, 520, 1040
  // characters.
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) {
      return {};
    }
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  // The + 1 keeps the separator: C:\Apps\tool.exe gives C:\Apps\glyphs.
  const std::string glyphs =
      io::Utf8Of(program.substr(0, program.find_last_of(L"\\/") + 1)) + "glyphs";
  io::OsFileSystem files;
  return files.FolderExists(glyphs) ? glyphs : std::string();
}
#else
std::string InstalledGlyphs() {
  std::error_code error;
  // With the error_code overload a folder that cannot be examined counts as absent instead of
  // throwing.
  return std::filesystem::is_directory(PADLOOM_INSTALLED_GLYPH_DIR, error)
             ? std::string(PADLOOM_INSTALLED_GLYPH_DIR)
             : std::string();
}
#endif

// Members are initialized in the order the header declares them, so prompts must stay declared
// before editor, which receives it.
CliContext::CliContext(io::FileSystem& files, std::ostream& out_stream, std::ostream& err_stream)
    : out(out_stream),
      err(err_stream),
      prompts(err_stream),
      editor(files, prompts, EditorOptions{InstalledGlyphs(), false}) {}

bool CliContext::Open(const std::string& path, Movie::Access access) {
  return editor.commands.OpenPath(path, MovieCommands::OpenFailure::kChooserText, access,
                                  MovieCommands::OptionOffer::kDecline);
}

bool CliContext::Recheck(const std::function<std::string(int error)>& read_error_text) {
  int read_error = 0;
  if (editor.commands.Recheck(&read_error)) {
    return true;
  }
  // When the check fails with read_error still 0, no read error is told here and read_error_text
  // is not called.
  if (read_error != 0) {
    prompts.Tell(movie_texts::kFileIoErrorTitle, read_error_text(read_error));
  }
  return false;
}

void CliContext::PrintJsonFailure() const {
  nlohmann::ordered_json answer;
  const auto texts = [](const std::vector<std::string>& lines) {
    // Made an array at once, so that an empty list prints as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& line : lines) {
      list.push_back(line);
    }
    return list;
  };
  nlohmann::ordered_json errors = nlohmann::ordered_json::array();
  for (const CliMessage& message : prompts.errors()) {
    errors.push_back({{"file", message.file}, {"title", message.title}, {"message", message.text}});
  }
  answer["errors"] = errors;
  answer["notes"] = texts(prompts.notes());
  answer["warnings"] = texts(prompts.warnings());
  // Bytes that are not UTF-8, as a path may hold, are replaced; by default dump would throw on
  // them. The text begins with a brace and a line break, the two characters that substr(2) drops
  // when the object is already open.
  const std::string text =
      answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Inside a begun answer the members follow its frames, so that the output stays one object.
  out << (json_frames_open ? "\n  ],\n" + text.substr(2) : text) << "\n";
}

// Notes and warnings do not count here, only messages given to Tell.
int CliContext::Status() const {
  return prompts.told() ? kExitFailed : kExitOk;
}

}  // namespace padloom::cli
