// Fakes for the slide show: a window that records what the show does to it,
// scripted pictures and a scripted password prompt.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "effects/RunEffect.h"
#include "saver/core/pictures/PictureList.h"
#include "saver/core/pictures/PictureSource.h"
#include "saver/core/settings/LiveSettings.h"
#include "saver/core/show/PasswordProvider.h"
#include "saver/core/show/ShowPlatform.h"
#include "testing/MemoryCanvas.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core::testing {

class FakeShowWindow final : public ShowWindow {
 public:
  explicit FakeShowWindow(fx::Size screen, bool eightBit = false)
      : screen(screen), eightBit(eightBit), frameCanvas(screen.width, screen.height),
        screenCanvas(fx::Rect{0, 0, screen.width, screen.height}) {}

  fx::Size ScreenSize() const override { return screen; }
  MonitorSet Monitors() const override { return monitors; }
  bool IsEightBitDisplay() const override { return eightBit; }
  fx::Point CursorPos() const override { return cursor; }
  void CursorStep(int delta) override {
    cursorCount += delta;
    log.push_back(delta > 0 ? "cursor+" : "cursor-");
  }
  void SetTimerInterval(int milliseconds) override { timerInterval = milliseconds; }
  void SetTimerEnabled(bool enabled) override {
    timerOn = enabled;
    log.push_back(enabled ? "timer on" : "timer off");
  }
  void CreateFrame(fx::Size) override { log.push_back("create frame"); }
  void ReleaseFrame() override { log.push_back("release frame"); }
  void UploadFrame(const Image& frame) override {
    ++uploads;
    lastUpload = frame;
  }
  fx::Canvas& FrameCanvas() override { return frameCanvas; }
  fx::Canvas& ScreenCanvas() override {
    log.push_back("transition");
    if (duringTransition) duringTransition();
    return screenCanvas;
  }
  fx::EventQueue& Queue() override { return queue; }
  void FillBlack(const fx::Rect& area) override {
    log.push_back("fill black");
    blackAreas.push_back(area);
  }
  void ClipScreen(std::optional<fx::Rect> area) override {
    log.push_back(area ? "clip" : "unclip");
    clip = area;
    clips.push_back(area);
  }
  fx::Size MeasureNotice(const std::string& text) override {
    int lines = 1;
    for (char c : text) lines += c == '\r';
    return {static_cast<int>(text.size()) * 2 / lines, noticeLineHeight * lines};
  }
  void DrawNotice(const Notice& notice) override {
    log.push_back("notice");
    notices.push_back(notice);
  }
  fx::Size MeasureCaption(const std::string& text, int) override { return {static_cast<int>(text.size()), 10}; }
  void DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point at, int) override {
    log.push_back("caption");
    barCaptions.push_back({text, bar, at, clip});
  }
  struct BarCaption {
    std::string text;
    fx::Rect bar;
    fx::Point at;
    std::optional<fx::Rect> clip;  // the clip standing while it was drawn
  };
  std::vector<BarCaption> barCaptions;
  void DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) override {
    log.push_back("photo caption");
    photoCaptions.push_back({text, at, pixels, clip});
  }
  // Two pixels a character (a UTF-8 sequence counts once) and one of shadow.
  fx::Size MeasurePhotoCaption(const std::string& text, int pixels) override {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return {static_cast<int>(characters) * 2 + 1, pixels};
  }
  struct PhotoCaption {
    std::string text;
    fx::Point at;
    int pixels;
    std::optional<fx::Rect> clip;  // the clip standing while it was drawn
  };
  std::vector<PhotoCaption> photoCaptions;
  void Close() override {
    closed = true;
    log.push_back("close");
  }
  void SetScreenSaverRunning(bool running) override { log.push_back(running ? "saver running" : "saver stopped"); }
  void Maximise() override { log.push_back("maximise"); }
  void ForgetPendingRepaints() override { log.push_back("forget repaints"); }
  void RaiseToTop() override { log.push_back("raise"); }
  void RestoreHostWindow() override { log.push_back("restore host"); }

  fx::Size screen;
  MonitorSet monitors;
  bool eightBit;
  fx::Point cursor{100, 100};
  int cursorCount = 0;
  int timerInterval = 0;
  bool timerOn = false;
  bool closed = false;
  int uploads = 0;
  int noticeLineHeight = 19;
  Image lastUpload;
  std::optional<fx::Rect> clip;
  std::vector<std::optional<fx::Rect>> clips;
  std::vector<std::string> log;
  std::vector<fx::Rect> blackAreas;
  std::vector<Notice> notices;
  std::function<void()> duringTransition;  // as if events were handled between blocks
  fx::MemoryCanvas frameCanvas;
  fx::RecordingCanvas screenCanvas;
  fx::QuietEventQueue queue;
};

