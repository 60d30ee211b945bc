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
#include <string_view>
#include <vector>

#include "effects/RunEffect.h"
#include "saver/core/pictures/PictureList.h"
#include "saver/core/pictures/PictureSource.h"
#include "saver/core/settings/LiveSettings.h"
#include "saver/core/show/PasswordProvider.h"
#include "saver/core/show/Captions.h"
#include "saver/core/show/Screen.h"
#include "saver/core/show/ShowHost.h"
#include "saver/core/show/ShowText.h"
#include "testing/MemoryCanvas.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core::testing {

// The show's screen and the window around it, in one fake that records what
// the show does to them. What core draws through the text primitives is read
// back as what it means: a black fill followed by lines in the notice face
// is a notice, a silver fill followed by caption text is the caption bar,
// text in the photo caption face (its shadow first) a photo caption.
class FakeShowWindow final : public Screen, public ShowHost {
 public:
  explicit FakeShowWindow(fx::Size screen, bool eightBit = false)
      : screen(screen), eightBit(eightBit), frameCanvas(screen.width, screen.height),
        screenCanvas(fx::Rect{0, 0, screen.width, screen.height}) {}

  // Screen
  fx::Size Size() const override { return screen; }
  MonitorSet Monitors() const override { return monitors; }
  bool IsEightBit() const override { return eightBit; }
  int Scale() const override { return scale; }
  void SetFrame(const Image* image) override {
    frame = image;
    log.push_back(image != nullptr ? "create frame" : "release frame");
  }
  void FrameChanged(const fx::Rect& area) override {
    ++uploads;
    changedAreas.push_back(area);
    if (frame != nullptr) lastUpload = *frame;
  }
  fx::Canvas& FrameCanvas() override { return frameCanvas; }
  fx::Canvas& Target() override {
    log.push_back("transition");
    if (duringTransition) duringTransition();
    return screenCanvas;
  }
  void Clip(std::optional<fx::Rect> area) override {
    log.push_back(area ? "clip" : "unclip");
    clip = area;
    clips.push_back(area);
  }
  void Fill(const fx::Rect& area, Colour colour) override {
    m_lastFill = Drawn{area, colour};
    if (colour == kBlackColour) {
      log.push_back("fill black");
      blackAreas.push_back(area);
    }
    m_noticeOpen = false;
  }
  // Notices: two pixels a character and noticeLineHeight a line; captions:
  // one pixel a character and 10 a line; photo captions: two pixels a
  // character (a UTF-8 sequence counts once) and their size a line.
  TextExtent MeasureText(std::string_view text, const Font& font) override {
    const int characters =
        static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    switch (font.face) {
      case Face::Notice:
        return {characters * 2, noticeLineHeight * font.pixels / 16, 0};
      case Face::Caption:
        return {static_cast<int>(text.size()), 10, 0};
      default:
        return {characters * 2, font.pixels, 0};
    }
  }
  void DrawTextAt(std::string_view text, const Font& font, fx::Point at, Colour colour) override {
    texts.push_back({std::string(text), font, at, colour});
    if (font.face == Face::Notice) {
      if (m_noticeOpen) {
        notices.back().text += '\r';
        notices.back().text += text;
        return;
      }
      // The label's black fill was no fill of the screen's own.
      if (m_lastFill && m_lastFill->colour == kBlackColour && !log.empty() && log.back() == "fill black") {
        log.back() = "notice";
        blackAreas.pop_back();
        notices.push_back({std::string(text), {m_lastFill->area.left, m_lastFill->area.top}});
        m_noticeOpen = true;
      }
      return;
    }
    m_noticeOpen = false;
    if (font.face == Face::Caption && m_lastFill && m_lastFill->colour == kSilverColour) {
      log.push_back("caption");
      barCaptions.push_back({std::string(text), m_lastFill->area, at, clip});
    } else if (font.face == Face::PhotoCaption && colour == kWhiteColour) {
      log.push_back("photo caption");
      photoCaptions.push_back({std::string(text), at, font.pixels, clip});
    }
  }

  // ShowHost
  fx::EventQueue& Queue() override { return queue; }
  void SetTimer(std::optional<int> milliseconds) override {
    timerOn = milliseconds.has_value();
    if (milliseconds) timerInterval = *milliseconds;
    log.push_back(timerOn ? "timer on" : "timer off");
  }
  void Close() override {
    closed = true;
    log.push_back("close");
  }
  fx::Point CursorPos() const override { return cursor; }
  void CursorStep(int delta) override {
    cursorCount += delta;
    log.push_back(delta > 0 ? "cursor+" : "cursor-");
  }
  void SetScreenSaverRunning(bool running) override { log.push_back(running ? "saver running" : "saver stopped"); }
  void Maximise() override { log.push_back("maximise"); }
  void ForgetPendingRepaints() override { log.push_back("forget repaints"); }
  void WantFrames(bool wanted) override { framesWanted = wanted; }
  void RaiseToTop() override { log.push_back("raise"); }
  void RestoreHostWindow() override { log.push_back("restore host"); }

