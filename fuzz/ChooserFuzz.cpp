// Runs the file chooser's model over a real folder whose names the script makes (bytes that are
// not UTF-8, names of 255 bytes, any byte but '/' and NUL), with the script's actions: the
// caller's request (channel, mode, default extension, access, pattern), change folder or drive,
// click a file, type a name, delete the listed folder, and Open. Every file operation goes through
// a guard that refuses any path outside the fuzzer's folder, and Open must touch no file but the
// one the user named in the listed folder.
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ForwardingFileSystem.h"
#include "FuzzCheck.h"
#include "FuzzPrompts.h"
#include "FuzzScript.h"
#include "FuzzWorkspace.h"
#include "chooser/ChooserModel.h"
#include "chooser/ChooserPaths.h"
#include "chooser/ChooserTexts.h"
#include "chooser/FsFolderLister.h"
#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/FileLease.h"
#include "io/OsFileSystem.h"

namespace padloom::fuzz {
namespace {

namespace fs = std::filesystem;

bool Inside(const std::string& path, const std::string& folder) {
  const std::string normal = fs::path(path).lexically_normal().string();
  return normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0 &&
         normal[folder.size()] == '/';
}

// The real file system, but no path outside the sandbox is ever passed on; every path that is
// opened, removed or renamed is kept for the checks.
class GuardedFileSystem final : public ForwardingFileSystem {
 public:
  explicit GuardedFileSystem(std::string sandbox)
      : ForwardingFileSystem(m_os), m_sandbox(std::move(sandbox)) {}

  std::vector<std::string> touched;

  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    touched.push_back(path);
    return Allowed(path) ? ForwardingFileSystem::Open(path, mode, handle) : EACCES;
  }
  int IdentityAt(const std::string& path, io::FileIdentity* identity) override {
    return Allowed(path) ? ForwardingFileSystem::IdentityAt(path, identity) : EACCES;
  }
  int Remove(const std::string& path) override {
    touched.push_back(path);
    return Allowed(path) ? ForwardingFileSystem::Remove(path) : EACCES;
  }
  int Rename(const std::string& from, const std::string& to) override {
    touched.push_back(from);
    touched.push_back(to);
    return Allowed(from) && Allowed(to) ? ForwardingFileSystem::Rename(from, to) : EACCES;
  }
  int SyncFolder(const std::string& path) override {
    return Allowed(path + "/x") ? ForwardingFileSystem::SyncFolder(path) : EACCES;
  }
  bool FolderExists(const std::string& path) override {
    return Allowed(path + "/x") && ForwardingFileSystem::FolderExists(path);
  }
  int KindAt(const std::string& path, io::FileKind* kind) override {
    return Allowed(path) ? ForwardingFileSystem::KindAt(path, kind) : EACCES;
  }
  int ListFolder(const std::string& path, std::vector<std::string>* names) override {
    return Allowed(path + "/x") ? ForwardingFileSystem::ListFolder(path, names) : EACCES;
  }
  // An unnamed file is kept as its folder with a slash at the end.
  int OpenUnnamed(const std::string& path, io::Handle* handle) override {
    touched.push_back(path + "/");
    return Allowed(path + "/x") ? ForwardingFileSystem::OpenUnnamed(path, handle) : EACCES;
  }
  int LinkUnnamed(io::Handle handle, const std::string& path) override {
    touched.push_back(path);
    return Allowed(path) ? ForwardingFileSystem::LinkUnnamed(handle, path) : EACCES;
  }

 private:
  bool Allowed(const std::string& path) const { return Inside(path, m_sandbox); }

  io::OsFileSystem m_os;
  std::string m_sandbox;
};

// Lists the real folders of the sandbox only; its current folder is the one the script chose, or
// none, as when the process's current directory was deleted.
class SandboxLister final : public chooser::FolderLister {
 public:
  SandboxLister(std::string sandbox, std::string current)
      : m_sandbox(std::move(sandbox)), m_current(std::move(current)) {}

