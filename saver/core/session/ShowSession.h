// One show, assembled once: the settings the dialog holds and the show reads
// live, the program's one generator, the picture source, the photo library
// and the show cycle. A front end makes its show window, hands over its
// screen and the host around it, and forwards the window's events here; what the events do is decided here and
// in ShowCycle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "effects/Random.h"
#include "saver/core/settings/DialogModel.h"
#include "saver/core/library/CaptionSystem.h"
#include "saver/core/library/FolderWatch.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/settings/LiveDialogSettings.h"
#include "saver/core/show/ShowCycle.h"
#include "saver/core/pictures/PictureSource.h"
#include "saver/core/settings/LiveSettings.h"
#include "saver/core/show/PasswordProvider.h"
#include "saver/core/show/Screen.h"
#include "saver/core/show/ShowHost.h"
#include "saver/core/settings/TextStore.h"
#include "saver/core/startup/DaemonOptions.h"
#include "saver/core/startup/StartUp.h"

namespace dalvane::core {

// The generator's seed, taken from the clock.
std::uint64_t ClockSeed();

// The photo library's pictures for these settings, made when a show first
// needs them.
using LibraryFactory = std::function<std::unique_ptr<PictureFeed>(const LibrarySettings&)>;
// The system's watch on a library folder, one for each library made.
using WatcherFactory = std::function<std::shared_ptr<FolderWatcher>()>;
using SeedSource = std::function<std::uint64_t()>;

struct ShowSessionSetup {
  std::unique_ptr<PictureSource> pictures;
  // What joins the picture folder and a picture's name.
  char pathSeparator = '/';
  // Where the photo library keeps its rounds between runs; nothing: they
  // are not kept.
  std::optional<std::filesystem::path> libraryStateFolder = {};
  // Follows the library folder while a show runs; nothing: it is read once.
  WatcherFactory libraryWatcher = {};
  SeedSource seed = ClockSeed;
  // Nothing: the photo library itself. Tests give one of their own.
  LibraryFactory library = {};
  // How moving photos' views are drawn: the portable renderer unless the
  // platform has a faster one.
  ViewDrawer drawView = DrawView;
};

class ShowSession {
 public:
  explicit ShowSession(ShowSessionSetup setup);
  ~ShowSession();

  // The settings dialog's value holders, which the show reads as they stand.
  DialogModel& Settings() { return m_settings; }
  LiveDialogSettings& Live() { return m_live; }
  // The settings dialog's creation: the settings file into the value holders,
  // and the photo library's settings.
  void LoadSettings(TextStore& settingsFile, std::string_view defaultImageDir);
  // With a folder, the shows from the next start on come from the library.
  LibrarySettings& Library() { return m_librarySettings; }
  // The settings of a show in a screen saver daemon's window: the settings
  // file's, then the command line's in their place, then, where neither names
  // a photo library, the folder the daemon's own picture hacks show (from its
  // preferences, ~/.xscreensaver's text; `home` for a leading "~/").
  void LoadDaemonWindowSettings(TextStore& settingsFile, std::string_view defaultImageDir,
                                const DaemonOptions& options, const std::optional<std::string>& daemonPreferences,
                                std::string_view home);

  // The slide show form's creation, once: seeds the generator and readies
  // the show on this window. The window forwards its events from then on.
  // The main form's closing ends the program; a hidden one (shown by the
  // settings dialog's Test button) only hides again.
  void CreateShow(Screen& screen, ShowHost& host, PasswordProvider& password, FormRole role = FormRole::Main);
  bool ShowIsMainForm() const { return m_cycle && m_role == FormRole::Main; }
  bool ClosingEndsProgram() const { return ShowIsMainForm(); }
  // Whether ending the show will ask for the password.
  bool PasswordRequired();
  // The settings dialog's Test button starts the show, unless one runs already.
  bool TestMayStart() const { return m_cycle && !m_cycle->Showing(); }

  // The window's events.
  void Start();
  // Black first, then the current frame with the next pattern, then the notice.
  // Asked for while a transition runs (its blocks let events through under
  // the password prompt), the area is painted once that transition has ended:
  // one paint at a time, never one inside another.
  void Repaint(const fx::Rect& area);
  void Tick();
  void KeyDown(ShowKey key = ShowKey::Other);
  void MouseDown();
  void MouseMove(fx::Point position);
  void Activated();
  void Deactivated();
  // The system asks the window to close.
  void CloseRequested();
  void Hidden();
  // The window has another size: a new frame and picture rectangle, and the show afresh.
  void Restart();
  // Monitors came or went: the window covers the new screen, the show is
  // laid out anew and goes on, and the whole window is repainted at once
  // with a plain copy on each monitor; the repaints the system asks for
  // because of the window's new size are covered by this one and dropped.
  void MonitorsChanged();
  // A frame of the moving photos is due (the host was asked for frames).
  void FrameDue(LivingPhotos::Clock::time_point shownAt);

  // The engine reads it at every block, from the window's event queue.
  bool InPasswordDialog() const { return m_cycle && m_cycle->InPasswordDialog(); }

 private:
  // While the password prompt is up, input belongs to it, as to any modal
  // dialog: the show must not ask again from inside its own question.
  bool InputGoesToPrompt() const { return m_cycle->InPasswordDialog(); }
  void PaintNow(const fx::Rect& area);
  void LayOutAgain();
  // What came in during a transition, done once it has ended: a change of
  // monitors, then the areas still to repaint.
  void ApplyPending();
  // The library's feed for the current settings; nothing without a folder.
  PictureFeed* LibraryFeed();
  // The clock's words now, in the user's format; nothing when the library
  // shows no clock.
  std::optional<ClockText> ClockNow();

  DialogModel m_settings;
  LiveDialogSettings m_live{m_settings};
  std::unique_ptr<PictureSource> m_pictures;
  char m_pathSeparator;
  SeedSource m_seed;
  ViewDrawer m_drawView;
  FormRole m_role = FormRole::Main;
  std::optional<fx::SeededRandom> m_random;
  Screen* m_screen = nullptr;
  ShowHost* m_host = nullptr;
  PasswordProvider* m_password = nullptr;
  std::optional<ShowCycle> m_cycle;
  bool m_monitorChangePending = false;
  bool m_repainting = false;
  std::optional<fx::Rect> m_pendingRepaint;
  LibrarySettings m_librarySettings;
  LibraryFactory m_makeLibrary;
  // The library outlives single shows (test runs start it again), but not
  // a change of its settings.
  std::unique_ptr<PictureFeed> m_library;
  LibrarySettings m_libraryMadeFor;
  std::unique_ptr<CaptionWords> m_clockWords;  // the GUI thread's own, made when a clock first shows
};

}  // namespace dalvane::core
