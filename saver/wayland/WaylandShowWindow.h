// The slide show window on Wayland: one surface per output, all of them one
// frame to the core, with the loop that drives the show: the compositor's
// events, the show's timer, and the commits.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "saver/core/show/OutputPlacement.h"
#include "saver/core/show/DueTimer.h"
#include "saver/core/show/Screen.h"
#include "saver/posix/TextRasterizer.h"
#include "saver/core/show/ShowHost.h"
#include "saver/core/session/ShowSession.h"
#include "saver/wayland/OutputSurface.h"
#include "saver/wayland/SeatInput.h"
#include "saver/wayland/WaylandCanvas.h"
#include "saver/wayland/WaylandConnection.h"
#include "saver/wayland/WaylandEventQueue.h"
#include "saver/wayland/WaylandOutput.h"
#include "saver/wayland/WaylandPaceClock.h"

struct xkb_context;

namespace dalvane::wayland {

class WaylandShowWindow final : public core::Screen,
                                public core::ShowHost,
                                private SeatInput::Sink,
                                private WaylandConnection::Watcher {
 public:
  // `lock`: the session lock the surfaces belong to, for SurfaceRole::Lock.
  WaylandShowWindow(WaylandConnection& connection, SurfaceRole role, ext_session_lock_v1* lock = nullptr);
  ~WaylandShowWindow() override;

  // The show this window forwards its events to; set once before Run.
  void Attach(core::ShowSession& session) { m_session = &session; }
  // Asked when the show closes; false keeps it (and starts it afresh).
  void SetCloseCheck(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }
  // While set, input goes here instead of the show (the password prompt).
  void SetInputHandler(std::function<void(const InputEvent&)> handler) { m_inputHandler = std::move(handler); }
  // The password prompt has its answer (or the call that asked for it has
  // returned): no tick starts a transition meanwhile, and one that runs
  // (its steps handling the prompt's keys) finishes at once.
  void PromptAnswered(bool answered) { m_promptAnswered = answered; }
  // A key that types nothing, as if pressed now: the show takes it as any key.
  void Wake();

  // Makes a surface for every output and waits until the compositor has
  // given each its size. False when there is no output to show on.
  bool Map();
  // Starts the show and runs it until the window closes. False when the
  // connection to the compositor is lost.
  bool Run();
  // One pass of the loop, waiting at most `milliseconds` (-1: as long as
  // nothing happens). False when the connection is lost.
  bool Step(int milliseconds = -1);
  bool Closed() const { return m_closed; }
  // Ends the loop from outside the show (the compositor ended the lock).
  void Stop() { m_closed = true; }

  // For the prompt: the primary output's surface and its area in the frame.
  OutputSurface* PrimarySurface();
  posix::TextRasterizer& Text() { return m_text; }
  const WaylandGlobals& Globals() const { return m_connection.Globals(); }

  // core::Screen
  fx::Size Size() const override;
  core::MonitorSet Monitors() const override { return m_placement.Monitors(); }
  int Scale() const override;
  void SetFrame(const core::Image* frame) override;
  // The transitions read the frame itself: there is nothing to bring up to date.
  void FrameChanged(const fx::Rect&) override {}
  fx::Canvas& FrameCanvas() override { return m_frame; }
  fx::Canvas& Target() override { return m_screen; }
  void Clip(std::optional<fx::Rect> area) override { m_screen.SetClip(area); }
  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override;
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;

  // core::ShowHost: the idle daemon started the show, and the compositor
  // stacks the layers and shows no cursor over them.
  fx::EventQueue& Queue() override { return m_queue; }
  void SetTimer(std::optional<int> milliseconds) override;
  void Close() override;
  fx::Point CursorPos() const override;
  void WantFrames(bool wanted) override { m_framesWanted = wanted; }

 private:
  using Clock = core::DueTimer::Clock;

  // SeatInput::Sink
  void Input(InputEvent event) override { m_queue.Push(std::move(event)); }
  std::optional<fx::Point> SurfaceOrigin(wl_surface* surface) const override;
  // WaylandConnection::Watcher
  void Announced(const WaylandConnection::Announcement& announcement) override;
  void Removed(std::uint32_t name) override;

  void DeliverInput();
  void LayOut();
  void CommitReadyFrames();
  void StartShow();
  bool AllConfigured() const;

  WaylandConnection& m_connection;
  SurfaceRole m_role;
  ext_session_lock_v1* m_lock;
  core::ShowSession* m_session = nullptr;
  std::function<bool()> m_mayClose;
  std::function<void(const InputEvent&)> m_inputHandler;
  xkb_context* m_xkb = nullptr;
  std::map<std::uint32_t, std::unique_ptr<WaylandOutput>> m_outputs;
  std::map<std::uint32_t, std::unique_ptr<OutputSurface>> m_surfaces;
  std::set<std::uint32_t> m_goneOutputs;  // taken away by the compositor, to go at the next layout
  std::map<std::uint32_t, std::unique_ptr<SeatInput>> m_seats;
  core::OutputPlacement m_placement;
  bool m_layoutDue = false;
  WaylandPaceClock m_clock;
  WaylandEventQueue m_queue;
  FrameView m_frame;
  OutputsCanvas m_screen;
  posix::TextRasterizer m_text;
  core::DueTimer m_timer;
  // Frames of moving photos: the next is drawn once every output the last
  // one went to has shown it (its frame callback has come), so the show
  // draws at each output's own pace, and not at all for an output switched
  // off. A frame that went to no output waits for the fallback period.
  bool m_framesWanted = false;
  std::set<std::uint32_t> m_framesShowing;
  Clock::time_point m_nextFrameAt{};
  void DrawFrameIfDue();
  int FrameWaitMilliseconds() const;
  bool m_started = false;
  bool m_closed = false;
  bool m_restartDue = false;
  bool m_promptAnswered = false;
};

}  // namespace dalvane::wayland