  std::string CurrentFolder() override { return m_current; }
  std::vector<std::string> Drives() override { return {"/", m_sandbox}; }
  bool DriveFolder(const std::string& drive, std::string* folder) override {
    *folder = drive;
    return true;
  }
  bool List(const std::string& folder, chooser::FolderListing* listing) override {
    return (folder == m_sandbox || Inside(folder, m_sandbox)) && m_real.List(folder, listing);
  }

 private:
  std::string m_sandbox;
  std::string m_current;
  chooser::FsFolderLister m_real;
};

// A name that the file system can hold: no '/', no NUL, at most 255 bytes, not "." or "..".
std::optional<std::string> StorableName(Script& script) {
  std::string name = script.Text(40);
  for (char& c : name) {
    if (c == '/' || c == '\0') {
      c = static_cast<char>(0xFF);
    }
  }
  if (script.In(0, 7) == 0) {
    // The longest name there may be.
    name.resize(255, name.empty() ? 'n' : name.back() == '.' ? 'n' : name.back());
  }
  if (name.empty() || name == "." || name == "..") {
    return std::nullopt;
  }
  return name;
}

// `image` without the hidden names of `leaf`: a save over `leaf` may clear them away.
FolderImage WithoutHiddenNamesOf(FolderImage image, const std::string& leaf) {
  std::erase_if(image.files, [&](const auto& file) { return IsHiddenNameOf(file.first, leaf); });
  std::erase_if(image.others, [&](const auto& other) { return IsHiddenNameOf(other, leaf); });
  return image;
}

// True when `text` ends with `ending`, ASCII letters compared without regard to case.
bool EndsWithInAnyCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) {
    return false;
  }
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[text.size() - ending.size() + i]) != lower(ending[i])) {
      return false;
    }
  }
  return true;
}

class ChooserRun {
 public:
  ChooserRun(Script& script, Workspace& workspace)
      : m_script(script),
        m_sandbox(workspace.folder()),
        m_files(m_sandbox),
        m_prompts(script),
        m_lister(m_sandbox, MakeFolders()),
        m_model(m_lister, m_channels, m_prompts) {}

  void Play() {
    Configure();
    m_model.Load();
    RequireListsTrue();
    Trace("loaded %s, number %d, %s mode", m_model.Folder().c_str(), m_model.FileNumber,
          m_request.mode == ChooserMode::kSave ? "save" : "open");
    for (int actions = 0; actions < 12 && !m_script.Done(); ++actions) {
      const int action = m_script.In(0, 8);
      Trace("action %d", action);
      switch (action) {
        case 0:
          if (!m_model.DirectoryEntries().empty()) {
            const auto& entries = m_model.DirectoryEntries();
            m_model.ChangeDirectory(entries[m_script.In<std::size_t>(0, entries.size() - 1)].path);
          }
          break;
        case 1:
          m_model.ChangeDrive(m_script.In(-1, 2));
          break;
        case 2:
          Click();
          break;
        case 3:
          Type();
          break;
        case 4:
          m_model.SetPattern(PatternChoice());
          break;
        case 5:
          Configure();
          break;
        case 6:
          DeleteListedFolder();
          break;
        default:
          Open();
          break;
      }
      RequireListsTrue();
    }
  }

 private:
  // Fills the sandbox with files and folders of the script's names; returns the current folder.
  std::string MakeFolders() {
    std::vector<std::string> folders{m_sandbox};
    for (int entries = m_script.In(0, 10); entries > 0; --entries) {
      const std::string parent = folders[m_script.In<std::size_t>(0, folders.size() - 1)];
      const std::optional<std::string> name = StorableName(m_script);
      if (!name) {
        continue;
      }
      const std::string path = parent + "/" + *name;
      if (m_script.In(0, 3) == 0) {
        if (::mkdir(path.c_str(), 0700) == 0) {
          folders.push_back(path);
        }
      } else {
        const std::string content = m_script.Text(8);
        WriteWhole(path, Bytes(content.begin(), content.end()));
      }
    }
    switch (m_script.In(0, 5)) {
      case 0:
        return "";
      case 1:
        return folders[m_script.In<std::size_t>(0, folders.size() - 1)];
      default:
        return m_sandbox;
    }
  }

