#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/FileSystem.h"

namespace padloom::testing {

// Folders and files held in memory, each call answered as a POSIX system answers it: a file is an
// inode that open handles and mappings keep alive after its name is removed or renamed over, a
// new file at a name is a new identity, the writer's lock belongs to one open file, a mapping
// shares the file's bytes. Relative paths start at the root. Not modelled: permissions, links,
// sparse files (a file holds at most kMaxFileSize bytes, EFBIG past that) and the bus error of a
// store past the end of a cut file: such a store is dropped, never reported. While a file is
// mapped it can grow only to twice the length it had when first mapped (EFBIG past that).
class MemoryFileSystem final : public io::FileSystem {
 public:
  // The device of every identity the system gives.
  static constexpr std::uint64_t kDevice = 0x6d656d;
  // What PageSize answers.
  static constexpr std::size_t kPageSize = 4096;
  // The most bytes a file holds.
  static constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 30;

  // Only the root folder, "/", exists.
  MemoryFileSystem() { m_folders["/"] = NewInode(); }
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // The system's folders and the last inode given, to go back to with Restore.
  struct Snapshot {
    std::map<std::string, std::uint64_t, std::less<>> folders;
    std::uint64_t last_inode = 0;
  };
  // Taken when the system holds folders alone, nothing open or mapped.
  Snapshot Folders() const { return {m_folders, m_last_inode}; }
  // The system as it was at `snapshot`: every file gone, nothing open or mapped, copies inside
  // allowed, and the same inodes given next. The room of its lists and files stays, for the next
  // use.
  void Restore(const Snapshot& snapshot) {
    m_open.clear();
    m_mappings.clear();
    while (!m_files.empty()) {
      Drop(m_files.begin());
    }
    if (m_folders != snapshot.folders) {
      m_folders = snapshot.folders;
    }
    m_last_inode = snapshot.last_inode;
    m_copy_inside = true;
  }

