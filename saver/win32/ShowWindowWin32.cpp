#include "saver/win32/ShowWindowWin32.h"

#include <algorithm>
#include <utility>
#include <chrono>

#include "saver/win32/WindowClass.h"

namespace dalvane::win32 {
namespace {

constexpr const char* kClassName = "TScrnFrm";
constexpr UINT_PTR kTickTimer = 1;
// Frames of moving photos, at about the display's usual refresh: the core
// draws each for its own moment, so the timer's coarseness shows no jump.
constexpr UINT_PTR kFrameTimer = 2;
constexpr UINT kFrameMilliseconds = 16;

// The keys a photo library's show may browse with; the others end it.
core::ShowKey BrowseKeyOf(WPARAM key) {
  constexpr std::pair<WPARAM, core::ShowKey> kKeys[] = {
      {VK_RIGHT, core::ShowKey::Next}, {VK_LEFT, core::ShowKey::Previous}, {VK_SPACE, core::ShowKey::Pause},
      {'I', core::ShowKey::Info},
  };
  for (const auto& [code, meaning] : kKeys) {
    if (code == key) return meaning;
  }
  return core::ShowKey::Other;
}

COLORREF ColourRef(core::Colour colour) { return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

// The show's texts are UTF-8 (a file name may be in any script).
std::wstring Utf16(std::string_view text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The notice in "Arial", the caption bar and the prompt in the system's
// "MS Sans Serif", a photo's caption in "Arial".
const char* FaceName(core::Face face) {
  switch (face) {
    case core::Face::Notice:
    case core::Face::PhotoCaption:
      return "Arial";
    case core::Face::Caption:
    case core::Face::Prompt:
    case core::Face::PromptBold:
      break;
  }
  return "MS Sans Serif";
}

HFONT MakeFont(int pixelHeight, const char* face) {
  // A negative height asks for the height of the characters, not of the line cell. The caller owns
  // the font and must delete it.
  return CreateFontA(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

}  // namespace

ShowWindowWin32::ShowWindowWin32(HINSTANCE instance, HWND hostWindow, HWND owner)
    : m_host(hostWindow),
      m_queue([this] { return m_session != nullptr && m_session->InPasswordDialog(); }) {
  RegisterWindowClass(instance, kClassName, &Procedure,
                      {static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), false, CS_OWNDC});
  const fx::Size screen = Size();
  CreateWindowExA(WS_EX_TOPMOST, kClassName, "ScrnFrm", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
                  GetSystemMetrics(SM_YVIRTUALSCREEN), screen.width, screen.height, owner, nullptr, instance, this);
  m_ownDc = m_hwnd != nullptr ? GetDC(m_hwnd) : nullptr;
  UseOwnDc();
}

ShowWindowWin32::~ShowWindowWin32() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  for (const auto& [key, font] : m_fonts) DeleteObject(font);
}

void ShowWindowWin32::UseOwnDc() {
  const fx::Size screen = Size();
  m_screen.Set(m_ownDc, {0, 0, screen.width, screen.height});
}

void ShowWindowWin32::Start() {
  // The session starts while the window is hidden, so a FillBlack or DrawNotice it asks for here
  // draws nothing.
  m_session->Start();
  ::ShowWindow(m_hwnd, SW_SHOW);
  SetForegroundWindow(m_hwnd);
  // Sends the pending WM_PAINT at once instead of leaving it until the message queue is empty.
  UpdateWindow(m_hwnd);
}

LRESULT ShowWindowWin32::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages of the window's creation arrive before the show is attached.
  if (m_session == nullptr) return Default(message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == kTickTimer) m_session->Tick();
      if (wParam == kFrameTimer) m_session->FrameDue(std::chrono::steady_clock::now());
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      m_session->KeyDown(message == WM_KEYDOWN ? BrowseKeyOf(wParam) : core::ShowKey::Other);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      m_session->MouseDown();
      return 0;
    case WM_MOUSEMOVE: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(m_hwnd, &at);
      m_session->MouseMove({at.x, at.y});
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) m_session->Activated();
      return 0;
    case WM_ACTIVATEAPP:
      if (!wParam) m_session->Deactivated();
      return 0;
    case WM_SYSCOMMAND:
      // The system would start the screen saver again over ourselves.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      return Default(message, wParam, lParam);
    case WM_CLOSE:
      m_session->CloseRequested();
      return 0;
    case WM_DISPLAYCHANGE:
      m_session->MonitorsChanged();
      return Default(message, wParam, lParam);
    default:
      return Default(message, wParam, lParam);
  }
}

void ShowWindowWin32::Paint() {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(m_hwnd, &paint);
  // The screen surface is the paint DC for the repaint, held to what needs painting.
  RECT client;
  GetClientRect(m_hwnd, &client);
  m_screen.Set(dc, {client.left, client.top, client.right, client.bottom});
  const RECT& area = paint.rcPaint;
  m_session->Repaint({area.left, area.top, area.right, area.bottom});
  EndPaint(m_hwnd, &paint);
  // The paint DC may not be used after EndPaint, so m_screen must not keep it.
  UseOwnDc();
}

void ShowWindowWin32::WantFrames(bool wanted) {
  KillTimer(m_hwnd, kFrameTimer);
  if (wanted) ::SetTimer(m_hwnd, kFrameTimer, kFrameMilliseconds, nullptr);
}

// The session has just painted all of the window.
void ShowWindowWin32::ForgetPendingRepaints() { ValidateRect(m_hwnd, nullptr); }

