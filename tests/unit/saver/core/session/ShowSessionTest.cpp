// The show as the front ends drive it: assembled once, repainted in one
// order, input held back while the password prompt is up.
#include "saver/core/session/ShowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/saver/core/Fakes.h"
#include "tests/unit/saver/core/FakeShow.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {
namespace {

using testing::FakePassword;
using testing::FakePictures;
using testing::FakeShowWindow;

constexpr std::uint64_t kSeed = 11;

// A library that is always still preparing its first picture.
class PreparingFeed final : public PictureFeed {
 public:
  void Prepare(fx::Size) override {}
  FeedFrame TakeNext(fx::Size) override { return {}; }
  void Release(fx::Size) override {}
  std::string Folder() const override { return {}; }
};

class ShowSessionTest : public ::testing::Test {
 protected:
  ShowSessionTest() {
    auto source = std::make_unique<FakePictures>();
    pictures = source.get();
    for (int k = 1; k <= 4; ++k) pictures->status["dalvane0" + std::to_string(k) + ".jpg"] = PictureStatus::Loaded;
    session.emplace(ShowSessionSetup{.pictures = std::move(source),
                                     .pathSeparator = '/',
                                     .seed =
                                         [this] {
                                           ++seeds;
                                           return kSeed;
                                         },
                                     .library = [this](const LibrarySettings& settings) {
                                       libraries.push_back(settings.folder);
                                       return std::make_unique<PreparingFeed>();
                                     }});
    testing::MemoryStore file("[Config]\nDelay=3\nSpeed=300\nImageDir=/pics\n");
    session->LoadSettings(file, "/default");
  }

  void CreateAndStart() {
    session->CreateShow(window, window, password);
    session->Start();
  }
  // The log with only the steps of a repaint left in it.
  std::vector<std::string> RepaintSteps() const {
    std::vector<std::string> steps;
    std::copy_if(window.log.begin(), window.log.end(), std::back_inserter(steps), [](const std::string& entry) {
      return entry == "clip" || entry == "fill black" || entry == "transition" || entry == "unclip" ||
             entry == "notice";
    });
    return steps;
  }

  FakeShowWindow window{{64, 48}};
  FakePassword password;
  FakePictures* pictures = nullptr;
  int seeds = 0;
  std::vector<std::string> libraries;  // the folders a library was made for
  std::optional<ShowSession> session;
};

TEST_F(ShowSessionTest, SettingsComeFromTheFileAndReachTheShowLive) {
  EXPECT_EQ(session->Live().DelaySeconds(), 3);
  session->Settings().spnSpeed.SetValue(5);  // changed on screen, not saved
  CreateAndStart();
  EXPECT_EQ(window.timerInterval, 5000);
  ASSERT_FALSE(pictures->loads.empty());
  EXPECT_EQ(pictures->loads[0].rfind("/pics/dalvane0", 0), 0u) << pictures->loads[0];
}

TEST_F(ShowSessionTest, WithoutASettingsFileTheDefaultsHold) {
  NoTextStore none;
  session->LoadSettings(none, "/default");
  EXPECT_EQ(session->Live().DelaySeconds(), 8);
  EXPECT_EQ(session->Live().Speed(), 150);
  EXPECT_EQ(session->Live().ImageDir(), "/default");
}

TEST_F(ShowSessionTest, GeneratorIsSeededOnceWhenTheShowIsCreated) {
  EXPECT_EQ(seeds, 0);
  CreateAndStart();
  session->Restart();
  session->Start();
  EXPECT_EQ(seeds, 1);
}

TEST_F(ShowSessionTest, RepaintIsBlackThenTheFrameThenTheNotice) {
  // A password that cannot be checked leaves a notice over a good picture.
  password.use = UsePassword::Yes;
  password.answer = PasswordAnswer::Unavailable;
  CreateAndStart();
  session->KeyDown();
  ASSERT_EQ(window.notices.size(), 1u);
  const Notice standing = window.notices.back();
  window.log.clear();
  window.notices.clear();
  const fx::Rect area{8, 4, 40, 30};
  session->Repaint(area);
  EXPECT_EQ(RepaintSteps(), (std::vector<std::string>{"clip", "fill black", "transition", "unclip", "notice"}));
  EXPECT_EQ(window.blackAreas.back(), area);
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0].text, standing.text);
  EXPECT_EQ(window.notices[0].at, standing.at);
  EXPECT_FALSE(window.clip);
}

