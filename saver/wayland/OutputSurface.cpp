#include "saver/wayland/OutputSurface.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "ext-session-lock-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace dalvane::wayland {
namespace {

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// How long drawing waits for the compositor to give a buffer back before it
// makes a third: about a frame.
constexpr int kReleaseWaitMilliseconds = 20;
// The namespace a compositor's rules can name the show by.
constexpr const char* kNamespace = "dalvane";

}  // namespace

OutputSurface::OutputSurface(const WaylandGlobals& globals, wl_output* output, SurfaceRole role,
                             ext_session_lock_v1* lock, std::function<void()> changed,
                             std::function<bool(int)> waitForEvents)
    : m_globals(globals), m_changed(std::move(changed)), m_waitForEvents(std::move(waitForEvents)) {
  m_surface = wl_compositor_create_surface(globals.compositor);
  if (globals.viewporter != nullptr) m_viewport = wp_viewporter_get_viewport(globals.viewporter, m_surface);
  if (globals.fractionalScale != nullptr) {
    // Said so the compositor knows the surface draws at the output's own
    // pixels; the buffers' size comes from the output's mode.
    m_fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractionalScale, m_surface);
    static const wp_fractional_scale_v1_listener kScaleListener{OnPreferredScale};
    wp_fractional_scale_v1_add_listener(m_fractionalScale, &kScaleListener, this);
  }
  if (role == SurfaceRole::Lock) {
    m_lockSurface = ext_session_lock_v1_get_lock_surface(lock, m_surface, output);
    static const ext_session_lock_surface_v1_listener kLockListener{OnLockConfigure};
    ext_session_lock_surface_v1_add_listener(m_lockSurface, &kLockListener, this);
    return;
  }
  const bool overlay = role == SurfaceRole::Overlay;
  // The background show takes the bottom layer: above the wallpaper
  // programs (swaybg and the like keep to the background layer, and one
  // started later would cover it there), below every window.
  m_layer = zwlr_layer_shell_v1_get_layer_surface(
      globals.layerShell, m_surface, output,
      overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM, kNamespace);
  zwlr_layer_surface_v1_set_anchor(m_layer, kAllEdges);
  // -1: over panels and bars too, not beside them.
  zwlr_layer_surface_v1_set_exclusive_zone(m_layer, -1);
  zwlr_layer_surface_v1_set_size(m_layer, 0, 0);
  zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, overlay ? 1 : 0);
  if (!overlay) {
    // Behind the windows, for a locker to show: clicks pass through to it.
    wl_region* none = wl_compositor_create_region(globals.compositor);
    wl_surface_set_input_region(m_surface, none);
    wl_region_destroy(none);
  }
  static const zwlr_layer_surface_v1_listener kLayerListener{OnLayerConfigure, OnLayerClosed};
  zwlr_layer_surface_v1_add_listener(m_layer, &kLayerListener, this);
  // The first commit, without a buffer, asks for the size.
  wl_surface_commit(m_surface);
}

OutputSurface::~OutputSurface() {
  if (m_frameCallback != nullptr) wl_callback_destroy(m_frameCallback);
  if (m_layer != nullptr) zwlr_layer_surface_v1_destroy(m_layer);
  if (m_lockSurface != nullptr) ext_session_lock_surface_v1_destroy(m_lockSurface);
  if (m_fractionalScale != nullptr) wp_fractional_scale_v1_destroy(m_fractionalScale);
  if (m_viewport != nullptr) wp_viewport_destroy(m_viewport);
  m_buffers.clear();
  wl_surface_destroy(m_surface);
}

void OutputSurface::OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                                     uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<OutputSurface*>(data)->Configure({static_cast<int>(width), static_cast<int>(height)});
}

void OutputSurface::OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto* self = static_cast<OutputSurface*>(data);
  self->m_closed = true;
  self->m_changed();
}

void OutputSurface::OnLockConfigure(void* data, ext_session_lock_surface_v1* surface, uint32_t serial, uint32_t width,
                                    uint32_t height) {
  ext_session_lock_surface_v1_ack_configure(surface, serial);
  static_cast<OutputSurface*>(data)->Configure({static_cast<int>(width), static_cast<int>(height)});
}

void OutputSurface::OnPreferredScale(void*, wp_fractional_scale_v1*, uint32_t) {}

void OutputSurface::Configure(fx::Size logical) {
  const bool resized = Configured() && !(logical == m_logical);
  m_logical = logical;
  FitBufferToSurface();
  // The first size only lets the drawing out; a new one lays the show out again.
  if (resized) m_changed();
}

// The buffer's pixels map one to one onto the output's: a viewport shows the
// whole buffer on the surface's logical size, which the compositor scales
// back by the output's (perhaps fractional) scale.
void OutputSurface::FitBufferToSurface() {
  if (!Configured() || m_area.Width() <= 0) return;
  if (m_viewport != nullptr) {
    wp_viewport_set_destination(m_viewport, m_logical.width, m_logical.height);
  } else if (m_area.Width() % m_logical.width == 0) {
    wl_surface_set_buffer_scale(m_surface, m_area.Width() / m_logical.width);
  }
}

void OutputSurface::Place(const fx::Rect& area) {
  const bool resized = area.Width() != m_area.Width() || area.Height() != m_area.Height();
  m_area = area;
  if (!resized) return;
  m_buffers.clear();
  m_ring = std::make_unique<core::BufferRing>(area.Width(), area.Height());
  m_drawn = core::Damage(area.Width(), area.Height());
  FitBufferToSurface();
}