fx::Size ShowWindowWin32::Size() const {
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

namespace {
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* set = reinterpret_cast<core::MonitorSet*>(data);
  MONITORINFO info{};
  // GetMonitorInfoA fails unless the size is filled in first.
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  // Taken before push_back, so it is the index this monitor is about to get: 1 when one monitor is
  // already listed.
  if (info.dwFlags & MONITORINFOF_PRIMARY) set->primary = set->monitors.size();
  const RECT& r = info.rcMonitor;
  set->monitors.push_back({r.left, r.top, r.right, r.bottom});
  return TRUE;
}
}  // namespace

// Monitors in desktop coordinates; the window's corner is the virtual
// screen's, left of or above the primary when a monitor lies there.
core::MonitorSet ShowWindowWin32::Monitors() const {
  core::MonitorSet set;
  set.originX = GetSystemMetrics(SM_XVIRTUALSCREEN);
  set.originY = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The callback runs before this call returns, so handing it a pointer to a local is sound.
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&set));
  return set;
}

void ShowWindowWin32::Clip(std::optional<fx::Rect> area) {
  HDC dc = m_screen.Dc();
  if (dc == nullptr) return;
  if (!area) {
    SelectClipRgn(dc, nullptr);
    return;
  }
  // The region is copied into the DC; within a paint the system still
  // holds drawing to the area being repainted as well.
  HRGN region = CreateRectRgn(area->left, area->top, area->right, area->bottom);
  SelectClipRgn(dc, region);
  DeleteObject(region);
}

bool ShowWindowWin32::IsEightBit() const {
  return m_ownDc != nullptr && GetDeviceCaps(m_ownDc, BITSPIXEL) == 8;
}

fx::Point ShowWindowWin32::CursorPos() const {
  POINT at{};
  GetCursorPos(&at);
  return {at.x, at.y};
}

// ShowCursor moves a counter by one and the pointer shows while it is 0 or more, so steps down
// must be matched by steps up. Only the sign of delta matters.
void ShowWindowWin32::CursorStep(int delta) { ShowCursor(delta > 0 ? TRUE : FALSE); }

void ShowWindowWin32::SetTimer(std::optional<int> milliseconds) {
  // SetTimer on a running timer restarts its interval, as switching it on must.
  KillTimer(m_hwnd, kTickTimer);
  if (milliseconds) ::SetTimer(m_hwnd, kTickTimer, static_cast<UINT>(*milliseconds), nullptr);
}

void ShowWindowWin32::SetFrame(const core::Image* frame) {
  m_image = frame;
  if (frame == nullptr || frame->Empty()) {
    m_frame.reset();
    return;
  }
  const fx::Rect area = m_frame ? m_frame->ClipRect() : fx::Rect{};
  if (!m_frame || area.Width() != frame->width || area.Height() != frame->height) {
    // The old section goes first: two whole frames at once would double the peak.
    m_frame.reset();
    m_frame = std::make_unique<DibFrame>(frame->width, frame->height);
  }
}

void ShowWindowWin32::FrameChanged(const fx::Rect& area) {
  if (m_frame && m_image != nullptr) m_frame->Upload(*m_image, area);
}

void ShowWindowWin32::Fill(const fx::Rect& area, core::Colour colour) {
  if (!Visible()) return;
  const RECT box{area.left, area.top, area.right, area.bottom};
  HBRUSH brush = CreateSolidBrush(ColourRef(colour));
  FillRect(m_screen.Dc(), &box, brush);
  DeleteObject(brush);
}

HFONT ShowWindowWin32::FontFor(const core::Font& font) {
  HFONT& made = m_fonts[{font.face, font.pixels}];
  if (made == nullptr) {
    made = MakeFont(font.pixels, FaceName(font.face));
    if (font.face == core::Face::PromptBold) {
      DeleteObject(made);
      made = CreateFontA(-font.pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, FaceName(font.face));
    }
  }
  return made;
}

core::TextExtent ShowWindowWin32::MeasureText(std::string_view text, const core::Font& font) {
  const std::wstring wide = Utf16(text);
  HGDIOBJ old = SelectObject(m_ownDc, FontFor(font));
  SIZE size{};
  GetTextExtentPoint32W(m_ownDc, wide.c_str(), static_cast<int>(wide.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(m_ownDc, &metrics);
  SelectObject(m_ownDc, old);
  return {size.cx, metrics.tmHeight, metrics.tmAscent};
}

void ShowWindowWin32::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (!Visible()) return;
  const std::wstring wide = Utf16(text);
  HDC dc = m_screen.Dc();
  HGDIOBJ old = SelectObject(dc, FontFor(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColourRef(colour));
  TextOutW(dc, at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
  SelectObject(dc, old);
}

void ShowWindowWin32::Close() {
  KillTimer(m_hwnd, kTickTimer);
  KillTimer(m_hwnd, kFrameTimer);
  ::ShowWindow(m_hwnd, SW_HIDE);
  m_session->Hidden();
  if (m_session->ClosingEndsProgram()) PostQuitMessage(0);
}

void ShowWindowWin32::SetScreenSaverRunning(bool running) {
  UINT scratch = 0;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &scratch, 0);
}

void ShowWindowWin32::Maximise() {
  const fx::Size screen = Size();
  SetWindowPos(m_hwnd, HWND_TOPMOST, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
               screen.width, screen.height, SWP_NOACTIVATE);
  UseOwnDc();
}

void ShowWindowWin32::RaiseToTop() {
  // The zeros are ignored because of the two flags. Unlike Maximise, this may also activate the
  // window.
  SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ShowWindowWin32::RestoreHostWindow() {
  if (m_host == nullptr) return;
  // Enabled first, since a disabled window takes no input.
  EnableWindow(m_host, TRUE);
  SetForegroundWindow(m_host);
}

}  // namespace dalvane::win32
