// The show's surface on one output: a layer surface (overlay or background)
// or a lock surface, its buffers, and the one commit per frame that brings
// what was drawn into them onto the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "saver/core/show/BufferRing.h"
#include "saver/wayland/PixelView.h"
#include "saver/wayland/ShmBuffer.h"
#include "saver/wayland/WaylandGlobals.h"

struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_viewport;
struct wp_fractional_scale_v1;
struct zwlr_layer_surface_v1;
struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;

namespace dalvane::wayland {

enum class SurfaceRole {
  Overlay,     // above everything, all the keys
  Background,  // above the wallpaper, below every window, no input
  Lock,        // the session's lock
};

class OutputSurface {
 public:
  // `changed` runs when the compositor gives the surface a new size or
  // closes it; `waitForEvents(ms)` reads and handles the compositor's events
  // (false: the connection is gone).
  OutputSurface(const WaylandGlobals& globals, wl_output* output, SurfaceRole role, ext_session_lock_v1* lock,
                std::function<void()> changed, std::function<bool(int)> waitForEvents);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  wl_surface* Surface() const { return m_surface; }
  bool Configured() const { return m_logical.width > 0 && m_logical.height > 0; }
  bool Closed() const { return m_closed; }
  // The size the compositor gave the surface, in logical pixels.
  fx::Size Logical() const { return m_logical; }

  // Where the output lies in the frame; its buffers are of the area's size.
  // A new size starts again with new, black buffers.
  void Place(const fx::Rect& area);
  const fx::Rect& Area() const { return m_area; }

  // The buffer drawing goes into, seen in the frame's coordinates and held
  // to `clip`. Waits for the compositor to give a buffer back when it holds
  // every one. Nothing when the connection is gone or no buffer can be made.
  std::optional<PixelView> Drawing(const fx::Rect& clip);
  // Whether the surface has a buffer to draw into, making its first one now
  // if need be; false when the system refuses the memory for it.
  bool HoldsABuffer();
  // An area of the frame drawn since the last commit.
  void Drawn(const fx::Rect& area);
  bool HasDrawing() const { return !m_drawn.Empty(); }
  // The compositor has shown the last commit (or has none yet).
  bool ReadyForFrame() const { return m_frameCallback == nullptr && Configured(); }
  // Hands what was drawn to the compositor, and asks to hear when to draw next.
  void Commit();
  // Lets go of the buffers neither the compositor nor the drawing needs:
  // between transitions only the one on the screen is kept.
  void DropSpares();

 private:
  static void OnLayerConfigure(void*, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height);
  static void OnLayerClosed(void*, zwlr_layer_surface_v1*);
  static void OnLockConfigure(void*, ext_session_lock_surface_v1*, uint32_t serial, uint32_t width, uint32_t height);
  static void OnFrameDone(void*, wl_callback*, uint32_t);
  static void OnPreferredScale(void*, wp_fractional_scale_v1*, uint32_t scale);
  void Configure(fx::Size logical);
  void FitBufferToSurface();
  void CatchUp(const core::BufferRing::Draw& draw);
  std::optional<core::BufferRing::Draw> AcquireBuffer();
  // Acquire, and make the buffer when the ring asks for a new one.
  std::optional<core::BufferRing::Draw> TakeBuffer(bool mayGrow);
  bool MakeBuffer(std::size_t index);

  const WaylandGlobals& m_globals;
  std::function<void()> m_changed;
  std::function<bool(int)> m_waitForEvents;
  wl_surface* m_surface = nullptr;
  zwlr_layer_surface_v1* m_layer = nullptr;
  ext_session_lock_surface_v1* m_lockSurface = nullptr;
  wp_viewport* m_viewport = nullptr;
  wp_fractional_scale_v1* m_fractionalScale = nullptr;
  wl_callback* m_frameCallback = nullptr;
  fx::Size m_logical;
  fx::Rect m_area;
  bool m_closed = false;
  std::unique_ptr<core::BufferRing> m_ring;
  std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
  core::Damage m_drawn;  // in buffer coordinates
};

}  // namespace dalvane::wayland
