// dalvane-idle: the resident idle start that `dalvane --idle` becomes. It
// waits, with no window and no timer of its own, on the session's idle
// service; when the session has been idle for the idle time it starts the
// show, and after the show has ended it waits for the next idle time.
// Started as: dalvane-idle SAVER_PROGRAM --idle [--idle-after SECONDS]
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "saver/core/idle/IdleCommand.h"
#include "saver/core/idle/IdleSource.h"
#include "saver/core/idle/IdleStart.h"
#include "saver/core/settings/IdleSettings.h"
#include "saver/core/settings/Settings.h"
#include "saver/idle/MutterIdleMonitor.h"
#include "saver/idle/SettingsWatch.h"
#include "saver/idle/ShowChild.h"
#include "saver/idle/WaylandIdleWatch.h"
#include "saver/idle/XServerIdleWatch.h"
#include "saver/posix/InstanceLock.h"
#include "saver/posix/SettingsLocation.h"

namespace dalvane::idle {
namespace {

constexpr const char* kLockName = "dalvane-idle.lock";

void Say(std::string_view message) {
  std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

int ReadSettingsMinutes(const std::optional<std::filesystem::path>& path) {
  const std::unique_ptr<core::TextStore> file = posix::SettingsFileAt(path);
  return core::ReadIdleMinutes(core::IniFile(*file, std::string(core::kSettingsFileName)));
}

// The watch the session offers, and whether the show is a Wayland one.
struct ChosenWatch {
  std::unique_ptr<IdleWatch> watch;
  bool waylandSession = false;
  std::string_view why;
};

ChosenWatch ChooseWatch() {
  std::unique_ptr<WaylandIdleWatch> wayland;
  if (const char* name = std::getenv("WAYLAND_DISPLAY"); name != nullptr && *name != '\0') {
    wayland = WaylandIdleWatch::Connect();
  }
  std::unique_ptr<MutterIdleMonitor> mutter;
  std::unique_ptr<XServerIdleWatch> x;
  core::IdleSessionProbe probe{wayland != nullptr, wayland && wayland->OffersNotifier(),
                               wayland && wayland->OffersKdeIdle(),
                               [&] { return (mutter = MutterIdleMonitor::Connect()) != nullptr; },
                               [&] {
                                 x = XServerIdleWatch::Connect();
                                 return x ? x->Facts() : core::XServerFacts{};
                               }};
  const core::IdleSourceChoice choice = core::ChooseIdleSource(probe);
  ChosenWatch chosen{nullptr, probe.waylandSession, choice.why};
  if (!choice.source) return chosen;
  switch (*choice.source) {
    case core::IdleSource::IdleNotifier:
    case core::IdleSource::KdeIdle:
      wayland->UseKdeIdle(*choice.source == core::IdleSource::KdeIdle);
      chosen.watch = std::move(wayland);
      break;
    case core::IdleSource::MutterIdleMonitor:
      chosen.watch = std::move(mutter);
      break;
    case core::IdleSource::XServerSaver:
      chosen.watch = std::move(x);
      break;
  }
  return chosen;
}

// The core's rule over the chosen watch and the show's process.
class Resident final : public core::IdleStartPlatform {
 public:
  Resident(IdleWatch& watch, ShowChild& show) : m_watch(watch), m_show(show) {}
  void WatchIdle(std::chrono::milliseconds idleTime) override { m_watch.Watch(idleTime); }
  bool StartShow() override {
    if (!m_show.Start()) {
      Say("the show could not be started");
      return false;
    }
    m_watch.ShowStarted();
    return true;
  }

 private:
  IdleWatch& m_watch;
  ShowChild& m_show;
};

// The signals come through a descriptor, in the same wait as the rest.
int SignalDescriptor() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Waits for the watch, the signals and the settings file, with no timeout
// of its own: nothing wakes the process while the session is in use.
int Run(IdleWatch& watch, core::IdleStart& start, ShowChild& show, SettingsWatch& settings,
        const std::optional<std::filesystem::path>& settingsPath, int signals) {
  start.Begin();
  while (true) {
    if (!watch.Flush()) return 0;
    if (watch.TakeIdled()) {
      start.Idled();
      continue;
    }
    std::array<pollfd, 3> waits{{{watch.Descriptor(), watch.Events(), 0},
                                 {signals, POLLIN, 0},
                                 {settings.Descriptor(), POLLIN, 0}}};
    if (poll(waits.data(), waits.size(), watch.TimeoutMilliseconds()) < 0 && errno != EINTR) return 1;
    if (!watch.Dispatch(waits[0].revents)) return 0;
    if (watch.TakeIdled()) start.Idled();
    if ((waits[1].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      while (read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo != SIGCHLD) return 0;
        if (show.Reap()) start.ShowEnded();
      }
    }
    if ((waits[2].revents & POLLIN) != 0 && settings.Changed()) start.SettingsChanged(ReadSettingsMinutes(settingsPath));
  }
}

int Main(const std::string& saverProgram, const std::vector<std::string>& arguments) {
  const core::IdleCommand command = core::ParseIdleCommand(arguments);
  if (command.error) {
    Say(*command.error);
    return 1;
  }
  // One idle start a user: a second (the autostart entry and a unit both,
  // say) ends at once, silently, as a second show does.
  std::optional<posix::LockFile> lockFile = posix::FindLockFile(getuid(), posix::ProgramLockPlaces());
  if (lockFile) lockFile->path.replace_filename(kLockName);
  posix::InstanceLock lock(lockFile);
  if (lock.Acquire() == core::GuardState::HeldElsewhere) return 2;
  const int signals = SignalDescriptor();
  ChosenWatch chosen = ChooseWatch();
  if (!chosen.watch) {
    Say(chosen.why);
    return 1;
  }
  const std::optional<std::filesystem::path> settingsPath = posix::SettingsFilePath();
  ShowChild show(saverProgram, core::ShowArguments(chosen.waylandSession));
  Resident resident(*chosen.watch, show);
  core::IdleStart start(resident, command.afterSeconds, ReadSettingsMinutes(settingsPath));
  SettingsWatch settings(settingsPath);
  return Run(*chosen.watch, start, show, settings, settingsPath, signals);
}

}  // namespace
}  // namespace dalvane::idle

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "dalvane-idle is started by 'dalvane --idle'\n");
    return 1;
  }
  return dalvane::idle::Main(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
