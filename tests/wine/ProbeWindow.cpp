// A full-screen, topmost, borderless window in one solid colour that reports
// what it sees on stdout and ends on the first input, as a screen saver does.
// The Wine tests run it to prove that a Windows program shows, draws and
// receives keys, buttons and mouse moves on the X display.
//
// Output lines: "args <first argument>", "bits <BITSPIXEL>", "screen <w>x<h>",
// "hwnd <decimal handle>" once shown, then what ended it: "key <virtual key>",
// "button <message>" or "moved <dx> <dy>" (the mouse went more than 10 pixels
// from where it was first seen). Exit code: the virtual key, kExitButton +
// 1/2/3 for the left/right/middle button, kExitMoved, or 1 when nothing came
// in time. Under Wine only the low 8 bits of an exit code reach the caller.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr COLORREF kFill = RGB(32, 192, 64);
constexpr UINT_PTR kTimeLimitTimer = 1;
constexpr UINT kTimeLimitMs = 30000;
constexpr int kMoveThreshold = 10;
constexpr int kExitButton = 200;
constexpr int kExitMoved = 210;

// Kept on the window (GWLP_USERDATA), not in globals.
struct ProbeState {
  bool seenMouse = false;
  POINT firstMouse{};
};

void EndWith(int code) { PostQuitMessage(code); }

void OnMouseMove(ProbeState& state, LPARAM lParam) {
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!state.seenMouse) {
    state.seenMouse = true;
    state.firstMouse = at;
    return;
  }
  const int dx = at.x - state.firstMouse.x;
  const int dy = at.y - state.firstMouse.y;
  if (std::abs(dx) > kMoveThreshold || std::abs(dy) > kMoveThreshold) {
    std::printf("moved %d %d\n", dx, dy);
    std::fflush(stdout);
    EndWith(kExitMoved);
  }
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<ProbeState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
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
      EndWith(static_cast<int>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      std::printf("button %u\n", msg);
      std::fflush(stdout);
      EndWith(kExitButton + (msg == WM_LBUTTONDOWN ? 1 : msg == WM_RBUTTONDOWN ? 2 : 3));
      return 0;
    case WM_MOUSEMOVE:
      if (state) OnMouseMove(*state, lParam);
      return 0;
    case WM_TIMER:
      if (wParam == kTimeLimitTimer) EndWith(1);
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

HWND CreateProbeWindow(HINSTANCE instance, ProbeState& state) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "DalvaneProbe";
  if (!RegisterClassA(&wc)) return nullptr;
  return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "Dalvane Probe",
                         WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, &state);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
  std::printf("args %s\n", cmdLine);
  ReportDisplay();
  ProbeState state;
  HWND hwnd = CreateProbeWindow(instance, state);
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
