// The slide show: show start, timer ticks, paints, notices, and ending the
// show on input. All of it runs on the GUI thread, driven by the front end's
// events; the front end supplies windows, surfaces and timers (ShowWindow).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/Random.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/MonitorLayout.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/pictures/PictureList.h"
#include "saver/core/show/ShowPlatform.h"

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

// While the photo library prepares a picture, the timer asks for it this
// often: the first picture appears as soon as it is ready.
inline constexpr int kFeedPollMilliseconds = 50;

// A library picture's caption: text a fortieth of the monitor high, at its
// bottom left, clear of the edges by a fiftieth of the monitor.
int PhotoCaptionPixels(fx::Size area);
// The text's top-left corner in a monitor's area, in the frame's coordinates.
fx::Point PhotoCaptionAt(const fx::Rect& area);

// The one notice of a photo library with nothing that can be shown.
std::string NothingToShowNotice(const std::string& folder);

// 30100 - 100 * Speed: the busy-count steps per block.
int BlockDelayForSpeed(int speed);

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
  // From the next show start on, the pictures come ready-made from this
  // feed (the photo library), each monitor's fitted to its own area: no
  // list, no closing picture, no notice for a picture that fails. Nothing:
  // the list's pictures.
  void SetFeed(PictureFeed* feed);
  // Each time the show starts.
  void FormShow();
  // Each tick brings a new picture to one monitor; the monitors take turns,
  // so no two transitions ever run at once.
  void TimerTick();
  // A repaint the system asks for: the current frame of every monitor that
  // meets the area (all of them without one), each with the next pattern.
  void FormPaint(std::optional<fx::Rect> area = std::nullopt);
  // Monitors came or went: a new layout; a monitor that stays where it was
  // keeps what it shows, a new or moved one loads the next picture. Every
  // monitor's next paint is a plain copy; the caller repaints the whole
  // window next.
  void MonitorsChanged();

  void KeyDown();
  void MouseDown();
  void MouseMove(fx::Point position);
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
  // A transition is running: its frame and surfaces are in use.
  bool Painting() const { return m_paintDepth > 0; }
  // From show start until the form closes: there is a frame to paint.
  bool HasFrame() const { return !m_frame.Empty(); }
  // The notice standing on the screen, if any.
  const std::optional<Notice>& CurrentNotice() const { return m_notice; }

  // Read-outs for tests.
  // Whether the next paint of the first monitor is a plain copy.
  bool PlainNext() const { return m_monitors.front().plainNext; }
  int BlockDelay() const { return m_blockDelay; }
  const PictureList& Pictures() const { return m_pictures; }
  std::size_t MonitorCount() const { return m_monitors.size(); }

 private:
  // One monitor's part of the show.
  struct MonitorShow {
    MonitorArea layout;
    Image picture;  // decoded, until it is in the frame
    std::string caption;
    bool skipPicture = false;  // nothing to compose, transfer or caption
    bool plainNext = false;    // the next paint copies with pattern 0
    bool feedShowing = false;  // a library picture is on it in this show
  };

  void LayOut();
  // Loads the closing picture or the next list picture for the current monitor.
  void LoadTurn();
  void LoadIt();
  void ShowNotice(const std::string& text);
  Notice PlaceNotice(const std::string& text, int labelHeight, int labelWidth);
  void ComposeAndUpload();
  // Stretches the monitor's picture into its area of the frame, then lets the picture go.
  void ComposePicture(MonitorShow& monitor);
  void PaintMonitor(MonitorShow& monitor, std::optional<fx::Rect> area);
  void CaptionIt(const MonitorShow& monitor);
  void PhotoCaptionIt(const MonitorShow& monitor);
  MonitorShow& Current() { return m_monitors[m_current]; }

  // The photo library's part of the cycle.
  bool UsesFeed() const { return m_feed != nullptr && !m_lowColour; }
  void StartFeed();
  void FeedTick();
  // Whose turn a tick is: a monitor still without a picture comes first.
  std::size_t FeedTurn() const;
  // The monitor starts black and without a picture, and asks the feed for frames of its size.
  void FeedAnew(MonitorShow& monitor);
  // Lets the feed drop the frame sizes no monitor has any more.
  void ReleaseGoneSizes();
  // Takes the monitor's next frame into its area of the frame. Ready only
  // for a frame of the monitor's size (one made before the monitors changed waits).
  FeedState TakeFeedFrame(MonitorShow& monitor);
  void ShowFeedEmpty();
  void SetFeedTimer(FeedState state);

  ShowServices m_services;
  PictureList m_pictures;
  Image m_frame;
  fx::Size m_screen;
  std::vector<MonitorShow> m_monitors{1};
  std::size_t m_current = 0;  // the monitor being loaded or painted
  std::size_t m_nextTurn = 0;  // the monitor the next tick serves

  std::string m_pictureFolder;
  int m_blockDelay = 0;
  int m_noticeTop = 1;
  int m_movesToIgnore = 0;
  fx::Point m_lastMousePos{-1, -1};

  bool m_lowColour = false;
  bool m_showCaptions = false;
  bool m_inPasswordDialog = false;
  int m_paintDepth = 0;  // a repaint may run inside a transition under the password prompt
  std::optional<Notice> m_notice;

  PictureFeed* m_feed = nullptr;
  std::vector<fx::Size> m_feedSizes;  // the sizes asked of the feed
};

}  // namespace dalvane::core