TEST_F(ShowSessionTest, RepaintReplaysTheFrameWithTheNextPattern) {
  CreateAndStart();
  window.log.clear();
  session->Repaint({0, 0, 64, 48});
  EXPECT_EQ(RepaintSteps(), (std::vector<std::string>{"clip", "fill black", "transition", "unclip"}));
  // The first paint is plain and uses up the order's first pattern; the
  // next repaint takes the second.
  const int second = testing::ShuffledList(fx::SeededRandom(kSeed)).EffectAt(2);
  ASSERT_NE(second, 31) << "a random pattern draws from the show's generator";
  ASSERT_NE(second, 32) << "a random pattern draws from the show's generator";
  window.screenCanvas.Clear();
  session->Repaint({0, 0, 64, 48});
  EXPECT_EQ(testing::Destinations(window.screenCanvas.Copies()), testing::PatternCopies(second, {0, 0, 64, 48}, 5));
}

// Under the password prompt a transition lets events through between its
// blocks, exposures among them: the area they ask for is painted once the
// running transition has ended, never by a transition inside it.
TEST_F(ShowSessionTest, RepaintAskedForDuringATransitionFollowsIt) {
  struct Case {
    const char* name;
    std::function<void(ShowSession&)> paint;
  };
  const Case cases[] = {
      {"during a repaint", [](ShowSession& s) { s.Repaint({0, 0, 64, 48}); }},
      {"during a tick", [](ShowSession& s) { s.Tick(); }},
  };
  CreateAndStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two exposures during the first transition: one paint covers both.
    bool exposed = false;
    window.duringTransition = [&] {
      if (std::exchange(exposed, true)) return;
      session->Repaint({10, 10, 20, 20});
      session->Repaint({30, 5, 40, 15});
    };
    window.log.clear();
    window.blackAreas.clear();
    c.paint(*session);
    window.duringTransition = nullptr;
    std::vector<std::string> steps = RepaintSteps();
    // The first transition is the tick's or the repaint's own, run to its
    // end before the waiting area is painted.
    const auto first = std::find(steps.begin(), steps.end(), "transition");
    ASSERT_NE(first, steps.end());
    steps.erase(steps.begin(), first + 1);
    if (!steps.empty() && steps.front() == "unclip") steps.erase(steps.begin());
    EXPECT_EQ(steps, (std::vector<std::string>{"clip", "fill black", "transition", "unclip"}));
    ASSERT_FALSE(window.blackAreas.empty());
    EXPECT_EQ(window.blackAreas.back(), (fx::Rect{10, 5, 40, 20}));
  }
}

TEST_F(ShowSessionTest, RepaintWithoutAShowIsBlackOnly) {
  session->CreateShow(window, window, password);
  session->Repaint({0, 0, 64, 48});
  EXPECT_EQ(RepaintSteps(), (std::vector<std::string>{"clip", "fill black", "unclip"}));
  // A closed show's window is black too and uses up no pattern.
  session->Start();
  session->CloseRequested();
  window.log.clear();
  session->Repaint({0, 0, 64, 48});
  EXPECT_EQ(RepaintSteps(), (std::vector<std::string>{"clip", "fill black", "unclip"}));
  // No paint ran at all (it would have switched the timer off and used up a pattern).
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "timer off"), 0);
}

TEST_F(ShowSessionTest, InputWhileThePromptIsUpGoesToThePrompt) {
  password.use = UsePassword::Yes;
  password.answer = PasswordAnswer::Rejected;
  CreateAndStart();
  password.duringPrompt = [this] {
    session->KeyDown();
    session->MouseDown();
    for (int x = 0; x < 5; ++x) session->MouseMove({500 + 100 * x, 500});
  };
  session->KeyDown();
  EXPECT_EQ(password.prompts, 1);
  EXPECT_FALSE(window.closed);
  // Once the prompt is gone, a key asks again.
  password.duringPrompt = nullptr;
  session->KeyDown();
  EXPECT_EQ(password.prompts, 2);
}

