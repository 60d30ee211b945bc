/*
 * Runs the slide show's popup window: HandleMessage passes input, timer, activation and paint
 * messages to the attached session, and the session calls back to draw, measure text, set the
 * timer or close. The order is construct, Attach, Start; until Attach, messages get default
 * handling. Drawing on the window goes through m_screen, which is set to the window's own DC
 * except inside Paint, where it holds the paint DC. Text is measured on m_ownDc, so sizes can be
 * had while the window is still hidden.
 */
#include "saver/win32/ShowWindowWin32.h"

#include <algorithm>

namespace dalvane::win32 {
namespace {

constexpr const char* kClassName = "TScrnFrm";
constexpr UINT_PTR kTickTimer = 1;
constexpr COLORREF kNoticeColour = RGB(255, 255, 0);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr UINT kNoticeFormat = DT_CENTER | DT_NOPREFIX;

// The notice separates its lines with a lone carriage return.
std::string WithLineBreaks(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    // "A\rB" becomes "A\r\nB" and a final "\r" gains its "\n", while an existing "\r\n" is left as
    // it is.
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) result += '\n';
  }
  return result;
}

// The caption is UTF-8 (a file name may be in any script).
std::wstring Utf16(const std::string& text) {
  // The first call only counts the UTF-16 units. The byte count is passed explicitly, so no
  // terminator is included, and empty text gives 0 and an empty result.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The shadow keeps the text readable on a white sky as on a black night.
int ShadowOffset(int pixels) { return std::max(1, pixels / 12); }

HFONT MakeFont(int pixelHeight, const char* face) {
  // A negative height asks for the height of the characters, not of the line cell. The caller owns
  // the font and must delete it.
  return CreateFontA(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

void RegisterShowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  // A later show window in the same process finds the class already there and reuses it.
  if (GetClassInfoA(instance, kClassName, &windowClass)) return;
  // The window keeps one private DC for its whole life, which is why m_ownDc can be held and is
  // never released.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
}

}  // namespace

// The queue's callback reads m_session when it is asked, so it may be built before Attach and
// answers false until then.
ShowWindowWin32::ShowWindowWin32(HINSTANCE instance, HWND hostWindow, HWND owner)
    : m_host(hostWindow),
      m_queue([this] { return m_session != nullptr && m_session->InPasswordDialog(); }) {
  RegisterShowClass(instance, &Procedure);
  const fx::Size screen = ScreenSize();
  // Without WS_VISIBLE the window stays hidden until Start. The returned handle is not used:
  // m_hwnd is already filled in during creation, from the pointer passed last.
  CreateWindowExA(WS_EX_TOPMOST, kClassName, "ScrnFrm", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
                  GetSystemMetrics(SM_YVIRTUALSCREEN), screen.width, screen.height, owner, nullptr, instance, this);
  m_ownDc = m_hwnd != nullptr ? GetDC(m_hwnd) : nullptr;
  m_noticeFont = MakeFont(16, "Arial");
  UseOwnDc();
}

ShowWindowWin32::~ShowWindowWin32() {
  // Destroying the window still sends messages through HandleMessage, so an attached session,
  // which is not owned here, must be alive at this point.
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  if (m_noticeFont != nullptr) DeleteObject(m_noticeFont);
}

void ShowWindowWin32::UseOwnDc() {
  const fx::Size screen = ScreenSize();
  // The bounds are stored with the DC, so this has to run again whenever the window's size
  // changes.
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
      return 0;
    case WM_KEYDOWN:
    // Returning 0 keeps Alt+F4 and F10 from their default handling, so they count as plain key
    // presses.
    case WM_SYSKEYDOWN:
      m_session->KeyDown();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      m_session->MouseDown();
      return 0;
    case WM_MOUSEMOVE: {
      // The casts keep the sign: 0xFFFF must read as -1, not 65535. ClientToScreen then gives
      // desktop coordinates, the same kind CursorPos returns: x 100 in a window whose corner is at
      // -1920 becomes -1820.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(m_hwnd, &at);
      m_session->MouseMove({at.x, at.y});
      return 0;
    }
    case WM_ACTIVATE:
      // The high word tells whether the window is minimised, so only the low word is compared.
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
      // Default handling would destroy the window; here the session decides, and Close only hides
      // it.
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

// The session has just painted all of the window.
void ShowWindowWin32::ForgetPendingRepaints() { ValidateRect(m_hwnd, nullptr); }

fx::Size ShowWindowWin32::ScreenSize() const {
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

void ShowWindowWin32::ClipScreen(std::optional<fx::Rect> area) {
  HDC dc = m_screen.Dc();
  if (dc == nullptr) return;
  if (!area) {
    // A null region removes the clip; otherwise it stays in force for later drawing.
    SelectClipRgn(dc, nullptr);
    return;
  }
  // The region is copied into the DC; within a paint the system still
  // holds drawing to the area being repainted as well.
  HRGN region = CreateRectRgn(area->left, area->top, area->right, area->bottom);
  SelectClipRgn(dc, region);
  DeleteObject(region);
}

bool ShowWindowWin32::IsEightBitDisplay() const {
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

void ShowWindowWin32::SetTimerEnabled(bool enabled) {
  // SetTimer on a running timer restarts its interval, as switching it on must.
  KillTimer(m_hwnd, kTickTimer);
  // m_timerMs is read here alone, so a new interval takes effect the next time the timer is
  // enabled.
  if (enabled) SetTimer(m_hwnd, kTickTimer, static_cast<UINT>(m_timerMs), nullptr);
}

// An earlier frame is destroyed, and references got from FrameCanvas go with it.
void ShowWindowWin32::CreateFrame(fx::Size size) { m_frame = std::make_unique<DibFrame>(size.width, size.height); }

void ShowWindowWin32::UploadFrame(const core::Image& frame) {
  if (m_frame) m_frame->Upload(frame);
}

void ShowWindowWin32::FillBlack(const fx::Rect& area) {
  if (!Visible()) return;
  const RECT box{area.left, area.top, area.right, area.bottom};
  FillRect(m_screen.Dc(), &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

fx::Size ShowWindowWin32::MeasureNotice(const std::string& text) {
  const std::string lines = WithLineBreaks(text);
  HGDIOBJ old = SelectObject(m_ownDc, m_noticeFont);
  RECT box{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and grows the empty box to fit the text.
  DrawTextA(m_ownDc, lines.c_str(), static_cast<int>(lines.size()), &box, kNoticeFormat | DT_CALCRECT);
  SelectObject(m_ownDc, old);
  return {box.right - box.left, box.bottom - box.top};
}

void ShowWindowWin32::DrawNotice(const core::Notice& notice) {
  if (!Visible()) return;
  HDC dc = m_screen.Dc();
  const std::string lines = WithLineBreaks(notice.text);
  const fx::Size size = MeasureNotice(notice.text);
  // Measured with the same line breaks and format as the drawing below. A notice at 10,20
  // measuring 200 by 32 gets the box 10,20,210,52.
  RECT box{notice.at.x, notice.at.y, notice.at.x + size.width, notice.at.y + size.height};
  HGDIOBJ old = SelectObject(dc, m_noticeFont);
  SetTextColor(dc, kNoticeColour);
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  // The opaque text background covers only the letters' own cells, so the box is filled first to
  // leave no gaps beside shorter centred lines.
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawTextA(dc, lines.c_str(), static_cast<int>(lines.size()), &box, kNoticeFormat);
  SelectObject(dc, old);
}

fx::Size ShowWindowWin32::MeasureCaption(const std::string& text, int points) {
  // Points are 1/72 inch: 12 points at 96 pixels an inch give 16 pixels.
  HFONT font = MakeFont(MulDiv(points, GetDeviceCaps(m_ownDc, LOGPIXELSY), 72), "MS Sans Serif");
  HGDIOBJ old = SelectObject(m_ownDc, font);
  SIZE size{};
  GetTextExtentPoint32A(m_ownDc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(m_ownDc, old);
  DeleteObject(font);
  return {size.cx, size.cy};
}

void ShowWindowWin32::DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point textAt, int points) {
  HDC dc = m_screen.Dc();
  HFONT font = MakeFont(MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), "MS Sans Serif");
  HGDIOBJ old = SelectObject(dc, font);
  const RECT box{bar.left, bar.top, bar.right, bar.bottom};
  HBRUSH silver = CreateSolidBrush(kSilver);
  FillRect(dc, &box, silver);
  DeleteObject(silver);
  SetBkColor(dc, kSilver);
  SetBkMode(dc, OPAQUE);
  TextOutA(dc, textAt.x, textAt.y, text.c_str(), static_cast<int>(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

void ShowWindowWin32::DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) {
  const std::wstring wide = Utf16(text);
  HDC dc = m_screen.Dc();
  HFONT font = MakeFont(pixels, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  // With an opaque background the white pass would wipe out the shadow, and the photo would not
  // show between the letters.
  SetBkMode(dc, TRANSPARENT);
  // 48 pixels give a shadow offset of 4; anything under 24 gives 1.
  const int offset = ShadowOffset(pixels);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutW(dc, at.x + offset, at.y + offset, wide.c_str(), static_cast<int>(wide.size()));
  SetTextColor(dc, RGB(255, 255, 255));
  TextOutW(dc, at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

fx::Size ShowWindowWin32::MeasurePhotoCaption(const std::string& text, int pixels) {
  const std::wstring wide = Utf16(text);
  HFONT font = MakeFont(pixels, "Arial");
  HGDIOBJ old = SelectObject(m_ownDc, font);
  SIZE size{};
  GetTextExtentPoint32W(m_ownDc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(m_ownDc, old);
  DeleteObject(font);
  const int offset = ShadowOffset(pixels);
  // The shadow reaches past the letters to the right and below, so its offset is part of the size.
  return {size.cx + offset, size.cy + offset};
}

void ShowWindowWin32::Close() {
  KillTimer(m_hwnd, kTickTimer);
  ::ShowWindow(m_hwnd, SW_HIDE);
  // Told after hiding, so Visible() is already false when the session hears of it.
  m_session->Hidden();
  if (m_session->ClosingEndsProgram()) PostQuitMessage(0);
}

void ShowWindowWin32::SetScreenSaverRunning(bool running) {
  UINT scratch = 0;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &scratch, 0);
}

void ShowWindowWin32::Maximise() {
  const fx::Size screen = ScreenSize();
  // The virtual screen is read afresh, as the monitors may have changed since the window was
  // created. UseOwnDc must follow so that m_screen gets the new bounds.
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