  // What a command asks of the chooser: a channel (some that no channel has), a mode, a default
  // extension, an access and a pattern.
  void Configure() {
    const int numbers[] = {1, 2, 3, 0, 255, -1, 256};
    const char* extensions[] = {".pat", "", ".smv", ".PAT"};
    m_request.file_number = numbers[m_script.In(0, 6)];
    m_request.mode = m_script.Bool() ? ChooserMode::kSave : ChooserMode::kOpen;
    m_request.default_extension = extensions[m_script.In(0, 3)];
    if (m_script.In(0, 4) == 0) {
      // Any ending a caller could name, which never holds a folder.
      m_request.default_extension = m_script.Text(6);
      for (char& c : m_request.default_extension) {
        c = c == '/' ? '.' : c;
      }
    }
    m_request.access = m_script.Bool() ? ChooserAccess::kReadOnly : ChooserAccess::kReadWrite;
    m_request.pattern = m_script.Bool() ? PatternChoice() : std::string();
    const std::string pattern_before = m_model.Pattern();
    m_model.Configure(m_request);
    const bool numbered = m_request.file_number >= 0 && m_request.file_number <= 255;
    Require(m_model.FileNumber == (numbered ? m_request.file_number : 0),
            "a number that no channel has becomes 0");
    Require(m_model.Mode() == m_request.mode, "the chooser takes the request's mode");
    Require(m_model.Pattern() == (m_request.pattern.empty() ? pattern_before : m_request.pattern),
            "an empty pattern keeps the chooser's own");
  }

  std::string PatternChoice() {
    switch (m_script.In(0, 4)) {
      case 0:
        return "*.smv";
      case 1:
        return "*.pat";
      case 2:
        return "*";
      case 3:
        return "*.smv;*.pat";
      default:
        return m_script.Text(12);
    }
  }

  void Click() {
    const int index = m_script.In(-1, 12);
    m_model.ClickFile(index);
    if (index >= 0 && static_cast<std::size_t>(index) < m_model.Files().size()) {
      Require(m_model.NameText() == m_model.Files()[static_cast<std::size_t>(index)],
              "a click puts the file's name into the name box, byte for byte");
    }
  }

  void Type() {
    std::string text = m_script.Text(300);
    // Mostly a name of the listed folder; now and then a path, as a user may type one.
    if (m_script.In(0, 3) != 0) {
      for (char& c : text) {
        c = c == '/' ? static_cast<char>(0xFF) : c;
      }
    }
    m_model.SetNameText(text);
  }

  void DeleteListedFolder() {
    const std::string folder = m_model.Folder();
    if (Inside(folder, m_sandbox)) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }

