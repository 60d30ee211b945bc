// The slide show: show start, timer ticks, paints, notices, and ending the
// show on input. All of it runs on the GUI thread, driven by the front end's
// events; the front end supplies the screen and the window around it.
// Each monitor's pictures come from the show's one picture supply.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "effects/Random.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/pictures/PictureList.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/FeedSupply.h"
#include "saver/core/show/BrowseHistory.h"
#include "saver/core/show/ClockOverlay.h"
#include "saver/core/show/ShowKeys.h"
#include "saver/core/show/LivingPhotos.h"
#include "saver/core/show/ListSupply.h"
#include "saver/core/show/LowColourSupply.h"
#include "saver/core/show/MonitorLayout.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/show/PictureSupply.h"
#include "saver/core/pictures/PictureSource.h"
#include "saver/core/settings/LiveSettings.h"
#include "saver/core/show/PasswordProvider.h"
#include "saver/core/show/Screen.h"
#include "saver/core/show/ShowHost.h"
#include "saver/core/show/ShowText.h"

namespace dalvane::core {

inline constexpr const char* kPasswordUncheckedNotice =
    "The password cannot be checked, so the screen saver keeps running.";
inline constexpr const char* kAccountRefusedNotice =
    "This account may not log in now (it has expired, is locked or is outside its hours), "
    "so the screen saver keeps running.";
inline constexpr const char* kNoRoomForFrameNotice =
    "There is not enough memory for a picture the size of this screen.";

// While a monitor waits for a picture that is being prepared, the timer
// asks for it this often: the picture appears as soon as it is ready.
inline constexpr int kWaitingPollMilliseconds = 50;

// 30100 - 100 * Speed: the busy-count steps per block.
int BlockDelayForSpeed(int speed);

struct ShowServices {
  Screen& screen;
  ShowHost& host;
  LiveSettings& settings;
  PictureSource& pictures;
  PasswordProvider& password;
  fx::Random& random;
  char pathSeparator = '/';
  // How the views of moving photos are drawn, and the clock their paths and
  // the crossfades follow.
  ViewDrawer drawView = DrawView;
  std::function<LivingPhotos::Clock::time_point()> now = LivingPhotos::Clock::now;
  // The clock's words for this moment; nothing: no clock over this show.
  std::function<std::optional<ClockText>()> clock = {};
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
  void SetFeed(PictureFeed* feed, TransitionMode transition = TransitionMode::Blocks);
  // Each time the show starts.
  void FormShow();
  // Each tick brings a new picture to one monitor; the monitors take turns,
  // so no two transitions ever run at once.
  void TimerTick();
  // A repaint the system asks for: the current frame of every monitor that
  // meets the area (all of them without one), each with the next pattern.
  void FormPaint(std::optional<fx::Rect> area = std::nullopt);
  // Monitors came or went: a new layout; a monitor that stays where it was
  // keeps what it shows, a new or moved one takes its next picture. Every
  // monitor's next paint is a plain copy; the caller repaints the whole
  // window next.
  void MonitorsChanged();
  // A frame of the moving photos and crossfades is due, to be seen at `shownAt`.
  void FrameDue(LivingPhotos::Clock::time_point shownAt);

  void KeyDown(ShowKey key = ShowKey::Other);
  // The browse keys work in the shows from the next start on (the photo
  // library's, without a password): the arrows, the space bar and I browse
  // rather than end the show.
  void SetBrowsing(bool browsing) { m_browsingAsked = browsing; }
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
  // There is a frame to paint: from show start until the form closes,
  // unless memory for it was refused.
  bool HasFrame() const { return !m_frame.Empty(); }
  // From show start until the form closes.
  bool Showing() const { return m_showing; }
  // The notice standing on the screen, if any.
  const std::optional<Notice>& CurrentNotice() const { return m_notice; }
  // Draws the notice standing on the screen again, if there is one.
  void DrawNotice();
  // Draws what stands over the pictures again: the notice and the clock.
  void DrawOverlays();

 private:
  // One monitor's part of the show.
  struct MonitorShow {
    MonitorArea layout;
    std::string caption;
    CaptionStyle captionStyle = CaptionStyle::None;
    bool skipPicture = true;   // nothing to transfer or caption
    bool plainNext = false;    // the next paint copies with pattern 0
    bool firstDue = true;      // no picture or notice has come since it started afresh
    std::vector<MovingPhoto> moving;  // the photos of the picture due to come, when they move
    unsigned turns = 0;        // pictures that have come since it started afresh
    std::string details;       // the picture's name, date and place, for the I key
    BrowseHistory history;     // while browsing: the pictures it showed last
  };

