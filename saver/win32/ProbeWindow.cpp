// A full-screen, topmost, borderless window in one solid colour that reports
// what it sees on stdout and ends on the first key. The Wine tests run it to
// prove that a Windows program shows, draws and hears keys on the X display.
//
// Output lines: "args <first argument>", "bits <BITSPIXEL>", "screen <w>x<h>",
// "hwnd <decimal handle>" once shown, "key <virtual key>" at the end.
// Exit code: the virtual key, or 1 when no key came within the time limit.
#include <windows.h>

#include <cstdio>

namespace {

constexpr COLORREF kFill = RGB(32, 192, 64);
constexpr UINT_PTR kTimeLimitTimer = 1;
constexpr UINT kTimeLimitMs = 30000;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH brush = CreateSolidBrush(kFill);
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      std::printf("key %u\n", static_cast<unsigned>(wParam));
      std::fflush(stdout);
      PostQuitMessage(static_cast<int>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kTimeLimitTimer) PostQuitMessage(1);
      return 0;
    case WM_DESTROY:
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int ReportDisplay() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  std::printf("bits %d\nscreen %dx%d\n", bits, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN));
  return bits;
}

HWND CreateProbeWindow(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "DalvaneProbe";
  if (!RegisterClassA(&wc)) return nullptr;
  return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "Dalvane Probe",
                         WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
  std::printf("args %s\n", cmdLine);
  ReportDisplay();
  HWND hwnd = CreateProbeWindow(instance);
  if (!hwnd) {
    std::printf("error %lu\n", GetLastError());
    return 2;
  }
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
  SetTimer(hwnd, kTimeLimitTimer, kTimeLimitMs, nullptr);
  std::printf("hwnd %llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
  std::fflush(stdout);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(hwnd);
  return static_cast<int>(msg.wParam);
}
