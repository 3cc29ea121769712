/*
 * Keeps the lists and the name box of a file chooser and turns the user's choice into an open
 * file. Load and the two Change methods go through Show, which reads a folder and rebuilds the
 * lists, with Filter picking the files that match the pattern. Open joins the listed folder and
 * the name, then follows the open or the save path. Success ends with a lease in m_chosen for
 * TakeFile; errors end in Report, which leaves no name and no open channel.
 */
#include "chooser/ChooserModel.h"

#include <algorithm>
#include <utility>

#include "chooser/ChooserPaths.h"
#include "chooser/ChooserTexts.h"
#include "chooser/PatternMatch.h"
#include "common/AsciiCase.h"
#include "io/FileError.h"
#include "io/FileReplacement.h"

namespace padloom::chooser {
namespace {

void SortNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = ascii::Upper(a);
    const std::string upper_b = ascii::Upper(b);
    // Names that differ only in case fall back to byte order, which keeps the sort stable between
    // listings: "A.TXT" comes before "a.txt".
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
}

bool EndsWithInAnyCase(const std::string& path, const std::string& ending) {
  return path.size() >= ending.size() &&
         ascii::EqualIgnoringCase(std::string_view(path).substr(path.size() - ending.size()),
                                  ending);
}

}  // namespace

ChooserModel::ChooserModel(FolderLister& lister, io::FileChannels& channels, Prompts& prompts)
    : m_lister(lister), m_channels(channels), m_prompts(prompts), m_pattern(kDefaultPattern) {}

void ChooserModel::Configure(const ChooserRequest& request) {
  const bool numbered =
      request.file_number >= 0 && request.file_number <= io::FileChannels::kMaxChannel;
  // The range is checked on the wider number, because narrowing alone would turn 257 into channel
  // 1.
  FileNumber = static_cast<std::uint8_t>(numbered ? request.file_number : 0);
  m_mode = request.mode;
  m_default_extension = request.default_extension;
  m_access = request.access;
  // An empty pattern in the request keeps the current one, at first kDefaultPattern.
  if (!request.pattern.empty()) {
    SetPattern(request.pattern);
  }
}

void ChooserModel::Load() {
  m_drives = m_lister.Drives();
  m_folder = m_lister.CurrentFolder();
  m_drive_index = DriveOf(m_folder, m_drives);
  if (!Show(m_folder)) {
    m_prompts.Tell(kListErrorTitle, kErrorAccessingPath);
  }
}

void ChooserModel::SetPattern(std::string pattern) {
  m_pattern = std::move(pattern);
  // Before Load the listing is empty, so this only records the pattern; Show applies it later.
  Filter();
}

const char* ChooserModel::OpenCaption() const {
  return m_mode == ChooserMode::kSave ? kSaveCaption : kOpenCaption;
}

// Takes its own copy: callers may pass a path held by the entries that this rebuilds.
bool ChooserModel::Show(std::string folder) {
  // Read into a local first, so that a folder that cannot be listed leaves the folder, the entries
  // and the files as they were.
  FolderListing listing;
  if (!m_lister.List(folder, &listing)) {
    return false;
  }
  m_folder = std::move(folder);
  m_listing = std::move(listing);
  SortNames(m_listing.folders);
  SortNames(m_listing.files);

  m_entries.clear();
  const std::vector<FolderStep> steps = FolderSteps(m_folder);
  // The steps are indented by their own position and the subfolders one level below the last.
  // Three steps get depths 0, 1 and 2, the listed entry is 2, and each subfolder has depth 3.
  for (const FolderStep& step : steps) {
    m_entries.push_back(
        DirectoryEntry{step.label, step.path, static_cast<int>(m_entries.size()), true});
  }
  m_listed_entry = static_cast<int>(m_entries.size()) - 1;
  for (const std::string& name : m_listing.folders) {
    m_entries.push_back(
        DirectoryEntry{name, JoinPath(m_folder, name), static_cast<int>(steps.size()), false});
  }
  Filter();
  return true;
}

void ChooserModel::Filter() {
  m_files.clear();
  // Works from the names already read, so a new pattern needs no further disk access, and the
  // sorted order carries over.
  for (const std::string& name : m_listing.files) {
    if (MatchesPattern(m_pattern, name)) {
      m_files.push_back(name);
    }
  }
}

void ChooserModel::ChangeDrive(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size()) {
    return;
  }
  m_drive_index = index;
  std::string folder;
  // The drive's folder must be known before Show can list it; failure of either step gives the
  // same message.
  if (!m_lister.DriveFolder(m_drives[static_cast<std::size_t>(index)], &folder) || !Show(folder)) {
    m_prompts.Tell(kListErrorTitle, kErrorAccessingDrive);
  }
}

