// A small Windows program the Wine tests drive the saver with.
//   host-preview SAVER WIDTH HEIGHT: makes a visible window at (100, 100)
//     with a client area of WIDTH x HEIGHT filled magenta, prints its handle
//     in decimal, runs SAVER /P <handle>, prints "saver exit N", then keeps
//     the window up for 20 s so the screen can be read.
//   client-size TITLE: waits for a top-level window of that title and prints
//     "client WxH", then one line "control ID X Y W H" per child window, in
//     client coordinates; then closes the window. Its outer size comes
//     as "window WxH", its top-left corner on the screen as "position X Y".
//   press TITLE ID: sends the window a click of its control ID (WM_COMMAND).
//   window-info TITLE: prints "class NAME" and "toolwindow yes|no" for a
//     top-level window of that title, shown or not.
//   file-info FILE: prints the version resource's strings as "NAME: VALUE"
//     lines, then "version A.B.C.D" (the fixed file version), "icons N" and
//     "icon WxH DIGEST" for the first one: equal pictures, equal digests.
//   short-path PATH: prints the short (8.3) form of an existing file's path.
//   windows PROGRAM: one line per visible top-level window of processes
//     whose program file is named PROGRAM: "class=C owner=C|none tool=yes|no
//     app=yes|no taskbar=yes|no title=T". Taskbar is the system's rule: a
//     window has a button of its own when it has the app-window style, or
//     when it is neither owned nor a tool window.
//   monitors: one line per monitor as the system reports it, "monitor L T R B"
//     with " primary" after the primary one, then "virtual L T W H", the
//     virtual screen.
// Exit code 0 when it did its part, 2 when it could not.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(kMagenta);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

int HostPreview(const char* saver, int width, int height) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "PreviewHost";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "PreviewHost", "Preview Host", WS_POPUP | WS_VISIBLE, 100, 100, width,
                                height, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 2;
  UpdateWindow(window);
  const auto handle = static_cast<long long>(reinterpret_cast<std::intptr_t>(window));
  std::printf("hwnd %lld\n", handle);
  std::fflush(stdout);
  std::string commandLine = "\"" + std::string(saver) + "\" /p " + std::to_string(handle);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(saver, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return 2;
  }
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump();
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("saver exit %lu\n", code);
  std::fflush(stdout);
  const DWORD until = GetTickCount() + 20000;
  while (GetTickCount() < until) {
    Pump();
    Sleep(20);
  }
  return 0;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  RECT box;
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&box), 2);
  std::printf("control %d %ld %ld %ld %ld%s\n", GetDlgCtrlID(child), box.left, box.top, box.right - box.left,
              box.bottom - box.top, IsWindowVisible(child) ? "" : " hidden");
  return TRUE;
}

int ClientSize(const char* title) {
  HWND window = nullptr;
  for (int i = 0; i < 400 && window == nullptr; ++i) {
    window = FindWindowA(nullptr, title);
    if (window == nullptr) Sleep(100);
  }
  if (window == nullptr) return 2;
  RECT client;
  GetClientRect(window, &client);
  RECT outer;
  GetWindowRect(window, &outer);
  std::printf("client %ldx%ld\n", client.right, client.bottom);
  std::printf("window %ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top);
  std::printf("position %ld %ld\n", outer.left, outer.top);
  EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(window));
  std::fflush(stdout);
  PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}

int Press(const char* title, int id) {
  HWND window = FindWindowA(nullptr, title);
  if (window == nullptr) return 2;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  return 0;
}

int WindowInfo(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  if (window == nullptr) return 2;
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  const bool tool = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  std::printf("class %s\ntoolwindow %s\n", className, tool ? "yes" : "no");
  return 0;
}

// The strings of the first language of the version resource.
void PrintVersionStrings(const std::string& data) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) || length < sizeof(Translation)) {
    return;
  }
  const auto* translation = static_cast<const Translation*>(value);
  char block[64];
  for (const char* name : {"CompanyName", "FileDescription", "FileVersion", "LegalCopyright", "OriginalFilename",
                           "ProductName", "ProductVersion"}) {
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                  translation->codePage, name);
    if (VerQueryValueA(data.data(), block, &value, &length) && length > 0) {
      std::printf("%s: %s\n", name, static_cast<const char*>(value));
    }
  }
}

