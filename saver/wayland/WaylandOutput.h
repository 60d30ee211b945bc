// One wl_output and its xdg_output: the output's mode, transform and place
// on the desktop, gathered until the compositor says the description is done.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "saver/core/show/OutputPlacement.h"

struct wl_output;
struct zxdg_output_v1;
struct zxdg_output_manager_v1;

namespace dalvane::wayland {

class WaylandOutput {
 public:
  // `changed` runs each time a description is complete.
  WaylandOutput(wl_output* output, std::uint32_t name, std::uint32_t version, zxdg_output_manager_v1* manager,
                std::function<void()> changed);
  ~WaylandOutput();
  WaylandOutput(const WaylandOutput&) = delete;
  WaylandOutput& operator=(const WaylandOutput&) = delete;

  wl_output* Handle() const { return m_output; }
  // The registry's name for it, also the id its report carries.
  std::uint32_t Name() const { return m_name; }
  const std::string& ConnectorName() const { return m_connector; }
  // Nothing until the first complete description.
  std::optional<core::OutputReport> Report() const;

 private:
  static void OnGeometry(void*, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                         const char*, int32_t transform);
  static void OnMode(void*, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t);
  static void OnDone(void*, wl_output*);
  static void OnScale(void*, wl_output*, int32_t factor);
  static void OnName(void*, wl_output*, const char* name);
  static void OnDescription(void*, wl_output*, const char*);
  static void OnLogicalPosition(void*, zxdg_output_v1*, int32_t x, int32_t y);
  static void OnLogicalSize(void*, zxdg_output_v1*, int32_t width, int32_t height);
  static void OnXdgDone(void*, zxdg_output_v1*);
  static void OnXdgName(void*, zxdg_output_v1*, const char*);
  static void OnXdgDescription(void*, zxdg_output_v1*, const char*);

  wl_output* m_output;
  std::uint32_t m_name;
  std::uint32_t m_version;
  zxdg_output_v1* m_xdgOutput = nullptr;
  std::function<void()> m_changed;
  std::string m_connector;
  fx::Point m_position;  // from wl_output.geometry, until the xdg_output says better
  fx::Size m_mode;
  int32_t m_transform = 0;
  int32_t m_scale = 1;
  std::optional<fx::Point> m_logicalPosition;
  std::optional<fx::Size> m_logicalSize;
  bool m_done = false;
};

}  // namespace dalvane::wayland