  // The lists show what the listed folder holds: each file a regular file of that name, each
  // subfolder a folder of that name, the path of each line its own.
  void RequireListsTrue() {
    const std::string& folder = m_model.Folder();
    if (folder.empty()) {
      Require(m_model.Files().empty(), "no folder lists no files");
      return;
    }
    for (const std::string& name : m_model.Files()) {
      struct stat info {};
      const std::string path = chooser::JoinPath(folder, name);
      // A folder deleted since it was listed shows what it held.
      if (::stat(folder.c_str(), &info) == 0) {
        Require(::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode),
                "each listed file is a file of the listed folder, byte for byte");
      }
    }
    const int listed = m_model.ListedEntry();
    const auto& entries = m_model.DirectoryEntries();
    Require(listed >= 0 && static_cast<std::size_t>(listed) < entries.size() &&
                entries[static_cast<std::size_t>(listed)].path == folder,
            "the directory list marks the listed folder");
    for (std::size_t i = static_cast<std::size_t>(listed) + 1; i < entries.size(); ++i) {
      Require(entries[i].path == chooser::JoinPath(folder, entries[i].label),
              "a subfolder's line opens that subfolder");
    }
  }

  void Open() {
    const std::string folder = m_model.Folder();
    const bool save = m_model.Mode() == ChooserMode::kSave;
    const bool read_only = !save && m_request.access == ChooserAccess::kReadOnly;
    const std::string name = m_model.NameText();
    std::string expected = chooser::JoinPath(folder, name);
    if (save && !EndsWithInAnyCase(expected, m_request.default_extension)) {
      expected += m_request.default_extension;
    }
    // Open mode looks for NAME plus the default extension when NAME has none and names nothing;
    // when that names a file, it is the one opened. Both are tried.
    std::string also_tried;
    if (!save && !folder.empty() && !m_request.default_extension.empty()) {
      // An extension is a dot after the first character of the name after the last separator,
      // a backslash counted as one as on Windows.
      const std::size_t separator = expected.find_last_of("/\\");
      const std::size_t dot = expected.rfind('.');
      const bool has_extension =
          dot != std::string::npos && (separator == std::string::npos || dot > separator + 1);
      // A name holding a NUL names no file: the system stops it there, the program refuses it.
      const auto names_file = [](const std::string& path, bool* missing) {
        struct stat named {};
        const bool found =
            path.find('\0') == std::string::npos && ::lstat(path.c_str(), &named) == 0;
        *missing = !found && (path.find('\0') != std::string::npos || errno == ENOENT);
        return found;
      };
      bool missing = false;
      if (!has_extension && !names_file(expected, &missing) && missing) {
        also_tried = expected + m_request.default_extension;
        if (names_file(also_tried, &missing)) {
          std::swap(expected, also_tried);
        }
      }
    }
    const bool typed_path = name.find('/') != std::string::npos;
    const std::string expected_folder = fs::path(expected).parent_path().string();
    const std::string expected_leaf = fs::path(expected).filename().string();
    const FolderImage before = ImageOf(folder);
    struct stat info {};
    const bool existed = !folder.empty() && ::lstat(expected.c_str(), &info) == 0;
    const bool was_file = existed && S_ISREG(info.st_mode);
    m_files.touched.clear();
    m_prompts.Forget();
    Trace("Open %s in %s mode, existed %d", expected.c_str(), save ? "save" : "open", existed);

    const chooser::OpenOutcome outcome = m_model.Open();

    const FolderImage after = ImageOf(folder);
    for (const ShownBox& box : m_prompts.boxes()) {
      Trace("box %s: %s (%d)", box.title.c_str(), box.text.c_str(), box.yes);
    }
    for (const auto& [file, bytes] : after.files) {
      Trace("after: %s (%zu bytes)", file.c_str(), bytes.size());
    }
    if (folder.empty()) {
      Require(m_files.touched.empty(), "without a listed folder Open touches no file");
      Require(outcome == chooser::OpenOutcome::kStay, "without a listed folder nothing opens");
    }
    for (const std::string& path : m_files.touched) {
      const bool replacing_file =
          save && (path == expected_folder + "/" ||
                   (fs::path(path).parent_path().string() == expected_folder &&
                    IsHiddenNameOf(fs::path(path).filename().string(), expected_leaf)));
      Require(typed_path || path == expected || path == also_tried || replacing_file,
              "Open touches no file but the one named in the listed folder and the new file "
              "that is to replace it");
    }
    const std::string leaf = folder.empty()
                                 ? std::string()
                                 : expected.substr(folder.size() + (folder.back() == '/' ? 0 : 1));
    // What a save over `leaf` may have done besides: cleared the hidden files that earlier saves
    // of it left, but left none of its own.
    const auto same_but_cleared = [&](const FolderImage& now, const FolderImage& then) {
      if (WithoutHiddenNamesOf(now, leaf) != WithoutHiddenNamesOf(then, leaf)) {
        return false;
      }
      for (const auto& [file, bytes] : now.files) {
        const auto earlier = then.files.find(file);
        if (IsHiddenNameOf(file, leaf) &&
            (earlier == then.files.end() || earlier->second != bytes)) {
          return false;
        }
      }
      for (const std::string& other : now.others) {
        if (IsHiddenNameOf(other, leaf) && then.others.count(other) == 0) {
          return false;
        }
      }
      return true;
    };
    const int channel = m_model.FileNumber;
    if (outcome == chooser::OpenOutcome::kStay) {
      Require(m_model.strFileName.empty(), "a failed Open leaves no file name");
      Require(!m_channels.IsOpen(channel), "a failed Open leaves nothing open");
      Require(m_prompts.Tells() > 0 || m_prompts.Refusals() > 0, "a failed Open is told");
      if (!typed_path) {
        Require(save ? same_but_cleared(after, before) : after == before,
                "a failed Open changes nothing in the folder");
      }
      return;
    }
    Require(m_model.strFileName == expected, "Open opens the path of the folder and the name");
    Require(m_channels.IsOpen(channel), "the chosen file is open on the channel asked for");
    io::FileLease lease = m_model.TakeFile();
    Require(lease && lease.channel() == channel && lease.path() == expected,
            "the chosen file is handed over as a lease of its channel and path");
    Require(!m_model.TakeFile(), "the chosen file is handed over once");
    if (read_only) {
      Require(m_channels.Write8(channel, 1, 0) == io::kBadFileMode,
              "a file asked for reading only cannot be written");
    }
    const bool replacing = save && existed;
    io::FileIdentity open_file;
    io::FileIdentity named_file;
    Require(m_channels.IdentityOf(channel, &open_file) == 0 &&
                m_channels.IdentityAt(expected, &named_file) == 0 &&
                (open_file == named_file) != replacing,
            "the open file is the file of that name, or a new one that is to replace it");
    std::uint64_t size = 1;
    Require(!save || (m_channels.SizeOf(channel, &size) == 0 && size == 0),
            "save mode hands over an empty file");
    if (!typed_path) {
      if (!save) {
        Require(was_file && after == before, "open mode opens an existing file and writes none");
      } else {
        Require(existed == m_prompts.Asked(chooser::kOverwriteTitle),
                "save mode asks exactly when the file exists");
        FolderImage want = before;
        if (!existed) {
          want.files[leaf] = {};
        }
        // Where the system has no unnamed files, the new one waits under a hidden name.
        FolderImage seen = after;
        std::size_t waiting = 0;
        for (auto it = seen.files.begin(); it != seen.files.end();) {
          const bool own_new = replacing && IsHiddenNameOf(it->first, leaf) && it->second.empty() &&
                               before.files.count(it->first) == 0;
          waiting += own_new ? 1 : 0;
          it = own_new ? seen.files.erase(it) : std::next(it);
        }
        Require(waiting <= 1 && same_but_cleared(seen, want),
                "save mode leaves an earlier file whole until the new one is committed, and the "
                "others as they were");
      }
    }
    if (save && m_script.Bool()) {
      const std::string text = m_script.Text(20);
      const Bytes content(text.begin(), text.end());
      Require(m_channels.WriteSpan(channel, 1, content) == 0, "the chosen file can be written");
      Require(lease.Commit() == 0 && !m_channels.IsOpen(channel),
              "the lease commits the chosen file");
      if (!typed_path) {
        FolderImage want = before;
        want.files[leaf] = content;
        const FolderImage committed = ImageOf(folder);
        Require(same_but_cleared(committed, want),
                "a committed save holds its bytes under its name, and nothing else is new");
      }
      return;
    }
    Require(lease.Close() == 0 && !m_channels.IsOpen(channel), "the lease closes the chosen file");
    if (!typed_path && replacing) {
      Require(same_but_cleared(ImageOf(folder), before),
              "a save over a file that is not committed leaves the folder as it was");
    }
  }

  Script& m_script;
  std::string m_sandbox;
  GuardedFileSystem m_files;
  io::FileChannels m_channels{m_files};
  ScriptPrompts m_prompts;
  SandboxLister m_lister;
  chooser::ChooserModel m_model;
  ChooserRequest m_request;
};

}  // namespace
}  // namespace padloom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom::fuzz;
  Script script({data, size});
  ChooserRun run(script, Workspace::Fresh());
  run.Play();
  return 0;
}
