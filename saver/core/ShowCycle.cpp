// Show start, the timer cycle, picture loading and notices.
#include "saver/core/ShowCycle.h"

#include <algorithm>

#include "effects/RunEffect.h"
#include "saver/core/Stretch.h"

namespace dalvane::core {

namespace {
// Every transition of the show starts paced: no input seen yet, in or out
// of the password dialog.
constexpr std::int32_t kNoInputSeen = 0;
constexpr std::int32_t kNoDialogInputSeen = 0;
}  // namespace

int BlockDelayForSpeed(int speed) { return (301 - speed) * 100; }

std::uint8_t BlockSizeForScreen(Size screen) {
  int block = screen.width < 800 ? 5 : 8;
  // The grid is one pixel wider and taller than the screen.
  auto blocksAcross = [&](int pixels) { return (pixels + 1 + block - 1) / block; };
  while (blocksAcross(screen.width) > 255 || blocksAcross(screen.height) > 255) ++block;
  return static_cast<std::uint8_t>(std::min(block, 255));
}

ShowCycle::ShowCycle(ShowServices services) : m_services(services) {}

void ShowCycle::FormCreate() {
  m_inPasswordDialog = false;
  m_skipPicture = false;
  m_lowColour = false;
  if (m_services.window.IsEightBitDisplay()) {
    m_lowColour = true;
    m_skipPicture = true;
  }
  m_screen = m_services.window.ScreenSize();
  m_verticalOffset = VerticalOffset(m_screen.width, m_screen.height);
  m_pictures = PictureList();
}

void ShowCycle::FormShow() {
  ShowWindow& window = m_services.window;
  const LiveSettings& settings = m_services.settings;
  m_lastMousePos = window.CursorPos();
  // The separator is appended even when the folder already ends in one.
  m_pictureFolder = settings.ImageDir() + m_services.pathSeparator;
  window.SetTimerInterval(settings.DelaySeconds() * 1000);
  window.SetTimerEnabled(false);
  m_showCaptions = settings.CaptionsOn() && settings.CaptionsVisible();
  m_noticeTop = 1;
  window.CursorStep(-1);
  m_screen = window.ScreenSize();
  window.CreateFrame(m_screen);
  m_frame = Image(m_screen.width, m_screen.height);
  m_picture = Image();
  m_blockDelay = BlockDelayForSpeed(settings.Speed());
  m_pictures.StartShow(m_services.random);
  m_plainNext = true;
  LoadIt();
  if (!m_skipPicture && !m_lowColour) ComposePicture();
  window.UploadFrame(m_frame);
  window.SetTimerEnabled(true);
}

void ShowCycle::TimerTick() {
  if (m_pictures.ClosingDue()) {
    m_picture = m_services.pictures.Closing(m_screen);
    m_skipPicture = false;
    m_caption.clear();
    m_pictures.TakeClosingTurn();
    if (!m_services.settings.TransitionsOn()) m_plainNext = true;
  } else {
    LoadIt();
  }
  if (!m_skipPicture && !m_lowColour) {
    ComposeAndUpload();
    FormPaint();
  }
}

void ShowCycle::FormPaint() {
  ShowWindow& window = m_services.window;
  if (m_lowColour) m_skipPicture = true;
  window.SetTimerEnabled(false);
  std::uint8_t effectType = m_pictures.TakeNextEffect();
  const std::uint8_t blockSize = BlockSizeForScreen(m_screen);
  if (m_plainNext) {
    effectType = 0;
    m_plainNext = false;
  }
  if (!m_skipPicture) {
    fx::RunEffect(effectType, window.FrameCanvas(), window.ScreenCanvas(), blockSize,
                  static_cast<std::int16_t>(m_blockDelay), kNoInputSeen, kNoDialogInputSeen, window.Queue(),
                  m_services.random);
    if (m_showCaptions) CaptionIt();
  }
  // Switching the timer on restarts its interval: the next tick comes one
  // delay after the transition has finished, however long it took.
  window.SetTimerEnabled(true);
}

void ShowCycle::LoadIt() {
  std::string reason = kReasonNotFound;
  bool damaged = false;
  if (!m_lowColour) m_skipPicture = false;
  const int position = m_pictures.PicturePos();
  const std::string path = m_pictureFolder + m_pictures.Name(position);
  bool found = false;
  if (!m_lowColour) {
    PictureLoad load = m_services.pictures.Load(path, m_screen);
    found = load.status != PictureStatus::NotFound;
    if (load.status == PictureStatus::Loaded) {
      m_picture = std::move(load.image);
      m_caption = m_pictures.Caption(position);
      // The picture that replaces the notice paints over it.
      m_notice.reset();
      if (!m_services.settings.TransitionsOn()) m_plainNext = true;
    } else if (load.status == PictureStatus::Damaged) {
      damaged = true;
      m_skipPicture = true;
      reason = kReasonDamaged;
    }
  }
  if (!found || m_lowColour || damaged) {
    m_skipPicture = true;
    m_services.window.FillBlack({0, 0, m_screen.width, m_screen.height});
    std::fill(m_frame.pixels.begin(), m_frame.pixels.end(), Pixel{0});
    m_services.window.UploadFrame(m_frame);
    ShowNotice(m_lowColour ? std::string(kLowColourMessage)
                           : "File    " + path + reason + '\r' + kReinstallLine);
  }
  m_pictures.TakeNextPicture();
}

void ShowCycle::ShowNotice(const std::string& text) {
  ShowWindow& window = m_services.window;
  const Size label = window.MeasureNotice(text);
  Point at{(m_screen.width - label.width) / 2, m_noticeTop};
  // A notice that would reach past the bottom starts again at the top.
  if (m_screen.height < label.height + m_noticeTop) {
    at.y = 1;
    m_noticeTop = 1;
  }
  m_noticeTop += label.height;
  m_notice = Notice{text, at};
  window.DrawNotice(*m_notice);
}

void ShowCycle::ComposeAndUpload() {
  ComposePicture();
  m_services.window.UploadFrame(m_frame);
}

void ShowCycle::ComposePicture() {
  ComposeFrame(m_frame, m_picture);
  // Once in the frame the picture is not needed again; kept, it would stay
  // in memory beside the next one while that one decodes.
  m_picture = Image();
}

void ShowCycle::CaptionIt() {
  const int width = m_screen.width;
  const int height = m_screen.height;
  const int points = static_cast<int>(height * 0.023);
  const Size text = m_services.window.MeasureCaption(m_caption, points);
  const int bar = static_cast<int>(height * 0.07);
  const int margin = static_cast<int>(width * 0.07);
  const int bottom = height - m_verticalOffset;
  const fx::Rect barRect{margin, bottom - bar, width - margin, bottom};
  const Point textAt{(width - text.width) / 2, bottom - bar + (bar - text.height) / 2};
  m_services.window.DrawCaption(m_caption, barRect, textAt, points);
}

}  // namespace dalvane::core
