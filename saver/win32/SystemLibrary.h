// A library of the system directory, loaded for one call and freed after it,
// as the password providers are.
#pragma once

#include <windows.h>

#include <string>

namespace dalvane::win32 {

enum class SystemFolder { Windows, System };

// "<folder>\<name>", a backslash added only when missing.
std::string FileIn(SystemFolder folder, const char* name);

class SystemLibrary {
 public:
  explicit SystemLibrary(const char* name) : m_module(LoadLibraryA(FileIn(SystemFolder::System, name).c_str())) {}
  ~SystemLibrary() {
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return m_module != nullptr; }
  template <typename Function>
  Function Find(const char* exportName) const {
    if (m_module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, exportName)));
  }

 private:
  HMODULE m_module;
};

}  // namespace dalvane::win32