std::optional<core::BufferRing::Draw> OutputSurface::AcquireBuffer() {
  // The compositor lets the last buffer but one go as soon as it has taken the
  // newest: a short wait for that spares a third screen-sized buffer.
  for (const int milliseconds : {0, kReleaseWaitMilliseconds}) {
    if (std::optional<core::BufferRing::Draw> draw = TakeBuffer(false)) return draw;
    if (m_ring->Count() == 0 || !m_waitForEvents(milliseconds)) return std::nullopt;
  }
  while (true) {
    if (std::optional<core::BufferRing::Draw> draw = TakeBuffer(true)) return draw;
    // Every buffer held: the next release comes with the compositor's next frame.
    if (m_ring->Count() == 0 || !m_waitForEvents(-1)) return std::nullopt;
  }
}

std::optional<core::BufferRing::Draw> OutputSurface::TakeBuffer(bool mayGrow) {
  std::optional<core::BufferRing::Draw> draw = m_ring->Acquire(mayGrow);
  if (!draw || !draw->make || MakeBuffer(draw->index)) return draw;
  // No memory for one more: the ring makes do with those there are, if any.
  m_ring->Refused(draw->index);
  return std::nullopt;
}

bool OutputSurface::MakeBuffer(std::size_t index) {
  m_buffers.resize(std::max(m_buffers.size(), index + 1));
  m_buffers[index] = ShmBuffer::Make(m_globals.shm, {m_area.Width(), m_area.Height()},
                                     [this, index] { m_ring->Release(index); });
  return m_buffers[index] != nullptr;
}

bool OutputSurface::HoldsABuffer() {
  if (!m_ring) return true;
  if (m_ring->Count() > 0) return true;
  // The first buffer is made now, not in the middle of the first transition.
  const std::optional<core::BufferRing::Draw> draw = TakeBuffer(true);
  if (!draw) return false;
  CatchUp(*draw);
  m_drawn.AddAll();
  return true;
}

std::optional<PixelView> OutputSurface::Drawing(const fx::Rect& clip) {
  if (!m_ring) return std::nullopt;
  const fx::Rect held = fx::Intersection(clip, m_area);
  // Drawing goes on in the same buffer until the commit: the common case, once a block.
  if (const std::optional<std::size_t> drawing = m_ring->Drawing()) {
    return PixelView{m_buffers[*drawing]->Pixels(), m_area.Width(), {m_area.left, m_area.top}, held};
  }
  // Nothing to draw into: the compositor went, or no memory for any buffer.
  const std::optional<core::BufferRing::Draw> draw = AcquireBuffer();
  if (!draw) return std::nullopt;
  CatchUp(*draw);
  // A buffer filled black with nothing before it: all of it is news.
  if (draw->whole && !draw->from) m_drawn.AddAll();
  return PixelView{m_buffers[draw->index]->Pixels(), m_area.Width(), {m_area.left, m_area.top}, held};
}

void OutputSurface::CatchUp(const core::BufferRing::Draw& draw) {
  std::uint32_t* to = m_buffers[draw.index]->Pixels();
  const std::size_t width = static_cast<std::size_t>(m_area.Width());
  const std::size_t pixels = width * static_cast<std::size_t>(m_area.Height());
  if (draw.whole) {
    if (draw.from) {
      std::memcpy(to, m_buffers[*draw.from]->Pixels(), pixels * 4);
    } else {
      std::fill(to, to + pixels, 0xFF000000u);
    }
    return;
  }
  if (!draw.from) return;
  const std::uint32_t* from = m_buffers[*draw.from]->Pixels();
  for (const fx::Rect& r : draw.catchUp.Areas()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.left);
      std::memcpy(to + start, from + start, static_cast<std::size_t>(r.Width()) * 4);
    }
  }
}

void OutputSurface::Drawn(const fx::Rect& area) {
  m_drawn.Add({area.left - m_area.left, area.top - m_area.top, area.right - m_area.left, area.bottom - m_area.top});
}

void OutputSurface::Commit() {
  const std::optional<std::size_t> drawing = m_ring ? m_ring->Drawing() : std::nullopt;
  if (!drawing || !Configured() || m_drawn.Empty()) return;
  wl_surface_attach(m_surface, m_buffers[*drawing]->Buffer(), 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    for (const fx::Rect& r : m_drawn.Areas()) wl_surface_damage_buffer(m_surface, r.left, r.top, r.Width(), r.Height());
  } else {
    wl_surface_damage(m_surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  m_frameCallback = wl_surface_frame(m_surface);
  static const wl_callback_listener kFrameListener{OnFrameDone};
  wl_callback_add_listener(m_frameCallback, &kFrameListener, this);
  wl_surface_commit(m_surface);
  m_ring->Commit(m_drawn);
  m_drawn.Clear();
}

void OutputSurface::DropSpares() {
  if (!m_ring) return;
  for (const std::size_t index : m_ring->Spares()) {
    m_buffers[index].reset();
    m_ring->Drop(index);
  }
}

void OutputSurface::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<OutputSurface*>(data);
  wl_callback_destroy(callback);
  self->m_frameCallback = nullptr;
}

}  // namespace dalvane::wayland
