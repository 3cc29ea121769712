#include "io/FileReplacement.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "io/FileError.h"
#include "io/PathNames.h"

namespace padloom::io {
namespace {

// How many hidden names are tried before the folder is taken to refuse new files.
constexpr int kHiddenTries = 100;
constexpr const char* kHiddenMark = ".padloom-";

// The longest name a folder holds (in bytes; as many UTF-16 units on Windows, never fewer), and
// the most digits of an attempt's number.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kAttemptDigits = 2;
static_assert(kHiddenTries <= 100, "an attempt's number has at most two digits");

// ".NAME.padloom-": what every hidden name of the target NAME begins with. A NAME too long for
// that to fit a folder is cut, at the start of a character, so that every hidden name fits.
std::string HiddenStem(const std::string& target) {
  std::string leaf = NameOf(target);
  const std::size_t room = kNameMax - 1 - std::strlen(kHiddenMark) - kAttemptDigits;
  if (leaf.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    leaf.resize(cut);
  }
  // Built by appending: GCC 12 warns, wrongly, about a prefix added with operator+.
  std::string stem = ".";
  stem += leaf;
  stem += kHiddenMark;
  return stem;
}

bool IsHiddenNameOf(const std::string& name, const std::string& stem) {
  if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int MayReplace(FileChannels& channels, const std::string& path, bool* may) {
  FileKind kind = FileKind::kRegular;
  const int error = channels.KindAt(path, &kind);
  if (error == kFileNotFound || error == kPathNotFound) {
    // Nothing that could be lost is there; creating the new file tells what is wrong, if anything.
    *may = true;
    return kNoError;
  }
  *may = error == kNoError && kind == FileKind::kRegular;
  return error;
}

FileReplacement::FileReplacement(FileChannels& channels, int channel, std::string target)
    : m_channels(&channels), m_channel(channel), m_target(std::move(target)) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : m_channels(other.m_channels),
      m_channel(other.m_channel),
      m_target(std::move(other.m_target)),
      m_open(std::exchange(other.m_open, false)),
      m_hidden(std::move(other.m_hidden)) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Discard();
    m_channels = other.m_channels;
    m_channel = other.m_channel;
    m_target = std::move(other.m_target);
    m_open = std::exchange(other.m_open, false);
    m_hidden = std::move(other.m_hidden);
  }
  return *this;
}

std::string FileReplacement::HiddenName(int attempt) const {
  return JoinPath(FolderOf(m_target), HiddenStem(m_target) + std::to_string(attempt));
}

void FileReplacement::RemoveLeftOvers() {
  const std::string folder = FolderOf(m_target);
  std::vector<std::string> names;
  if (m_channels->ListFolder(folder, &names) != kNoError) {
    return;
  }
  // A process that was killed cannot take its hidden file away; this is the next chance. Only the
  // names of this target go, so another target's replacement under way is left alone.
  const std::string stem = HiddenStem(m_target);
  for (const std::string& name : names) {
    if (IsHiddenNameOf(name, stem)) {
      static_cast<void>(m_channels->Remove(JoinPath(folder, name)));
    }
  }
}

int FileReplacement::Begin() {
  if (m_channels == nullptr) {
    return kBadFileNumber;
  }
  if (m_open) {
    return kFileAlreadyOpen;
  }
  bool may = false;
  if (const int error = MayReplace(*m_channels, m_target, &may); error != kNoError) {
    return error;
  }
  if (!may) {
    return kPathFileAccess;
  }
  RemoveLeftOvers();
  bool refused = false;
  int error = m_channels->CreateUnnamed(m_channel, m_target, &refused);
  if (refused) {
    error = CreateHidden();
  }
  m_open = error == kNoError;
  return error;
}

int FileReplacement::CreateHidden() {
  int error = kFileAlreadyExists;
  for (int attempt = 0; attempt < kHiddenTries && error == kFileAlreadyExists; ++attempt) {
    m_hidden = HiddenName(attempt);
    error = m_channels->CreateNew(m_channel, m_hidden);
  }
  if (error != kNoError) {
    m_hidden.clear();
  }
  return error;
}

int FileReplacement::NameUnnamed() {
  // linkat never replaces a name, so the file gets a fresh hidden one, and the rename that
  // follows replaces the target in one step.
  int error = kFileAlreadyExists;
  for (int attempt = 0; attempt < kHiddenTries && error == kFileAlreadyExists; ++attempt) {
    const std::string name = HiddenName(attempt);
    error = m_channels->LinkUnnamed(m_channel, name);
    if (error == kNoError) {
      m_hidden = name;
    }
  }
  return error;
}

int FileReplacement::Commit() {
  if (!m_open) {
    return kBadFileNumber;
  }
  m_open = false;
  const bool unnamed = m_hidden.empty();
  int error = m_channels->Sync(m_channel);
  if (error == kNoError && unnamed) {
    error = NameUnnamed();
  }
  const int closed = m_channels->Close(m_channel);
  if (error == kNoError) {
    error = closed;
  }
  if (error == kNoError) {
    // Looked at again just before the rename, which would replace whatever is there by then.
    bool may = false;
    error = MayReplace(*m_channels, m_target, &may);
    if (error == kNoError && !may) {
      error = kPathFileAccess;
    }
  }
  if (error == kNoError) {
    error = m_channels->Rename(m_hidden, m_target);
  }
  if (error != kNoError) {
    if (!m_hidden.empty()) {
      static_cast<void>(m_channels->Remove(m_hidden));
    }
    m_hidden.clear();
    return error;
  }
  m_hidden.clear();
  // The file is whole under its name; a folder that cannot sync its names has still renamed it.
  static_cast<void>(m_channels->SyncFolder(FolderOf(m_target)));
  return kNoError;
}

int FileReplacement::Discard() {
  if (!m_open) {
    return kNoError;
  }
  m_open = false;
  const int closed = m_channels->Close(m_channel);
  if (!m_hidden.empty()) {
    static_cast<void>(m_channels->Remove(m_hidden));
    m_hidden.clear();
  }
  return closed;
}

}  // namespace padloom::io
