/*
 * Gathers what the compositor says about one output and turns it into a core::OutputReport on
 * demand. The listener callbacks store position, transform, mode, scale and names as they arrive.
 * wl_output.done marks the description complete and runs the owner's callback, which can then ask
 * Report for the combined result. Values from the optional xdg_output take precedence over those
 * derived from wl_output itself.
 */
#include "saver/wayland/WaylandOutput.h"

#include <wayland-client.h>

#include <algorithm>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace dalvane::wayland {

WaylandOutput::WaylandOutput(wl_output* output, std::uint32_t name, std::uint32_t version,
                             zxdg_output_manager_v1* manager, std::function<void()> changed)
    : m_output(output), m_name(name), m_version(version), m_changed(std::move(changed)) {
  // libwayland keeps the pointer to the listener, not a copy, so it has to outlive the
  // constructor; the callbacks stand in the protocol's event order. The object's own address goes
  // along as the data pointer, so it must not move.
  static const wl_output_listener kListener{OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};
  wl_output_add_listener(output, &kListener, this);
  if (manager != nullptr) {
    static const zxdg_output_v1_listener kXdgListener{OnLogicalPosition, OnLogicalSize, OnXdgDone, OnXdgName,
                                                      OnXdgDescription};
    m_xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, output);
    zxdg_output_v1_add_listener(m_xdgOutput, &kXdgListener, this);
  }
}

WaylandOutput::~WaylandOutput() {
  // The xdg_output was made from m_output, so it goes first.
  if (m_xdgOutput != nullptr) zxdg_output_v1_destroy(m_xdgOutput);
  // The release request tells the compositor that the client is done with the output. Older
  // versions don't know it, so there only the client's own proxy is destroyed.
  if (m_version >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(m_output);
  } else {
    wl_output_destroy(m_output);
  }
}

std::optional<core::OutputReport> WaylandOutput::Report() const {
  // Before the first done event the fields may be half filled, so there is no report.
  if (!m_done) return std::nullopt;
  // The buffers are upright on the surface; the compositor turns them.
  const bool turned = m_transform == WL_OUTPUT_TRANSFORM_90 || m_transform == WL_OUTPUT_TRANSFORM_270 ||
                      m_transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || m_transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
  // A 1920x1080 mode turned by 90 degrees gives a device size of 1080x1920.
  const fx::Size device = turned ? fx::Size{m_mode.height, m_mode.width} : m_mode;
  const fx::Point at = m_logicalPosition.value_or(m_position);
  // Without xdg_output the logical size is the mode divided by the whole scale.
  const fx::Size logical =
      m_logicalSize.value_or(fx::Size{device.width / std::max(m_scale, 1), device.height / std::max(m_scale, 1)});
  // Right and bottom are position plus size: a 3840x2160 mode at scale 2 placed at (1920, 0)
  // without xdg_output gives the area 1920, 0, 3840, 1080.
  return core::OutputReport{m_name, {at.x, at.y, at.x + logical.width, at.y + logical.height}, device};
}

void WaylandOutput::OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                               const char*, int32_t transform) {
  auto* self = static_cast<WaylandOutput*>(data);
  self->m_position = {x, y};
  self->m_transform = transform;
}

void WaylandOutput::OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // A compositor may list several modes; only the current one gives the size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) static_cast<WaylandOutput*>(data)->m_mode = {width, height};
}

void WaylandOutput::OnDone(void* data, wl_output*) {
  auto* self = static_cast<WaylandOutput*>(data);
  // This is never cleared, so later changes are reported on top of the earlier values.
  self->m_done = true;
  self->m_changed();
}

void WaylandOutput::OnScale(void* data, wl_output*, int32_t factor) { static_cast<WaylandOutput*>(data)->m_scale = factor; }

void WaylandOutput::OnName(void* data, wl_output*, const char* name) {
  // The string belongs to the event and is gone after the callback, so it is copied. This name
  // overwrites one that xdg_output gave earlier.
  static_cast<WaylandOutput*>(data)->m_connector = name;
}

// The slot has to be filled even though the text is not used: libwayland aborts on an event whose
// listener entry is null.
void WaylandOutput::OnDescription(void*, wl_output*, const char*) {}

void WaylandOutput::OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  static_cast<WaylandOutput*>(data)->m_logicalPosition = fx::Point{x, y};
}

void WaylandOutput::OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  // The logical size already includes transform and scale, so Report uses it unturned and
  // undivided.
  static_cast<WaylandOutput*>(data)->m_logicalSize = fx::Size{width, height};
}

// Older xdg_output versions end their own description; newer ones leave it
// to wl_output.done, which comes as well.
void WaylandOutput::OnXdgDone(void* data, zxdg_output_v1*) {
  auto* self = static_cast<WaylandOutput*>(data);
  // Before wl_output.done Report would still return nothing, so the owner isn't called for it.
  if (self->m_done) self->m_changed();
}

void WaylandOutput::OnXdgName(void* data, zxdg_output_v1*, const char* name) {
  auto* self = static_cast<WaylandOutput*>(data);
  if (self->m_connector.empty()) self->m_connector = name;
}

void WaylandOutput::OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

}  // namespace dalvane::wayland
