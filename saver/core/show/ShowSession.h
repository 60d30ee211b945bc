// One show, assembled once: the settings the dialog holds and the show reads
// live, the program's one generator, the picture source and the show cycle.
// A front end makes its show window, hands it over, and forwards the
// window's events here; what the events do is decided here and in ShowCycle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "effects/Random.h"
#include "saver/core/dialog/DialogModel.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/dialog/LiveDialogSettings.h"
#include "saver/core/show/ShowCycle.h"
#include "saver/core/show/ShowPlatform.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// The generator's seed, taken from the clock.
std::uint64_t ClockSeed();

// The photo library's pictures for these settings, made when a show first
// needs them. A front end without a library passes none.
using LibraryFactory = std::function<std::unique_ptr<PictureFeed>(const LibrarySettings&)>;

class ShowSession {
 public:
  using SeedSource = std::function<std::uint64_t()>;

  // pathSeparator: what joins the picture folder and a picture's name.
  ShowSession(std::unique_ptr<PictureSource> pictures, char pathSeparator, SeedSource seed = ClockSeed,
              LibraryFactory library = {});
  ~ShowSession();

  // The settings dialog's value holders, which the show reads as they stand.
  DialogModel& Settings() { return m_settings; }
  LiveDialogSettings& Live() { return m_live; }
  // The settings dialog's creation: the settings file into the value holders,
  // and the photo library's settings.
  void LoadSettings(TextStore& settingsFile, std::string_view defaultImageDir);
  // With a folder, the shows from the next start on come from the library.
  LibrarySettings& Library() { return m_librarySettings; }

  // The slide show form's creation, once: seeds the generator and readies
  // the show on this window. The window forwards its events from then on.
  void CreateShow(ShowWindow& window, PasswordProvider& password);
  // Whether ending the show will ask for the password.
  bool PasswordRequired();

  // The window's events.
  void Start();
  // Black first, then the current frame with the next pattern, then the notice.
  // Asked for while a transition runs (its blocks let events through under
  // the password prompt), the area is painted once that transition has ended:
  // one paint at a time, never one inside another.
  void Repaint(const fx::Rect& area);
  void Tick();
  void KeyDown();
  void MouseDown();
  void MouseMove(fx::Point position);
  void Activated();
  void Deactivated();
  // The system asks the window to close.
  void CloseRequested();
  void Hidden();
  // The window has another size: a new frame and picture rectangle, and the show afresh.
  void Restart();
  // Monitors came or went (the window now covers the new screen): a new
  // layout, the show going on, and the whole window repainted at once with
  // a plain copy on each monitor. A repaint the system asks for because of
  // the window's new size is covered by this one.
  void MonitorsChanged();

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

  DialogModel m_settings;
  LiveDialogSettings m_live{m_settings};
  std::unique_ptr<PictureSource> m_pictures;
  char m_pathSeparator;
  SeedSource m_seed;
  std::optional<fx::SeededRandom> m_random;
  ShowWindow* m_window = nullptr;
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
};

}  // namespace dalvane::core