// FNV-1a over the 32-bit pixels of the icon's colour and mask bitmaps.
std::uint32_t PixelDigest(HBITMAP bitmap, std::uint32_t digest, SIZE& size) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return digest;
  size = {info.bmWidth, info.bmHeight};
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::string pixels(static_cast<std::size_t>(info.bmWidth) * info.bmHeight * 4, '\0');
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  for (const char byte : pixels) digest = (digest ^ static_cast<std::uint8_t>(byte)) * 16777619u;
  return digest;
}

void PrintIcon(const char* file) {
  std::printf("icons %u\n", ExtractIconExA(file, -1, nullptr, nullptr, 0));
  HICON icon = nullptr;
  if (ExtractIconExA(file, 0, &icon, nullptr, 1) == 0 || icon == nullptr) return;
  ICONINFO parts{};
  if (GetIconInfo(icon, &parts)) {
    SIZE size{};
    std::uint32_t digest = PixelDigest(parts.hbmColor, 2166136261u, size);
    SIZE maskSize{};
    digest = PixelDigest(parts.hbmMask, digest, maskSize);
    std::printf("icon %ldx%ld %08x\n", size.cx, size.cy, digest);
    if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
    if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
  }
  DestroyIcon(icon);
}

int FileInfo(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::string data(size, '\0');
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, data.data())) return 2;
  PrintVersionStrings(data);
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueA(data.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    std::printf("version %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  }
  PrintIcon(file);
  return 0;
}

std::string ProgramOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return {};
  char path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  const bool found = QueryFullProcessImageNameA(handle, 0, path, &length) != 0;
  CloseHandle(handle);
  if (!found) return {};
  const std::string full(path, length);
  const std::size_t slash = full.find_last_of("\\/");
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::string ClassOf(HWND window) {
  if (window == nullptr) return "none";
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM program) {
  if (!IsWindowVisible(window) || lstrcmpiA(ProgramOf(window).c_str(), reinterpret_cast<const char*>(program)) != 0) {
    return TRUE;
  }
  const LONG extended = GetWindowLongA(window, GWL_EXSTYLE);
  HWND owner = GetWindow(window, GW_OWNER);
  const bool tool = (extended & WS_EX_TOOLWINDOW) != 0;
  const bool app = (extended & WS_EX_APPWINDOW) != 0;
  const bool taskbar = app || (owner == nullptr && !tool);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  std::printf("class=%s owner=%s tool=%s app=%s taskbar=%s title=%s\n", ClassOf(window).c_str(),
              ClassOf(owner).c_str(), tool ? "yes" : "no", app ? "yes" : "no", taskbar ? "yes" : "no", title);
  return TRUE;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  std::printf("monitor %ld %ld %ld %ld%s\n", r.left, r.top, r.right, r.bottom,
              (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? " primary" : "");
  return TRUE;
}

int Monitors() {
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  std::printf("virtual %d %d %d %d\n", GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
              GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  return 0;
}

int ShortPath(const char* path) {
  char shortPath[MAX_PATH] = {};
  const DWORD length = GetShortPathNameA(path, shortPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  std::printf("%s\n", shortPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "host-preview" && argc == 5) return HostPreview(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (command == "client-size" && argc == 3) return ClientSize(argv[2]);
  if (command == "window-info" && argc == 3) return WindowInfo(argv[2]);
  if (command == "press" && argc == 4) return Press(argv[2], std::atoi(argv[3]));
  if (command == "file-info" && argc == 3) return FileInfo(argv[2]);
  if (command == "short-path" && argc == 3) return ShortPath(argv[2]);
  if (command == "monitors" && argc == 2) return Monitors();
  if (command == "windows" && argc == 3) {
    EnumWindows(PrintTopLevel, reinterpret_cast<LPARAM>(argv[2]));
    return 0;
  }
  std::fprintf(stderr,
               "usage: host-preview SAVER W H | client-size TITLE | press TITLE ID | window-info TITLE | "
               "file-info FILE | short-path PATH | windows PROGRAM | monitors\n");
  return 2;
}
