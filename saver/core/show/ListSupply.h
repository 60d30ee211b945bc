// The shipped picture list as a picture supply: the list's pictures from the
// picture folder in the shuffled order, the closing picture after each pass,
// and a notice for a picture that cannot be found or is damaged.
#pragma once

#include <string>

#include "saver/core/pictures/PictureList.h"
#include "saver/core/show/PictureSupply.h"
#include "saver/core/pictures/PictureSource.h"
#include "saver/core/settings/LiveSettings.h"

namespace dalvane::core {

inline constexpr const char* kReasonNotFound = "    cannot be found.";
inline constexpr const char* kReasonDamaged = "    is damaged.";
inline constexpr const char* kReinstallLine = "You need to reinstall Dalvane Screensaver.";

// "File    <path><reason>" and the reinstall line, separated by a lone carriage return.
std::string PictureNotice(const std::string& path, const char* reason);

class ListSupply final : public PictureSupply {
 public:
  // list: the show's picture order and its cursor, which the cycle shuffles
  // at each show start.
  ListSupply(PictureList& list, PictureSource& source, const LiveSettings& settings, char pathSeparator)
      : m_list(list), m_source(source), m_settings(settings), m_pathSeparator(pathSeparator) {}

  // Reads the picture folder and whether captions show, once a show.
  void StartShow() override;
  Supplied Next(const fx::Rect& area, Image& frame) override;

 private:
  Supplied Closing(const fx::Rect& area, Image& frame);
  Supplied Picture(const fx::Rect& area, Image& frame);
  CaptionStyle Style() const { return m_showCaptions ? CaptionStyle::Bar : CaptionStyle::None; }

  PictureList& m_list;
  PictureSource& m_source;
  const LiveSettings& m_settings;
  char m_pathSeparator;
  std::string m_pictureFolder;
  bool m_showCaptions = false;
};

}  // namespace dalvane::core