  // Makes the folder `path`, as mkdir does: EEXIST when the name is taken.
  int MakeFolder(const std::string& path) {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (IsFolder(place.path) || m_files.count(place.path) != 0) {
      return EEXIST;
    }
    m_folders[std::string(place.path)] = NewInode();
    return 0;
  }
  // The whole file at `path`; nothing when no file is there.
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) const {
    const Node* node = FileAt(path);
    if (node == nullptr) {
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(node->bytes.begin(),
                                     node->bytes.begin() + static_cast<std::ptrdiff_t>(node->size));
  }
  // The whole file at `path` without a copy, valid until the file next changes; nothing when no
  // file is there.
  std::optional<std::span<const std::uint8_t>> ViewFile(const std::string& path) const {
    const Node* node = FileAt(path);
    if (node == nullptr) {
      return std::nullopt;
    }
    return std::span<const std::uint8_t>(node->bytes.data(), static_cast<std::size_t>(node->size));
  }
  // Writes `bytes` as the whole file at `path` as another program does in place: the same file
  // when one is there, a new one otherwise.
  int WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::shared_ptr<Node> node;
    if (const int error = Reach(path, true, &node); error != 0) {
      return error;
    }
    if (const int error = SetSize(*node, bytes.size()); error != 0) {
      return error;
    }
    std::copy(bytes.begin(), bytes.end(), node->bytes.begin());
    return 0;
  }
  // Cuts the file at `path` to `size` bytes, or lengthens it with zeros, as truncate does.
  int CutFile(const std::string& path, std::uint64_t size) {
    std::shared_ptr<Node> node;
    if (const int error = Reach(path, false, &node); error != 0) {
      return error;
    }
    return SetSize(*node, size);
  }
  // The names in folder `path`, each with true for a folder; empty when it names no folder.
  std::map<std::string, bool> EntriesOf(const std::string& path) const {
    std::map<std::string, bool> entries;
    VisitEntries(path, [&](std::string_view name, const std::span<const std::uint8_t>* bytes) {
      entries.emplace(name, bytes == nullptr);
    });
    return entries;
  }
  // Calls `visit(name, bytes)` for each entry of folder `path`: for a file with its bytes (valid
  // until the file next changes), for a folder with nullptr; not at all when it names no folder.
  template <typename Visit>
  void VisitEntries(const std::string& path, Visit&& visit) const {
    Place place;
    if (Walk(path, &place) != 0 || !IsFolder(place.path)) {
      return;
    }
    // The folder's path and a "/", built on the stack: a walk of the folder allocates nothing.
    std::array<char, kPathMax + 1> room;
    const std::size_t length = place.path == "/" ? 0 : place.path.size();
    std::copy(place.path.begin(), place.path.begin() + static_cast<std::ptrdiff_t>(length),
              room.begin());
    room[length] = '/';
    const std::string_view prefix(room.data(), length + 1);
    // Only the names right inside the folder, not those of folders below it.
    const auto inside = [&](const std::string& key) -> std::optional<std::string_view> {
      if (key.size() > prefix.size() && key.find('/', prefix.size()) == std::string::npos) {
        return std::string_view(key).substr(prefix.size());
      }
      return std::nullopt;
    };
    for (auto it = m_files.lower_bound(prefix);
         it != m_files.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
      if (const auto name = inside(it->first)) {
        const std::span<const std::uint8_t> bytes(it->second->bytes.data(),
                                                  static_cast<std::size_t>(it->second->size));
        visit(*name, &bytes);
      }
    }
    for (auto it = m_folders.lower_bound(prefix);
         it != m_folders.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
      if (const auto name = inside(it->first)) {
        visit(*name, static_cast<const std::span<const std::uint8_t>*>(nullptr));
      }
    }
  }
  // With false, CopyAt answers ENOSYS from now on, as a system that cannot copy inside does.
  void AllowCopyInside(bool allowed) { m_copy_inside = allowed; }
  // How many handles are open.
  std::size_t OpenHandles() const {
    return static_cast<std::size_t>(std::count_if(
        m_open.begin(), m_open.end(), [](const OpenFile& open) { return open.node != nullptr; }));
  }

  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    const bool creates =
        mode != io::OpenMode::kReadOnly && mode != io::OpenMode::kReadWriteExisting;
    if (IsFolder(place.path)) {
      return mode == io::OpenMode::kCreateNew ? EEXIST : EISDIR;
    }
    std::shared_ptr<Node> node;
    if (const auto file = m_files.find(place.path); file != m_files.end()) {
      if (place.folder_only) {
        return ENOTDIR;
      }
      if (mode == io::OpenMode::kCreateNew) {
        return EEXIST;
      }
      node = file->second;
      if (mode == io::OpenMode::kCreateEmpty) {
        static_cast<void>(SetSize(*node, 0));
      }
    } else {
      if (!creates) {
        return ENOENT;
      }
      if (place.folder_only) {
        return EISDIR;
      }
      node = NewFile(place.path);
    }
    // The lowest number that no open file holds, as the system gives.
    const auto free = std::find_if(m_open.begin(), m_open.end(),
                                   [](const OpenFile& open) { return open.node == nullptr; });
    const auto slot = static_cast<std::size_t>(free - m_open.begin());
    if (free == m_open.end()) {
      m_open.emplace_back();
    }
    m_open[slot] = OpenFile{std::move(node), mode != io::OpenMode::kReadOnly};
    *handle = kFirstHandle + static_cast<io::Handle>(slot);
    return 0;
  }
  int ReadAt(io::Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
             std::size_t* done) override {
    *done = 0;
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    if (offset > kLargestOffset) {
      return EFBIG;
    }
    const Node& node = *open->node;
    if (offset >= node.size) {
      return 0;
    }
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, node.size - offset));
    std::memmove(buffer, node.bytes.data() + offset, count);
    *done = count;
    return 0;
  }
  int WriteAt(io::Handle handle, std::uint64_t offset, const void* data, std::size_t size,
              std::size_t* done) override {
    *done = 0;
    const OpenFile* open = Find(handle);
    if (open == nullptr || !open->writable) {
      return EBADF;
    }
    if (offset > kLargestOffset || size > kLargestOffset - offset) {
      return EFBIG;
    }
    return Put(*open->node, offset, static_cast<const std::uint8_t*>(data), size, done);
  }
  int CopyAt(io::Handle from, std::uint64_t from_offset, io::Handle to, std::uint64_t to_offset,
             std::size_t size, std::size_t* done) override {
    *done = 0;
    if (!m_copy_inside) {
      return ENOSYS;
    }
    const OpenFile* source = Find(from);
    const OpenFile* target = Find(to);
    if (source == nullptr || target == nullptr || !target->writable) {
      return EBADF;
    }
    if (from_offset > kLargestOffset || to_offset > kLargestOffset ||
        size > kLargestOffset - to_offset) {
      return EFBIG;
    }
    const Node& node = *source->node;
    const std::uint64_t count =
        from_offset >= node.size ? 0 : std::min<std::uint64_t>(size, node.size - from_offset);
    if (source->node == target->node && from_offset < to_offset + count &&
        to_offset < from_offset + count) {
      return EINVAL;
    }
    const std::vector<std::uint8_t> piece(
        node.bytes.begin() + static_cast<std::ptrdiff_t>(from_offset),
        node.bytes.begin() + static_cast<std::ptrdiff_t>(from_offset + count));
    return Put(*target->node, to_offset, piece.data(), piece.size(), done);
  }
  int Sync(io::Handle handle) override { return Find(handle) == nullptr ? EBADF : 0; }
  int Close(io::Handle handle) override {
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    if (open->node->lock_holder == handle) {
      open->node->lock_holder = 0;
    }
    m_open[static_cast<std::size_t>(handle - kFirstHandle)] = OpenFile{};
    return 0;
  }
  int SizeOf(io::Handle handle, std::uint64_t* size) override {
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    *size = open->node->size;
    return 0;
  }
  int IdentityOf(io::Handle handle, io::FileIdentity* identity) override {
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    *identity = {kDevice, open->node->inode};
    return 0;
  }
  int IdentityAt(const std::string& path, io::FileIdentity* identity) override {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (const auto folder = m_folders.find(place.path); folder != m_folders.end()) {
      *identity = {kDevice, folder->second};
      return 0;
    }
    const auto file = m_files.find(place.path);
    if (file == m_files.end()) {
      return ENOENT;
    }
    if (place.folder_only) {
      return ENOTDIR;
    }
    *identity = {kDevice, file->second->inode};
    return 0;
  }
  int Remove(const std::string& path) override {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (IsFolder(place.path)) {
      return EISDIR;
    }
    const auto file = m_files.find(place.path);
    if (file == m_files.end()) {
      return ENOENT;
    }
    if (place.folder_only) {
      return ENOTDIR;
    }
    Drop(file);
    return 0;
  }
  int Rename(const std::string& from, const std::string& to) override {
    Place source;
    Place target;
    if (const int error = Walk(from, &source); error != 0) {
      return error;
    }
    if (const int error = Walk(to, &target); error != 0) {
      return error;
    }
    if (IsFolder(source.path)) {
      return RenameFolder(std::string(source.path), std::string(target.path));
    }
    const auto file = m_files.find(source.path);
    if (file == m_files.end()) {
      return ENOENT;
    }
    if (source.folder_only) {
      return ENOTDIR;
    }
    if (IsFolder(target.path)) {
      return EISDIR;
    }
    if (target.folder_only) {
      return ENOTDIR;
    }
    if (source.path == target.path) {
      return 0;
    }
    std::shared_ptr<Node> node = file->second;
    Drop(file);
    if (const auto replaced = m_files.find(target.path); replaced != m_files.end()) {
      Drop(replaced);
    }
    Name(target.path, std::move(node));
    return 0;
  }
  int SyncFolder(const std::string& path) override {
    if (path.empty()) {
      return 0;
    }
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    return IsFolder(place.path) || m_files.count(place.path) != 0 ? 0 : ENOENT;
  }
  bool FolderExists(const std::string& path) override {
    Place place;
    return path.empty() || (Walk(path, &place) == 0 && IsFolder(place.path));
  }
  std::size_t PageSize() override { return kPageSize; }
  int Map(io::Handle handle, std::uint64_t offset, std::size_t size, void** address) override {
    *address = nullptr;
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    if (!open->writable) {
      return EACCES;
    }
    if (size == 0 || offset % kPageSize != 0 || offset > kLargestOffset) {
      return EINVAL;
    }
    if (offset > kMaxFileSize || size > kMaxFileSize - offset) {
      return ENOMEM;
    }
    Node& node = *open->node;
    const auto reach = static_cast<std::size_t>(offset + size);
    // The buffer must not move while a mapping points into it, so the first one leaves room to
    // grow.
    if (node.mappings == 0) {
      node.limit = static_cast<std::size_t>(
          std::min(kMaxFileSize, 2 * std::max<std::uint64_t>(reach, node.size)));
      node.bytes.reserve(node.limit);
    }
    if (reach > node.limit) {
      return ENOMEM;
    }
    if (reach > node.bytes.size()) {
      node.bytes.resize(reach);
    }
    ++node.mappings;
    *address = node.bytes.data() + offset;
    m_mappings.push_back({*address, size, open->node});
    return 0;
  }
  int Unmap(void* address, std::size_t size) override {
    const auto mapping = std::find_if(m_mappings.begin(), m_mappings.end(), [&](const Mapping& m) {
      return m.address == address && m.size == size;
    });
    if (mapping == m_mappings.end()) {
      return EINVAL;
    }
    const std::shared_ptr<Node> node = mapping->node;
    m_mappings.erase(mapping);
    // What was stored past the end of the file is not in the file.
    if (--node->mappings == 0) {
      node->bytes.resize(static_cast<std::size_t>(node->size));
    }
    return 0;
  }
  int Lock(io::Handle handle) override {
    const OpenFile* open = Find(handle);
    if (open == nullptr || !open->writable) {
      return EBADF;
    }
    Node& node = *open->node;
    if (node.lock_holder != 0 && node.lock_holder != handle) {
      return EAGAIN;
    }
    node.lock_holder = handle;
    return 0;
  }
  int Unlock(io::Handle handle) override {
    const OpenFile* open = Find(handle);
    if (open == nullptr) {
      return EBADF;
    }
    if (open->node->lock_holder == handle) {
      open->node->lock_holder = 0;
    }
    return 0;
  }
  // No links, devices or pipes live here: a path names a file, a folder or nothing.
  int KindAt(const std::string& path, io::FileKind* kind) override {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (IsFolder(place.path)) {
      *kind = io::FileKind::kFolder;
      return 0;
    }
    if (m_files.count(place.path) == 0) {
      return ENOENT;
    }
    *kind = io::FileKind::kRegular;
    return 0;
  }
  int ListFolder(const std::string& path, std::vector<std::string>* names) override {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (!IsFolder(place.path)) {
      return m_files.count(place.path) != 0 ? ENOTDIR : ENOENT;
    }
    names->clear();
    VisitEntries(path, [&](std::string_view name, const std::span<const std::uint8_t>*) {
      names->emplace_back(name);
    });
    std::sort(names->begin(), names->end());
    return 0;
  }
  // As a file system that has no unnamed files: a replacement takes its hidden name instead.
  int OpenUnnamed(const std::string&, io::Handle*) override { return EOPNOTSUPP; }
  int LinkUnnamed(io::Handle, const std::string&) override { return EOPNOTSUPP; }

 private:
  static constexpr std::uint64_t kLargestOffset = static_cast<std::uint64_t>(INT64_MAX);
  static constexpr io::Handle kFirstHandle = 3;
  static constexpr std::size_t kNameMax = 255;
  static constexpr std::size_t kPathMax = 4096;

  struct Node {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    // At least `size` bytes; past `size` only while mapped, zeros or what a mapping stored there.
    std::vector<std::uint8_t> bytes;
    // While mapped, the most bytes the file may hold: the buffer must not move under a mapping.
    std::size_t limit = 0;
    io::Handle lock_holder = 0;
    int mappings = 0;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    bool writable = false;
  };
  struct Mapping {
    void* address = nullptr;
    std::size_t size = 0;
    std::shared_ptr<Node> node;
  };
  // Where a path leads: the absolute path without "." or "..", and whether it must name a folder
  // (it ended in "/", "." or ".."). `path` views the path looked up, or `built` when it differs.
  struct Place {
    Place() = default;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    std::string built;
    std::string_view path;
    bool folder_only = false;
  };

  using Files = std::map<std::string, std::shared_ptr<Node>, std::less<>>;

  std::uint64_t NewInode() { return ++m_last_inode; }
  // A new empty file at `path`, which names nothing yet.
  std::shared_ptr<Node> NewFile(std::string_view path) {
    std::shared_ptr<Node> node;
    if (m_spare_nodes.empty()) {
      node = std::make_shared<Node>();
    } else {
      node = std::move(m_spare_nodes.back());
      m_spare_nodes.pop_back();
    }
    node->inode = NewInode();
    Name(path, node);
    return node;
  }
  // Gives `node` the name `path`, which names nothing yet.
  void Name(std::string_view path, std::shared_ptr<Node> node) {
    if (m_spare_names.empty()) {
      m_files.emplace(path, std::move(node));
      return;
    }
    Files::node_type name = std::move(m_spare_names.back());
    m_spare_names.pop_back();
    name.key() = path;
    name.mapped() = std::move(node);
    m_files.insert(std::move(name));
  }
  // Takes the name away; the file goes too when nothing else holds it. Both keep their room for
  // the files made next (a run of a fuzz target makes a few dozen), which no handle or mapping
  // can reach any more.
  void Drop(Files::iterator file) {
    Files::node_type name = m_files.extract(file);
    std::shared_ptr<Node> node = std::move(name.mapped());
    if (node.use_count() == 1) {
      node->size = 0;
      node->bytes.clear();
      node->limit = 0;
      node->lock_holder = 0;
      node->mappings = 0;
      m_spare_nodes.push_back(std::move(node));
    }
    m_spare_names.push_back(std::move(name));
  }
  bool IsFolder(std::string_view path) const { return m_folders.count(path) != 0; }

  // Looks `path` up as the system does, through folders that must exist on the way.
  int Walk(const std::string& path, Place* place) const {
    if (IsPlain(path)) {
      // Every folder's own folder exists, so the folder of the last name settles the whole path.
      const std::size_t last = path.rfind('/');
      if (IsFolder(last == 0 ? std::string_view("/") : std::string_view(path).substr(0, last))) {
        place->path = path;
        place->folder_only = false;
        return 0;
      }
    }
    if (path.empty() || path.find('\0') != std::string::npos) {
      return ENOENT;
    }
    if (path.size() >= kPathMax) {
      return ENAMETOOLONG;
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    bool folder_only = false;
    while (at <= path.size()) {
      const std::size_t end = std::min(path.find('/', at), path.size());
      const std::string name = path.substr(at, end - at);
      at = end + 1;
      folder_only = name.empty() || name == "." || name == "..";
      if (name.size() > kNameMax) {
        return ENAMETOOLONG;
      }
      if (name.empty() || name == ".") {
        continue;
      }
      // Every name before this one must be a folder: a path cannot go on through a file.
      const std::string so_far = Joined(names);
      if (!IsFolder(so_far)) {
        return m_files.count(so_far) != 0 ? ENOTDIR : ENOENT;
      }
      if (name == "..") {
        if (!names.empty()) {
          names.pop_back();
        }
      } else {
        names.push_back(name);
      }
    }
    place->built = Joined(names);
    place->path = place->built;
    place->folder_only = folder_only && place->path != "/";
    return 0;
  }
  // True for an absolute path of names alone: no "." or "..", no empty name, none too long.
  static bool IsPlain(const std::string& path) {
    if (path.size() < 2 || path.size() >= kPathMax || path[0] != '/' || path.back() == '/') {
      return false;
    }
    // Each name by its first byte and length alone: comparing with "." and ".." as strings would
    // call memcmp for every name of every path looked up.
    std::size_t start = 1;
    for (std::size_t at = 1; at <= path.size(); ++at) {
      if (at < path.size() && path[at] == '\0') {
        return false;
      }
      if (at == path.size() || path[at] == '/') {
        const std::size_t length = at - start;
        if (length == 0 || length > kNameMax ||
            (length <= 2 && path[start] == '.' && path[at - 1] == '.')) {
          return false;
        }
        start = at + 1;
      }
    }
    return true;
  }
  static std::string Joined(const std::vector<std::string>& names) {
    if (names.empty()) {
      return "/";
    }
    std::string joined;
    for (const std::string& name : names) {
      joined += '/';
      joined += name;
    }
    return joined;
  }

  const Node* FileAt(const std::string& path) const {
    Place place;
    if (Walk(path, &place) != 0 || place.folder_only) {
      return nullptr;
    }
    const auto file = m_files.find(place.path);
    return file == m_files.end() ? nullptr : file->second.get();
  }
  // The file at `path`, made when missing and `create` is set.
  int Reach(const std::string& path, bool create, std::shared_ptr<Node>* node) {
    Place place;
    if (const int error = Walk(path, &place); error != 0) {
      return error;
    }
    if (IsFolder(place.path)) {
      return EISDIR;
    }
    if (const auto file = m_files.find(place.path); file != m_files.end()) {
      *node = file->second;
      return place.folder_only ? ENOTDIR : 0;
    }
    if (!create) {
      return ENOENT;
    }
    if (place.folder_only) {
      return EISDIR;
    }
    *node = NewFile(place.path);
    return 0;
  }
  // The open file of `handle`; nullptr when none is open on it.
  const OpenFile* Find(io::Handle handle) const {
    if (handle < kFirstHandle || static_cast<std::size_t>(handle - kFirstHandle) >= m_open.size()) {
      return nullptr;
    }
    const OpenFile& open = m_open[static_cast<std::size_t>(handle - kFirstHandle)];
    return open.node == nullptr ? nullptr : &open;
  }

  // Gives the file `size` bytes: a longer file gets zeros, and a shorter one loses what lay past
  // its new end, in a mapping too.
  static int SetSize(Node& node, std::uint64_t size) {
    if (size > kMaxFileSize) {
      return EFBIG;
    }
    const auto length = static_cast<std::size_t>(size);
    if (node.mappings == 0) {
      node.bytes.resize(length);
    } else {
      if (length > node.limit) {
        return EFBIG;
      }
      if (length > node.bytes.size()) {
        node.bytes.resize(length);
      }
      const auto low = static_cast<std::ptrdiff_t>(std::min(size, node.size));
      const auto high = static_cast<std::ptrdiff_t>(std::max(size, node.size));
      std::fill(node.bytes.begin() + low, node.bytes.begin() + high, std::uint8_t{0});
    }
    node.size = size;
    return 0;
  }
  static int Put(Node& node, std::uint64_t offset, const std::uint8_t* data, std::size_t size,
                 std::size_t* done) {
    if (size == 0) {
      return 0;
    }
    if (offset + size > node.size) {
      if (const int error = SetSize(node, offset + size); error != 0) {
        return error;
      }
    }
    std::memmove(node.bytes.data() + offset, data, size);
    *done = size;
    return 0;
  }

  int RenameFolder(const std::string& from, const std::string& to) {
    if (from == to) {
      return 0;
    }
    if (from == "/") {
      return EBUSY;
    }
    if (m_files.count(to) != 0) {
      return ENOTDIR;
    }
    const std::string inside = from + "/";
    if (to.compare(0, inside.size(), inside) == 0) {
      return EINVAL;
    }
    if (IsFolder(to)) {
      if (!EntriesOf(to).empty()) {
        return ENOTEMPTY;
      }
      m_folders.erase(to);
    }
    const auto moved = [&](const std::string& key) { return to + key.substr(from.size()); };
    std::map<std::string, std::uint64_t, std::less<>> folders;
    for (auto it = m_folders.begin(); it != m_folders.end();) {
      if (it->first == from || it->first.compare(0, inside.size(), inside) == 0) {
        folders[moved(it->first)] = it->second;
        it = m_folders.erase(it);
      } else {
        ++it;
      }
    }
    m_folders.merge(folders);
    std::map<std::string, std::shared_ptr<Node>, std::less<>> files;
    for (auto it = m_files.begin(); it != m_files.end();) {
      if (it->first.compare(0, inside.size(), inside) == 0) {
        files[moved(it->first)] = it->second;
        it = m_files.erase(it);
      } else {
        ++it;
      }
    }
    m_files.merge(files);
    return 0;
  }

  std::map<std::string, std::uint64_t, std::less<>> m_folders;  // the inode of each folder
  Files m_files;
  // Room for files and names made later: what Drop took away.
  std::vector<std::shared_ptr<Node>> m_spare_nodes;
  std::vector<Files::node_type> m_spare_names;
  // The file open on each handle from kFirstHandle on; no node where none is.
  std::vector<OpenFile> m_open;
  std::vector<Mapping> m_mappings;
  std::uint64_t m_last_inode = 0;
  bool m_copy_inside = true;
};

}  // namespace padloom::testing
