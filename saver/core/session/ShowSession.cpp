// Assembling the show and routing the window's events to it.
#include "saver/core/session/ShowSession.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "saver/core/library/LibraryFeed.h"
#include "saver/core/settings/DaemonPreferences.h"
#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

namespace {

// The photo library, as every front end has it: the front end says only
// where its rounds are kept and how the system watches a folder.
LibraryFactory PhotoLibrary(std::optional<std::filesystem::path> stateFolder, WatcherFactory watcher) {
  return [stateFolder = std::move(stateFolder),
          watcher = std::move(watcher)](const LibrarySettings& settings) -> std::unique_ptr<PictureFeed> {
    LibraryServices services;
    services.stateFolder = stateFolder;
    if (watcher) services.watcher = watcher();
    services.seed = ClockSeed();
    return std::make_unique<core::LibraryFeed>(settings, std::move(services));
  };
}

}  // namespace

ShowSession::ShowSession(ShowSessionSetup setup)
    : m_pictures(std::move(setup.pictures)),
      m_pathSeparator(setup.pathSeparator),
      m_seed(std::move(setup.seed)),
      m_drawView(std::move(setup.drawView)),
      m_makeLibrary(setup.library ? std::move(setup.library)
                                  : PhotoLibrary(std::move(setup.libraryStateFolder), std::move(setup.libraryWatcher))) {}

// The cycle refers to the library's feed: it goes first.
ShowSession::~ShowSession() {
  m_cycle.reset();
  m_library.reset();
}

void ShowSession::LoadSettings(TextStore& settingsFile, std::string_view defaultImageDir) {
  const IniFile ini(settingsFile, std::string(kSettingsFileName));
  core::LoadSettings(m_settings, ini, defaultImageDir);
  m_librarySettings = ReadLibrarySettings(ini);
}

void ShowSession::LoadDaemonWindowSettings(TextStore& settingsFile, std::string_view defaultImageDir,
                                           const DaemonOptions& options,
                                           const std::optional<std::string>& daemonPreferences,
                                           std::string_view home) {
  LoadSettings(settingsFile, defaultImageDir);
  ApplyDaemonOptions(options, m_settings);
  const std::optional<std::string> daemonFolder =
      daemonPreferences ? DaemonPictureFolder(*daemonPreferences, home) : std::nullopt;
  ApplyDaemonLibraryOptions(options, m_librarySettings, daemonFolder);
}

void ShowSession::CreateShow(Screen& screen, ShowHost& host, PasswordProvider& password, FormRole role) {
  m_role = role;
  // One generator for the whole program, seeded once, here.
  m_random.emplace(m_seed());
  m_screen = &screen;
  m_host = &host;
  m_password = &password;
  ShowServices services{screen, host, m_live, *m_pictures, password, *m_random, m_pathSeparator, m_drawView};
  services.clock = [this] { return ClockNow(); };
  m_cycle.emplace(std::move(services));
  m_cycle->FormCreate();
}

bool ShowSession::PasswordRequired() {
  return m_password->ReadUsePassword() == UsePassword::Yes;
}

void ShowSession::Start() {
  m_cycle->SetFeed(LibraryFeed(), m_librarySettings.transition);
  // Every key goes to the prompt when a password is asked for.
  m_cycle->SetBrowsing(m_librarySettings.Enabled() && m_librarySettings.browse && !PasswordRequired());
  m_cycle->FormShow();
}

std::optional<ClockText> ShowSession::ClockNow() {
  if (!m_librarySettings.Enabled() || !m_librarySettings.clock) return std::nullopt;
  if (!m_clockWords) m_clockWords = SystemCaptionWords();
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr || !m_clockWords) return std::nullopt;
  return m_clockWords->Clock({local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min});
}

PictureFeed* ShowSession::LibraryFeed() {
  if (!m_librarySettings.Enabled()) return nullptr;
  if (!m_library || !(m_libraryMadeFor == m_librarySettings)) {
    m_library.reset();
    m_library = m_makeLibrary(m_librarySettings);
    m_libraryMadeFor = m_librarySettings;
  }
  return m_library.get();
}

void ShowSession::Repaint(const fx::Rect& area) {
  // A paint inside a transition would start a transition of its own, whose
  // blocks let events through again: under a stream of events the nesting
  // grows, and the prompt cannot close until all of it has unwound.
  if (m_repainting || m_cycle->Painting()) {
    m_pendingRepaint = m_pendingRepaint ? fx::Union(*m_pendingRepaint, area) : area;
    return;
  }
  PaintNow(area);
  ApplyPending();
}

void ShowSession::PaintNow(const fx::Rect& area) {
  m_repainting = true;
  m_screen->Clip(area);
  m_screen->Fill(area, kBlackColour);
  // Only what needs painting: the replayed transition is held to the area.
  if (m_cycle->HasFrame()) m_cycle->FormPaint(area);
  m_screen->Clip(std::nullopt);
  m_cycle->DrawOverlays();
  m_repainting = false;
}

void ShowSession::FrameDue(LivingPhotos::Clock::time_point shownAt) {
  if (!m_cycle || m_repainting) return;
  m_cycle->FrameDue(shownAt);
  ApplyPending();
}

void ShowSession::Tick() {
  m_cycle->TimerTick();
  ApplyPending();
}

void ShowSession::KeyDown(ShowKey key) {
  if (!InputGoesToPrompt()) m_cycle->KeyDown(key);
}

void ShowSession::MouseDown() {
  if (!InputGoesToPrompt()) m_cycle->MouseDown();
}

void ShowSession::MouseMove(fx::Point position) {
  if (!InputGoesToPrompt()) m_cycle->MouseMove(position);
}

void ShowSession::Activated() { m_cycle->Activated(); }

void ShowSession::Deactivated() { m_cycle->Deactivated(); }

void ShowSession::CloseRequested() { m_cycle->CloseForm(); }

void ShowSession::Hidden() { m_cycle->FormHide(); }

void ShowSession::MonitorsChanged() {
  if (!m_cycle || !m_cycle->Showing()) return;
  m_host->Maximise();
  // Under the password prompt the events go on between a transition's
  // blocks; a new frame then would pull the old one from under the transition.
  m_monitorChangePending = true;
  ApplyPending();
}

void ShowSession::LayOutAgain() {
  m_cycle->MonitorsChanged();
  // Now, before the next tick takes a monitor's plain copy for its own; it
  // covers whatever else was waiting to be repainted.
  const fx::Size screen = m_screen->Size();
  m_pendingRepaint.reset();
  PaintNow({0, 0, screen.width, screen.height});
  m_host->ForgetPendingRepaints();
}

void ShowSession::ApplyPending() {
  if (m_repainting || m_cycle->Painting()) return;
  // Each may leave more behind, asked for while it painted.
  while (m_monitorChangePending || m_pendingRepaint) {
    if (m_monitorChangePending) {
      m_monitorChangePending = false;
      LayOutAgain();
    } else {
      const fx::Rect area = *m_pendingRepaint;
      m_pendingRepaint.reset();
      PaintNow(area);
    }
  }
}

void ShowSession::Restart() {
  m_cycle->FormClose();
  m_cycle->FormCreate();
  m_cycle->FormShow();
}

}  // namespace dalvane::core