TEST_F(ShowSessionTest, PasswordRequiredFollowsTheSetting) {
  session->CreateShow(window, window, password);
  for (const UsePassword use : {UsePassword::SettingsMissing, UsePassword::ValueMissing, UsePassword::No}) {
    password.use = use;
    EXPECT_FALSE(session->PasswordRequired());
  }
  password.use = UsePassword::Yes;
  EXPECT_TRUE(session->PasswordRequired());
}

TEST_F(ShowSessionTest, CloseRequestClosesTheFormAndHidingBalancesTheCursor) {
  CreateAndStart();
  window.log.clear();
  session->CloseRequested();
  EXPECT_EQ(window.log, (std::vector<std::string>{"release frame", "saver stopped", "restore host", "close"}));
  session->Hidden();
  EXPECT_FALSE(window.timerOn);
  EXPECT_EQ(window.cursorCount, 0);
}

TEST_F(ShowSessionTest, RestartTakesTheWindowsNewSize) {
  CreateAndStart();
  window.screen = {80, 60};
  window.log.clear();
  session->Restart();
  EXPECT_EQ(window.log.front(), "release frame");
  EXPECT_NE(std::find(window.log.begin(), window.log.end(), "create frame"), window.log.end());
  EXPECT_EQ(window.lastUpload.width, 80);
  EXPECT_EQ(window.lastUpload.height, 60);
}

TEST_F(ShowSessionTest, AMonitorAddedIsPaintedAtOnceWithPlainCopiesAndTheShowGoesOn) {
  CreateAndStart();
  session->Repaint({0, 0, 64, 48});
  window.screen = {128, 48};
  window.monitors = {0, 0, {{0, 0, 64, 48}, {64, 0, 128, 48}}, 0};
  window.screenCanvas.Clear();
  window.blackAreas.clear();
  session->MonitorsChanged();
  // The whole window, black first, then each monitor copied whole in one copy.
  EXPECT_EQ(window.blackAreas, (std::vector<fx::Rect>{{0, 0, 128, 48}}));
  const auto& copies = window.screenCanvas.Copies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].dst, (fx::Rect{0, 0, 64, 48}));
  EXPECT_EQ(copies[1].dst, (fx::Rect{64, 0, 128, 48}));
  EXPECT_FALSE(window.closed);
  EXPECT_TRUE(window.timerOn);
}

TEST_F(ShowSessionTest, AMonitorChangeDuringATransitionWaitsForItsEnd) {
  CreateAndStart();
  window.duringTransition = [&] {
    window.duringTransition = nullptr;
    window.screen = {128, 48};
    window.monitors = {0, 0, {{0, 0, 64, 48}, {64, 0, 128, 48}}, 0};
    window.log.push_back("monitors changed");
    session->MonitorsChanged();
  };
  window.log.clear();
  session->Tick();
  // The frame the transition reads from is made anew only once the paint
  // has ended (the timer goes on again at its end).
  const auto changed = std::find(window.log.begin(), window.log.end(), "monitors changed");
  const auto paintEnded = std::find(changed, window.log.end(), "timer on");
  const auto created = std::find(window.log.begin(), window.log.end(), "create frame");
  ASSERT_NE(created, window.log.end());
  EXPECT_LT(paintEnded, created);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "create frame"), 1);
  EXPECT_EQ(window.lastUpload.width, 128);
  const std::vector<fx::Rect> copied = testing::Destinations(window.screenCanvas.Copies());
  EXPECT_NE(std::find(copied.begin(), copied.end(), fx::Rect{64, 0, 128, 48}), copied.end()) << "the new monitor";
}

