#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chooser/FileChooser.h"
#include "chooser/FolderLister.h"
#include "common/Prompts.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"

namespace padloom::chooser {

// What the dialog does after Open.
enum class OpenOutcome {
  kStay,  // nothing is open; the dialog stays for another choice or Cancel
  kHide,  // strFileName is open on FileNumber, held by TakeFile(); the dialog hides itself
};

// One line of the directory list.
struct DirectoryEntry {
  std::string label;  // the root, or one folder's name
  std::string path;   // the folder that opening the line lists
  int depth = 0;      // how far the line is indented
  bool open = false;  // the listed folder or one of the folders above it
};

// The file chooser's state and behaviour: the drive, directory and file lists, the name box and
// the Open algorithm. Messages go to `prompts`; the chosen file is opened on `channels`.
class ChooserModel {
 public:
  // The lister, channels and prompts must outlive the model.
  ChooserModel(FolderLister& lister, io::FileChannels& channels, Prompts& prompts);

  // The channel on which Open opens the chosen file; set by the caller.
  std::uint8_t FileNumber = 0;
  // The full path of the file opened, or empty until one has been opened.
  std::string strFileName;

  // Takes the caller's request: FileNumber (a number that no channel has becomes 0, which every
  // open refuses), the mode, the default extension, the access and, unless empty, the pattern.
  void Configure(const ChooserRequest& request);

  // Fills the lists from the process's current directory; a folder that cannot be read shows
  // "Error accessing path" and leaves the lists empty.
  void Load();

  // The file list's pattern; the list is filtered again at once.
  void SetPattern(std::string pattern);
  const std::string& Pattern() const { return m_pattern; }
  // Open mode (the file must exist) or save mode; open mode until Configure says otherwise.
  ChooserMode Mode() const { return m_mode; }
  // The caption of the Open button, which the mode decides: "&Open" or "&Save".
  const char* OpenCaption() const;
  // The name that Open uses: a listed file's name byte for byte, or the text typed into the box.
  void SetNameText(std::string text) { m_name_text = std::move(text); }
  const std::string& NameText() const { return m_name_text; }

  // The drive list's entries, as the lister gave them.
  const std::vector<std::string>& Drives() const { return m_drives; }
  // The drive the drive list shows, or -1.
  int DriveIndex() const { return m_drive_index; }
  // The folder that the directory and file lists show.
  const std::string& Folder() const { return m_folder; }
  // The directory list: the folders from the root down to the listed one, then its subfolders.
  const std::vector<DirectoryEntry>& DirectoryEntries() const { return m_entries; }
  // The index in DirectoryEntries() of the listed folder itself.
  int ListedEntry() const { return m_listed_entry; }
  // The names in the listed folder that match the pattern, sorted without regard to case.
  const std::vector<std::string>& Files() const { return m_files; }

  // Change of the drive list: shows drive `index`'s folder, or "Error accessing drive" with the
  // other lists left where they were (the drive list keeps showing the drive chosen).
  void ChangeDrive(int index);
  // Change of the directory list: lists `folder`, or shows "Error accessing path" and stays.
  void ChangeDirectory(std::string folder);
  // Click of the file list: the name box receives file `index`'s name.
  void ClickFile(int index);
  // Click of the Open button: builds strFileName from the listed folder and the name, opens it
  // in open or save mode (in open mode with the access asked for, in save mode for reading and
  // writing), and reports a failure; after kStay strFileName is empty and no file is open on
  // FileNumber. Without a listed folder (the current one could not be told) it reports "Path not
  // found". Saving over an existing file opens a new, empty file that takes strFileName when the
  // lease is committed; until then the existing file is left whole.
  OpenOutcome Open();
  // The file that the last successful Open opened, handed over once; an empty lease otherwise.
  // A file not taken is closed with the model.
  io::FileLease TakeFile() { return std::move(m_chosen); }

 private:
  bool Show(std::string folder);
  void Filter();
  OpenOutcome OpenExisting();
  OpenOutcome OpenForSaving();
  OpenOutcome OpenReadWrite();
  // Whether the last name of `path` has an extension: a dot after its first letter.
  static bool HasExtension(const std::string& path);
  OpenOutcome Hide();
  OpenOutcome Report(int error);

  FolderLister& m_lister;
  io::FileChannels& m_channels;
  Prompts& m_prompts;

  std::string m_pattern;
  ChooserMode m_mode = ChooserMode::kOpen;
  std::string m_default_extension;
  ChooserAccess m_access = ChooserAccess::kReadWrite;
  std::string m_name_text;
  std::vector<std::string> m_drives;
  int m_drive_index = -1;
  std::string m_folder;
  FolderListing m_listing;
  std::vector<DirectoryEntry> m_entries;
  int m_listed_entry = -1;
  std::vector<std::string> m_files;
  io::FileLease m_chosen;
};

}  // namespace padloom::chooser