class FakeSettings final : public LiveSettings {
 public:
  int DelaySeconds() const override { return delay; }
  int Speed() const override { return speed; }
  bool TransitionsOn() const override { return transitions; }
  bool CaptionsOn() const override { return captions; }
  bool CaptionsVisible() const override { return captionsVisible; }
  std::string ImageDir() const override { return imageDir; }
  bool TestMode() const override { return testMode; }

  int delay = 8;
  int speed = 300;
  bool transitions = true;
  bool captions = true;
  bool captionsVisible = false;
  std::string imageDir = "/pics";
  bool testMode = false;
};

// Pictures by file name; a name not listed is missing.
class FakePictures final : public PictureSource {
 public:
  PictureLoad Load(const std::string& path, fx::Size) override {
    loads.push_back(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (refuseMemoryFor.count(name) != 0) throw std::bad_alloc();
    const auto found = status.find(name);
    if (found == status.end()) return {PictureStatus::NotFound, {}};
    if (found->second != PictureStatus::Loaded) return {found->second, {}};
    const auto pixel = pixels.find(name);
    return {PictureStatus::Loaded, Image(4, 3, pixel == pixels.end() ? kPicturePixel : pixel->second)};
  }
  Image Closing(fx::Size) override {
    ++closings;
    if (refuseMemoryForClosing) throw std::bad_alloc();
    return Image(4, 3, kClosingPixel);
  }

  static constexpr Pixel kPicturePixel = 0x00336699;
  static constexpr Pixel kClosingPixel = 0x00FFFFFF;
  std::map<std::string, PictureStatus> status;
  std::map<std::string, Pixel> pixels;  // a listed picture's colour, if not kPicturePixel
  std::vector<std::string> loads;
  int closings = 0;
  // Reading these throws std::bad_alloc, as a decoder does when memory is refused.
  std::set<std::string> refuseMemoryFor;
  bool refuseMemoryForClosing = false;
};

class FakePassword final : public PasswordProvider {
 public:
  UsePassword ReadUsePassword() override { return use; }
  PasswordAnswer Verify() override {
    ++prompts;
    if (duringPrompt) duringPrompt();
    return answer;
  }
  UsePassword use = UsePassword::No;
  PasswordAnswer answer = PasswordAnswer::Verified;
  int prompts = 0;
  std::function<void()> duringPrompt;
};

// The show's pattern order and picture order after a show start that draws
// from `random` (a generator made like the show's).
inline PictureList ShuffledList(fx::Random&& random) {
  PictureList list;
  list.StartShow(random);
  return list;
}

// Where pattern `effect` copies its blocks on a monitor of this area, every
// random draw 0: a paint's copies compared with these tell which pattern it used.
inline std::vector<fx::Rect> PatternCopies(int effect, const fx::Rect& area, std::uint8_t blockSize) {
  fx::MemoryCanvas source(area.Width(), area.Height());
  fx::RecordingCanvas target({0, 0, area.Width(), area.Height()});
  fx::QuietEventQueue queue;
  ScriptedRandom zeros({});
  fx::RunEffect(static_cast<std::uint8_t>(effect), source, target, blockSize, 0, 0, 0, queue, zeros);
  std::vector<fx::Rect> places;
  for (const fx::CopyCall& copy : target.Copies()) places.push_back(fx::Moved(copy.dst, area.left, area.top));
  return places;
}

// Where the copies went.
inline std::vector<fx::Rect> Destinations(const std::vector<fx::CopyCall>& copies) {
  std::vector<fx::Rect> places;
  for (const fx::CopyCall& copy : copies) places.push_back(copy.dst);
  return places;
}

}  // namespace dalvane::core::testing