TEST_F(ShowSessionTest, AMonitorChangeCoversTheScreenAndDropsTheSystemsRepaints) {
  CreateAndStart();
  window.log.clear();
  session->MonitorsChanged();
  std::vector<std::string> steps;
  std::copy_if(window.log.begin(), window.log.end(), std::back_inserter(steps), [](const std::string& entry) {
    return entry == "maximise" || entry == "create frame" || entry == "transition" || entry == "forget repaints";
  });
  EXPECT_EQ(steps, (std::vector<std::string>{"maximise", "create frame", "transition", "forget repaints"}));
  // Without a show running there is nothing to lay out or cover.
  session->CloseRequested();
  window.log.clear();
  session->MonitorsChanged();
  EXPECT_TRUE(window.log.empty());
}

// The main form's closing ends the program; a test run's window only hides.
// The Test button starts no second show over one that runs.
TEST_F(ShowSessionTest, FormRolesDecideWhatClosingDoesAndWhenTestStarts) {
  EXPECT_FALSE(session->ShowIsMainForm()) << "no show made";
  session->CreateShow(window, window, password, FormRole::Hidden);
  EXPECT_FALSE(session->ShowIsMainForm());
  EXPECT_FALSE(session->ClosingEndsProgram());
  EXPECT_TRUE(session->TestMayStart());
  session->Start();
  EXPECT_FALSE(session->TestMayStart()) << "a show runs";
  session->CloseRequested();
  EXPECT_TRUE(session->TestMayStart()) << "closed again";

  FakeShowWindow mainWindow{{64, 48}};
  ShowSession saver(ShowSessionSetup{std::make_unique<FakePictures>(), '/'});
  saver.CreateShow(mainWindow, mainWindow, password, FormRole::Main);
  EXPECT_TRUE(saver.ShowIsMainForm());
  EXPECT_TRUE(saver.ClosingEndsProgram());
}

// In a daemon's window: the settings file, then the command line in its
// place, then the daemon's own picture folder where neither names a library.
TEST_F(ShowSessionTest, DaemonWindowSettingsTakeTheFileThenTheCommandLineThenTheDaemon) {
  const std::string daemonPrefs = "chooseRandomImages: True\nimageDirectory: ~/Pictures\n";
  struct Case {
    const char* name;
    std::string file;
    DaemonOptions options;
    std::optional<std::string> daemon;
    int delay;
    std::string folder;
  };
  const DaemonOptions none;
  DaemonOptions delayFive;
  delayFive.delaySeconds = 5;
  DaemonOptions folderOption;
  folderOption.folder = "/from/command/line";
  const Case cases[] = {
      {"file only", "[Config]\nDelay=3\n", none, std::nullopt, 3, ""},
      {"command line over the file", "[Config]\nDelay=3\n", delayFive, std::nullopt, 5, ""},
      {"daemon's folder where none is named", "[Config]\nDelay=3\n", none, daemonPrefs, 3, "/home/me/Pictures"},
      {"the file's library over the daemon's", "[Config]\nDelay=3\n[Library]\nFolder=/from/file\n", none, daemonPrefs,
       3, "/from/file"},
      {"the command line's library over both", "[Library]\nFolder=/from/file\n", folderOption, daemonPrefs, 8,
       "/from/command/line"},
  };
  for (const Case& c : cases) {
    testing::MemoryStore file(c.file);
    session->LoadDaemonWindowSettings(file, "/default", c.options, c.daemon, "/home/me");
    EXPECT_EQ(session->Live().DelaySeconds(), c.delay) << c.name;
    EXPECT_EQ(session->Library().folder, c.folder) << c.name;
  }
}

// The library is made by the session, once for its settings, and again only
// when they change.
TEST_F(ShowSessionTest, TheLibraryIsMadeOnceForItsSettings) {
  session->Library().folder = "/photos";
  CreateAndStart();
  session->CloseRequested();
  session->Start();
  EXPECT_EQ(libraries, (std::vector<std::string>{"/photos"}));
  session->CloseRequested();
  session->Library().folder = "/other";
  session->Start();
  EXPECT_EQ(libraries, (std::vector<std::string>{"/photos", "/other"}));
}

TEST_F(ShowSessionTest, TicksLoadTheNextPicture) {
  CreateAndStart();
  const std::size_t before = pictures->loads.size();
  session->Tick();
  EXPECT_EQ(pictures->loads.size(), before + 1);
}

}  // namespace
}  // namespace dalvane::core