  // The supply for this show: the 256-colour notice on such a display,
  // else the library when there is one, else the shipped list.
  PictureSupply& ChooseSupply();
  void LayOut();
  // Every monitor starts afresh, in a new frame.
  void StartMonitors();
  // The monitor starts afresh in a new frame: black, its first picture due,
  // its next paint plain.
  void StartAfresh(MonitorShow& monitor);
  // Asks the supply for the monitor's next picture and puts what comes on it.
  Supply TakeTurn(MonitorShow& monitor);
  void ShowFailure(MonitorShow& monitor, const std::string& notice);
  void ShowEmpty(const std::string& notice);
  // Whose turn a tick is: a monitor still waiting for its first picture comes first.
  std::size_t NextTurn() const;
  // Sets the timer for what the turns answered; true when its interval changed.
  bool TimeTheTurns(Supply answer);
  // The whole-screen frame; memory refused for it is met like a picture too large.
  bool MakeFrame();

  void ShowNotice(const std::string& text);
  Notice PlaceNotice(const std::string& text);
  // Paints one monitor (`only`), or every monitor the area meets, with the timer off.
  void PaintWithTimerOff(MonitorShow* only, std::optional<fx::Rect> area);
  void PaintMonitor(MonitorShow& monitor, std::optional<fx::Rect> area);
  void DrawCaption(const MonitorShow& monitor);
  // The whole frame has changed.
  void FrameChanged();
  // Whether the monitor's picture now fades in rather than coming by blocks.
  bool FadesIn(const MonitorShow& monitor) const;
  // The monitor's picture has come: its photos start to move, or it fades
  // in over `before`, what the monitor showed.
  void StartLiving(MonitorShow& monitor, std::optional<Image> before);
  // The clock on the primary monitor, drawn where it stands this minute;
  // a new minute moves it on, and the picture under its old place comes back.
  void DrawClock();
  void UpdateClock();
  bool WantsFrames() const {
    return (!m_paused && (m_living.WantsFrames() || m_clockOn)) || m_infoUntil.has_value();
  }
  // Browsing: a picture at once, plain, on the monitor that changed last.
  void Browse(ShowKey key);
  void ShowAtOnce(MonitorShow& monitor, const ShownPicture& shown);
  void Remember(MonitorShow& monitor);
  void TogglePause();
  void ShowInfo();
  void DrawInfo();
  void HideInfo();
  std::optional<fx::Rect> CaptionBox(const MonitorShow& monitor);
  std::size_t IndexOf(const MonitorShow& monitor) const {
    return static_cast<std::size_t>(&monitor - m_monitors.data());
  }

  ShowServices m_services;
  PictureList m_pictures;
  ListSupply m_listSupply;
  LowColourSupply m_lowColourSupply{m_pictures};
  std::optional<FeedSupply> m_feedSupply;
  TransitionMode m_transition = TransitionMode::Blocks;
  LivingPhotos m_living;
  bool m_clockOn = false;  // this show has a clock
  std::optional<ClockText> m_clockText;
  std::optional<fx::Rect> m_clockBox;  // where it stands on the screen
  unsigned m_clockMoves = 0;
  bool m_browsingAsked = false;
  bool m_browsing = false;  // this show takes the browse keys
  std::size_t m_lastShown = 0;  // the monitor whose picture changed last
  bool m_paused = false;
  LivingPhotos::Clock::time_point m_pausedAt;
  std::optional<LivingPhotos::Clock::time_point> m_infoUntil;  // the I key's line stands till then
  std::optional<fx::Rect> m_infoBox;
  std::string m_infoText;
  std::size_t m_infoMonitor = 0;
  PictureSupply* m_supply = &m_listSupply;

  Image m_frame;
  fx::Size m_screen;
  std::vector<MonitorShow> m_monitors{1};
  std::size_t m_nextTurn = 0;  // the monitor the next tick serves

  int m_blockDelay = 0;
  int m_delayMilliseconds = 0;
  int m_interval = 0;
  int m_noticeTop = 1;
  int m_movesToIgnore = 0;
  fx::Point m_lastMousePos{-1, -1};

  bool m_lowColour = false;
  bool m_showing = false;  // from show start until the form closes
  bool m_inPasswordDialog = false;
  int m_paintDepth = 0;  // a repaint may run inside a transition under the password prompt
  std::optional<Notice> m_notice;
};

}  // namespace dalvane::core
