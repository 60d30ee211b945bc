#include "saver/win32/DirectoryWatcher.h"

#include <algorithm>

namespace dalvane::win32 {
namespace {

using core::FolderChange;

// Network shares refuse change buffers over 64 KB.
constexpr DWORD kBufferBytes = 64 * 1024;
constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

// False also for a path that no longer exists, since its attributes cannot be read.
bool IsFolder(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Deleted while a handle (a watch) keeps it: the name stays until the last
// handle goes, and no change says so.
bool DeletePending(HANDLE folder) {
  FILE_STANDARD_INFO information{};
  return GetFileInformationByHandleEx(folder, FileStandardInfo, &information, sizeof information) != FALSE &&
         information.DeletePending != FALSE;
}

bool Within(const std::filesystem::path& folder, const std::filesystem::path& root) {
  // Compares whole path components, so C:\Pics2 is not within C:\Pics, while C:\Pics itself is.
  const auto [end, ignored] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
  return end == root.end();
}

}  // namespace

struct DirectoryWatcher::Tree {
  std::filesystem::path root;
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  OVERLAPPED overlapped{};
  std::vector<DWORD> buffer = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));  // DWORD-aligned, as asked
  std::filesystem::path renamedFrom;  // an old name waiting for its new one
  std::optional<std::string> identity;  // of the folder when its watch began

  bool Arm() {
    ResetEvent(event);
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event;
    return ReadDirectoryChangesW(folder, buffer.data(), kBufferBytes, TRUE, kFilter, nullptr, &overlapped, nullptr) !=
           FALSE;
  }
  ~Tree() {
    if (folder != INVALID_HANDLE_VALUE) {
      CancelIo(folder);
      CloseHandle(folder);
    }
    if (event != nullptr) CloseHandle(event);
  }
};

DirectoryWatcher::DirectoryWatcher() : m_interrupt(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

DirectoryWatcher::~DirectoryWatcher() {
  m_trees.clear();
  if (m_interrupt != nullptr) CloseHandle(m_interrupt);
}

bool DirectoryWatcher::Watch(const std::filesystem::path& folder) {
  // A tree whose folder was deleted or moved away under its watch is let
  // go, so the folder can go and one made in its place is watched.
  std::erase_if(m_trees, [&](const std::unique_ptr<Tree>& tree) {
    return tree->root == folder && (DeletePending(tree->folder) || Identity(folder) != tree->identity);
  });
  for (const std::unique_ptr<Tree>& tree : m_trees) {
    if (Within(folder, tree->root)) return true;
  }
  // One wait holds the interrupt and the trees.
  if (m_interrupt == nullptr || m_trees.size() + 1 >= MAXIMUM_WAIT_OBJECTS) return false;
  auto tree = std::make_unique<Tree>();
  tree->root = folder;
  tree->folder = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  // A folder that cannot be opened cannot be listed either.
  if (tree->folder == INVALID_HANDLE_VALUE) return true;
  tree->identity = Identity(folder);
  tree->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (tree->event == nullptr || !tree->Arm()) return false;
  m_trees.push_back(std::move(tree));
  return true;
}

void DirectoryWatcher::Interrupt() {
  if (m_interrupt != nullptr) SetEvent(m_interrupt);
}

std::vector<FolderChange> DirectoryWatcher::Wait(std::chrono::milliseconds limit) {
  std::vector<HANDLE> handles{m_interrupt};
  for (const std::unique_ptr<Tree>& tree : m_trees) handles.push_back(tree->event);
  const DWORD timeout = static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(limit.count(), INFINITE - 1));
  const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeout);
  std::vector<FolderChange> changes;
  if (woken == WAIT_OBJECT_0 || woken < WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + handles.size()) return changes;
  std::erase_if(m_trees, [&](const std::unique_ptr<Tree>& tree) {
    if (WaitForSingleObject(tree->event, 0) != WAIT_OBJECT_0) return false;
    if (ReadChanges(*tree, changes)) return false;
    changes.push_back(FolderChange{FolderChange::Kind::Gone, tree->root, {}, true});
    return true;
  });
  return changes;
}

std::optional<std::string> DirectoryWatcher::Identity(const std::filesystem::path& folder) {
  const HANDLE opened = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(opened, &information) != FALSE &&
                     (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !DeletePending(opened);
  CloseHandle(opened);
  if (!known) return std::nullopt;
  return std::to_string(information.dwVolumeSerialNumber) + ":" + std::to_string(information.nFileIndexHigh) + ":" +
         std::to_string(information.nFileIndexLow);
}

bool DirectoryWatcher::ReadChanges(Tree& tree, std::vector<FolderChange>& changes) {
  DWORD bytes = 0;
  const bool read = GetOverlappedResult(tree.folder, &tree.overlapped, &bytes, FALSE) != FALSE;
  // The watch itself failed: its folder has gone.
  if (!read && GetLastError() != ERROR_NOTIFY_ENUM_DIR) return false;
  // Nothing read: more changed than the buffer held, and they are lost.
  if (!read || bytes == 0) changes.push_back(FolderChange{});
  for (DWORD at = 0; read && bytes > 0;) {
    const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
        reinterpret_cast<const char*>(tree.buffer.data()) + at);
    const std::filesystem::path path = tree.root / std::wstring(record->FileName, record->FileNameLength / sizeof(WCHAR));
    // An old name with no new one after it: moved out of the tree.
    if (!tree.renamedFrom.empty() && record->Action != FILE_ACTION_RENAMED_NEW_NAME) {
      changes.push_back(FolderChange{FolderChange::Kind::Removed, tree.renamedFrom, {}, false});
      tree.renamedFrom.clear();
    }
    switch (record->Action) {
      case FILE_ACTION_ADDED:
        changes.push_back(FolderChange{FolderChange::Kind::Added, path, {}, IsFolder(path)});
        break;
      case FILE_ACTION_MODIFIED:
        // Written again (a copy going on, or done): known pictures are not
        // added twice, and one read while it was incomplete is tried again.
        if (!IsFolder(path)) changes.push_back(FolderChange{FolderChange::Kind::Added, path, {}, false});
        break;
      case FILE_ACTION_REMOVED:
        changes.push_back(FolderChange{FolderChange::Kind::Removed, path, {}, false});
        break;
      case FILE_ACTION_RENAMED_OLD_NAME:
        tree.renamedFrom = path;
        break;
      case FILE_ACTION_RENAMED_NEW_NAME:
        if (tree.renamedFrom.empty()) {
          changes.push_back(FolderChange{FolderChange::Kind::Added, path, {}, IsFolder(path)});
        } else {
          changes.push_back(FolderChange{FolderChange::Kind::Renamed, tree.renamedFrom, path, IsFolder(path)});
        }
        tree.renamedFrom.clear();
        break;
      default:
        break;
    }
    if (record->NextEntryOffset == 0) break;
    at += record->NextEntryOffset;
  }
  if (!tree.renamedFrom.empty()) {
    changes.push_back(FolderChange{FolderChange::Kind::Removed, tree.renamedFrom, {}, false});
    tree.renamedFrom.clear();
  }
  // The watch cannot be set again: its folder has gone.
  return tree.Arm();
}

}  // namespace dalvane::win32