  // The sizes core gives the notice label and a photo caption, its shadow included.
  fx::Size MeasureNotice(const std::string& text) { return core::MeasureNotice(*this, text, scale); }
  fx::Size MeasurePhotoCaption(const std::string& text, int pixels) {
    const TextExtent extent = MeasureText(text, {Face::PhotoCaption, pixels});
    return {extent.width + PhotoShadowOffset(pixels), extent.height + PhotoShadowOffset(pixels)};
  }

  struct BarCaption {
    std::string text;
    fx::Rect bar;
    fx::Point at;
    std::optional<fx::Rect> clip;  // the clip standing while it was drawn
  };
  struct PhotoCaption {
    std::string text;
    fx::Point at;
    int pixels;
    std::optional<fx::Rect> clip;  // the clip standing while it was drawn
  };
  struct Text {
    std::string text;
    Font font;
    fx::Point at;
    Colour colour;
  };

  fx::Size screen;
  MonitorSet monitors;
  bool eightBit;
  int scale = 1;
  fx::Point cursor{100, 100};
  int cursorCount = 0;
  int timerInterval = 0;
  bool timerOn = false;
  bool framesWanted = false;
  bool closed = false;
  int uploads = 0;
  int noticeLineHeight = 19;
  const Image* frame = nullptr;
  Image lastUpload;
  std::vector<fx::Rect> changedAreas;
  std::optional<fx::Rect> clip;
  std::vector<std::optional<fx::Rect>> clips;
  std::vector<std::string> log;
  std::vector<fx::Rect> blackAreas;
  std::vector<Notice> notices;
  std::vector<BarCaption> barCaptions;
  std::vector<PhotoCaption> photoCaptions;
  std::vector<Text> texts;
  std::function<void()> duringTransition;  // as if events were handled between blocks
  fx::MemoryCanvas frameCanvas;
  fx::RecordingCanvas screenCanvas;
  fx::QuietEventQueue queue;

 private:
  struct Drawn {
    fx::Rect area;
    Colour colour;
  };
  std::optional<Drawn> m_lastFill;
  bool m_noticeOpen = false;  // the last text drawn was a notice's line
};

// Every getter reads its field afresh, so a test can change a setting in the middle of a show.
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
  // The path is recorded before anything can fail, so `loads` includes refused and missing
  // pictures. A memory refusal wins over any listed status. Only Loaded carries pixels, a 4 x 3
  // image of one colour whatever size was asked for.
  PictureLoad Load(const std::string& path, fx::Size) override {
    loads.push_back(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (refuseMemoryFor.count(name) != 0) throw std::bad_alloc();
    const auto found = status.find(name);
    if (found == status.end()) return {PictureStatus::NotFound, {}};
    if (found->second != PictureStatus::Loaded) return {found->second, {}};
    const auto pixel = pixels.find(name);
    return {PictureStatus::Loaded, Image(4, 3, pixel == pixels.end() ? kPicturePixel : pixel->second)};
  }
  // Counted before the throw, so `closings` is the number of attempts.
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

// The hook runs while the prompt is up, after it was counted; `answer` is read afterwards, so the
// hook may still decide it.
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
  // The generator is used up by this call. To get the show's own order, the caller must pass one
  // in the same state as the show's at its start, since earlier draws would shift the result.
  PictureList list;
  list.StartShow(random);
  return list;
}

// Where pattern `effect` copies its blocks on a monitor of this area, every
// random draw 0: a paint's copies compared with these tell which pattern it used.
inline std::vector<fx::Rect> PatternCopies(int effect, const fx::Rect& area, std::uint8_t blockSize) {
  // The pattern runs on canvases that start at 0,0, and the results are then moved to the area's
  // corner. On an area whose left is 800, a copy to 0,0,8,8 is listed as 800,0,808,8.
  fx::MemoryCanvas source(area.Width(), area.Height());
  fx::RecordingCanvas target({0, 0, area.Width(), area.Height()});
  fx::QuietEventQueue queue;
  ScriptedRandom zeros({});
  // The cast keeps only the low byte, so `effect` must be 0 to 255; 256 would run pattern 0, the
  // plain copy.
  fx::RunEffect(static_cast<std::uint8_t>(effect), source, target, blockSize, 0, 0, 0, queue, zeros);
  std::vector<fx::Rect> places;
  for (const fx::CopyCall& copy : target.Copies()) places.push_back(fx::Moved(copy.dst, area.left, area.top));
  return places;
}

// Where the copies went.
inline std::vector<fx::Rect> Destinations(const std::vector<fx::CopyCall>& copies) {
  // Order and repeats are kept, so the result can be compared directly with PatternCopies.
  std::vector<fx::Rect> places;
  for (const fx::CopyCall& copy : copies) places.push_back(copy.dst);
  return places;
}

}  // namespace dalvane::core::testing