void ChooserModel::ChangeDirectory(std::string folder) {
  if (!Show(std::move(folder))) {
    m_prompts.Tell(kListErrorTitle, kErrorAccessingPath);
  }
}

void ChooserModel::ClickFile(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < m_files.size()) {
    m_name_text = m_files[static_cast<std::size_t>(index)];
  }
}

OpenOutcome ChooserModel::Open() {
  // Drops an earlier choice that was not taken, so that after a failure below TakeFile returns an
  // empty lease.
  m_chosen = io::FileLease();
  if (m_folder.empty()) {
    // Joined to nothing, the name would land in the root folder.
    return Report(io::kPathNotFound);
  }
  strFileName = JoinPath(m_folder, m_name_text);
  return m_mode == ChooserMode::kSave ? OpenForSaving() : OpenExisting();
}

OpenOutcome ChooserModel::OpenExisting() {
  // Opening for reading first keeps open mode from ever creating a file.
  int error = m_channels.OpenForReading(FileNumber, strFileName);
  // Only a missing file is retried with the default extension: with ".ext", "run" is tried as
  // "run.ext", but "run.txt" is not. The name changes only if the retry succeeds; otherwise the
  // first error is reported.
  if (error == io::kFileNotFound && !m_default_extension.empty() && !HasExtension(strFileName)) {
    const std::string with_extension = strFileName + m_default_extension;
    if (m_channels.OpenForReading(FileNumber, with_extension) == 0) {
      strFileName = with_extension;
      error = 0;
    }
  }
  if (error != 0) {
    return Report(error);
  }
  if (m_access == ChooserAccess::kReadOnly) {
    return Hide();
  }
  // The channel still holds the file opened for reading and must be freed before the same number
  // can be opened again.
  if (const int error = m_channels.Close(FileNumber); error != 0) {
    return Report(error);
  }
  // A file gone since it was opened for reading is not made again, empty.
  if (const int error = m_channels.OpenExisting(FileNumber, strFileName); error != 0) {
    return Report(error);
  }
  return Hide();
}

OpenOutcome ChooserModel::OpenForSaving() {
  // With ".ext" as the default, "run.EXT" stays, while "run.txt" becomes "run.txt.ext". An empty
  // default matches every name and adds nothing.
  if (!EndsWithInAnyCase(strFileName, m_default_extension)) {
    strFileName += m_default_extension;
  }
  // Opening for reading tests whether there is a file to overwrite. Any failure, not just a
  // missing file, moves on to OpenReadWrite, whose own error is the one reported.
  if (m_channels.OpenForReading(FileNumber, strFileName) != 0) {
    return OpenReadWrite();
  }
  if (const int error = m_channels.Close(FileNumber); error != 0) {
    return Report(error);
  }
  // The channel is already closed here, so after a No clearing the name is enough to keep the
  // promise of kStay.
  if (!m_prompts.Ask(kOverwriteTitle, OverwriteQuestion(strFileName))) {
    strFileName.clear();
    return OpenOutcome::kStay;
  }
  // The new file is written beside the name and takes it only when the command commits the lease:
  // the old file stays whole until then, and a link of that name is replaced, not written through.
  io::FileReplacement replacement(m_channels, FileNumber, strFileName);
  if (const int error = replacement.Begin(); error != 0) {
    return Report(error);
  }
  // The lease takes over the replacement, whereas Hide leases a channel opened directly on the
  // chosen name.
  m_chosen = io::FileLease(m_channels, std::move(replacement));
  return OpenOutcome::kHide;
}

bool ChooserModel::HasExtension(const std::string& path) {
  const std::size_t name = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  // The dot must lie in the last name and not start it. In "/a/r.x" the slash is at 2 and the dot
  // at 4, so there is an extension; "/a/.run" and "/a.b/run" have none.
  return dot != std::string::npos && (name == std::string::npos || dot > name + 1);
}

OpenOutcome ChooserModel::OpenReadWrite() {
  if (const int error = m_channels.Open(FileNumber, strFileName); error != 0) {
    return Report(error);
  }
  return Hide();
}

OpenOutcome ChooserModel::Hide() {
  m_chosen = io::FileLease(m_channels, FileNumber, strFileName);
  return OpenOutcome::kHide;
}

// Errors from every open path end here, so the name and the channel are reset together; the result
// of the final Close is ignored, as the user has already been told of the failure.
OpenOutcome ChooserModel::Report(int error) {
  m_prompts.Tell(kFileIoErrorTitle, OpenErrorText(error));
  strFileName.clear();
  // An empty strFileName promises the caller that nothing is open on its channel, also when the
  // failure was that the channel was open already.
  m_channels.Close(FileNumber);
  return OpenOutcome::kStay;
}

}  // namespace padloom::chooser
