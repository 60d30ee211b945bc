#include "saver/win32/FolderChooser.h"

#include <shobjidl.h>

#include <optional>
#include <string>

namespace dalvane::win32 {
namespace {

// COM for this thread while the chooser is up; a thread that had it
// already keeps it.
class ComApartment {
 public:
  ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(m_result)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT m_result;
};

// Releases a COM object when it goes out of scope.
template <typename T>
struct Released {
  T* object = nullptr;
  ~Released() {
    if (object != nullptr) object->Release();
  }
};

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The path in the ANSI code page; nothing when a letter has no place in it
// (no best-fit stand-ins: they would name another folder).
std::optional<std::string> Ansi(const wchar_t* path) {
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, nullptr, 0, nullptr, &lost);
  if (length <= 0 || lost) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, text.data(), length, nullptr, &lost);
  text.resize(static_cast<std::size_t>(length) - 1);
  if (lost) return std::nullopt;
  return text;
}

void OpenAt(IFileOpenDialog& dialog, const std::string& startFolder) {
  if (startFolder.empty()) return;
  Released<IShellItem> folder;
  if (SUCCEEDED(SHCreateItemFromParsingName(Wide(startFolder).c_str(), nullptr, IID_PPV_ARGS(&folder.object)))) {
    dialog.SetFolder(folder.object);
  }
}

}  // namespace

core::FolderChoice ChooseFolder(HWND owner, const std::string& startFolder, const char* title) {
  const ComApartment com;
  Released<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.object)))) {
    return {};
  }
  DWORD options = 0;
  dialog.object->GetOptions(&options);
  dialog.object->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog.object->SetTitle(Wide(title).c_str());
  OpenAt(*dialog.object, startFolder);
  // Cancelled or failed alike: nothing chosen.
  if (FAILED(dialog.object->Show(owner))) return {};
  Released<IShellItem> chosen;
  if (FAILED(dialog.object->GetResult(&chosen.object))) return {};
  wchar_t* path = nullptr;
  if (FAILED(chosen.object->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  const std::optional<std::string> ansi = Ansi(path);
  CoTaskMemFree(path);
  if (!ansi) return {core::FolderChoice::Result::Unnamable, ""};
  return {core::FolderChoice::Result::Chosen, *ansi};
}

}  // namespace dalvane::win32
