// A small Windows program the Wine tests drive the saver with.
//   host-preview SAVER WIDTH HEIGHT: makes a visible window at (100, 100)
//     with a client area of WIDTH x HEIGHT filled magenta, prints its handle
//     in decimal, runs SAVER /P <handle>, prints "saver exit N", then keeps
//     the window up for 20 s so the screen can be read.
//   client-size TITLE: waits for a top-level window of that title and prints
//     "client WxH", then one line "control ID X Y W H" per child window, in
//     client coordinates; then closes the window. Its outer size comes
//     as "window WxH".
//   press TITLE ID: sends the window a click of its control ID (WM_COMMAND).
//   window-info TITLE: prints "class NAME" and "toolwindow yes|no" for a
//     top-level window of that title, shown or not.
// Exit code 0 when it did its part, 2 when it could not.
#include <windows.h>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "host-preview" && argc == 5) return HostPreview(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (command == "client-size" && argc == 3) return ClientSize(argv[2]);
  if (command == "window-info" && argc == 3) return WindowInfo(argv[2]);
  if (command == "press" && argc == 4) return Press(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: host-preview SAVER W H | client-size TITLE | press TITLE ID | window-info TITLE\n");
  return 2;
}
