// The slide show: show start, timer ticks, paints, notices, and ending the
// show on input. All of it runs on the GUI thread, driven by the front end's
// events; the front end supplies windows, surfaces and timers (ShowWindow).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "effects/Random.h"
#include "saver/core/Image.h"
#include "saver/core/PictureList.h"
#include "saver/core/ShowPlatform.h"

namespace dalvane::core {

inline constexpr const char* kLowColourMessage =
    "Your system is running in 256 Colors.\r"
    "This screensaver requires at least 16 bit High Color or better.\r"
    "Please make changes from the Display Properties Settings tab.";
inline constexpr const char* kReasonNotFound = "    cannot be found.";
inline constexpr const char* kReasonDamaged = "    is damaged.";
inline constexpr const char* kReinstallLine = "You need to reinstall Dalvane Screensaver.";
inline constexpr const char* kPasswordUncheckedNotice =
    "The password cannot be checked, so the screen saver keeps running.";
inline constexpr const char* kAccountRefusedNotice =
    "This account may not log in now (it has expired, is locked or is outside its hours), "
    "so the screen saver keeps running.";

// 30100 - 100 * Speed: the busy-count steps per block.
int BlockDelayForSpeed(int speed);
// 5 below 800 pixels, else 8; larger still where a grid of that size would
// pass 255 blocks in either direction.
std::uint8_t BlockSizeForScreen(Size screen);

struct ShowServices {
  ShowWindow& window;
  LiveSettings& settings;
  PictureSource& pictures;
  PasswordProvider& password;
  fx::Random& random;
  char pathSeparator = '/';
};

class ShowCycle {
 public:
  explicit ShowCycle(ShowServices services);

  // Once, when the show window is made. The caller has seeded the generator.
  void FormCreate();
  // Each time the show starts.
  void FormShow();
  void TimerTick();
  // The tick's own paint and every repaint the system asks for.
  void FormPaint();

  void KeyDown();
  void MouseDown();
  void MouseMove(Point position);
  void RequestClose();
  // Closes the form: FormClose, then the window closes, which ends the
  // program or, in a test run, hides the window.
  void CloseForm();

  void Activated();
  void Deactivated();
  // The window closes: frees the frame, and gives the host window back.
  void FormClose();
  // The window hides (a test run ends, or the program ends).
  void FormHide();

  bool InPasswordDialog() const { return m_inPasswordDialog; }
  // From show start until the form closes: there is a frame to paint.
  bool HasFrame() const { return !m_frame.Empty(); }
  // The notice standing on the screen, if any.
  const std::optional<Notice>& CurrentNotice() const { return m_notice; }

  // Read-outs for tests.
  bool PlainNext() const { return m_plainNext; }
  int BlockDelay() const { return m_blockDelay; }
  const PictureList& Pictures() const { return m_pictures; }

 private:
  void LoadIt();
  void ShowNotice(const std::string& text);
  void ComposeAndUpload();
  void ComposePicture();
  void CaptionIt();

  ShowServices m_services;
  PictureList m_pictures;
  Image m_picture;
  Image m_frame;
  Size m_screen;

  std::string m_pictureFolder;
  std::string m_caption;
  int m_verticalOffset = 0;
  int m_blockDelay = 0;
  int m_noticeTop = 1;
  int m_movesToIgnore = 0;
  Point m_lastMousePos{-1, -1};

  bool m_lowColour = false;
  bool m_skipPicture = false;
  bool m_plainNext = false;
  bool m_showCaptions = false;
  bool m_inPasswordDialog = false;
  std::optional<Notice> m_notice;
};

}  // namespace dalvane::core
