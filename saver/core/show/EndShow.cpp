// Ending the show: input, the password check, activation and closing.
#include <cstdlib>

#include "saver/core/show/ShowCycle.h"

namespace dalvane::core {

namespace {
// A move further than this from the reference, in either direction, ends the show.
constexpr int kMoveTolerance = 10;
// Moves ignored after each close request: the prompt and the cursor coming
// back generate moves of their own.
constexpr int kMovesIgnoredAfterRequest = 2;
}  // namespace

void ShowCycle::KeyDown(ShowKey key) {
  if (m_browsing && key != ShowKey::Other) {
    Browse(key);
    return;
  }
  RequestClose();
}

void ShowCycle::MouseDown() { RequestClose(); }

void ShowCycle::MouseMove(fx::Point position) {
  if (m_movesToIgnore > 0) {
    --m_movesToIgnore;
    return;
  }
  if (m_lastMousePos == fx::Point{-1, -1}) {
    m_lastMousePos = position;
    return;
  }
  // Small moves leave the reference where it is, so a slow drift ends the show too.
  if (std::abs(position.x - m_lastMousePos.x) > kMoveTolerance ||
      std::abs(position.y - m_lastMousePos.y) > kMoveTolerance) {
    m_lastMousePos = position;
    RequestClose();
  }
}

void ShowCycle::RequestClose() {
  m_movesToIgnore = kMovesIgnoredAfterRequest;
  ShowHost& host = m_services.host;
  bool ends = true;
  const UsePassword use = m_services.password.ReadUsePassword();
  if (use != UsePassword::SettingsMissing) {
    host.CursorStep(+1);
    if (use == UsePassword::Yes) {
      m_inPasswordDialog = true;
      const PasswordAnswer answer = m_services.password.Verify();
      m_inPasswordDialog = false;
      ends = answer == PasswordAnswer::Verified || answer == PasswordAnswer::ProviderMissing;
      // Never end the show unchecked when a password is required but its check failed.
      if (answer == PasswordAnswer::Unavailable) ShowNotice(kPasswordUncheckedNotice);
      // The right password of a refused account is no key to the screen.
      if (answer == PasswordAnswer::AccountRefused) ShowNotice(kAccountRefusedNotice);
    }
    host.CursorStep(-1);
    m_inPasswordDialog = false;
  }
  if (ends) CloseForm();
}

void ShowCycle::CloseForm() {
  FormClose();
  m_services.host.Close();
}

void ShowCycle::Activated() {
  m_services.host.Maximise();
  m_services.host.SetScreenSaverRunning(true);
}

void ShowCycle::Deactivated() { m_services.host.RaiseToTop(); }

void ShowCycle::FormClose() {
  ShowHost& host = m_services.host;
  m_living.StopAll();
  host.WantFrames(false);
  m_services.screen.SetFrame(nullptr);
  m_showing = false;
  m_frame = Image();
  host.SetScreenSaverRunning(false);
  // A test run leaves the settings dialog's host alone.
  if (!m_services.settings.TestMode()) host.RestoreHostWindow();
}

void ShowCycle::FormHide() {
  m_services.host.SetTimer(std::nullopt);
  m_services.host.CursorStep(+1);
}

}  // namespace dalvane::core
