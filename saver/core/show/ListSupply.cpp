// The shipped list's pictures, the closing picture and their notices.
#include "saver/core/show/ListSupply.h"

#include <new>

#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {

std::string PictureNotice(const std::string& path, const char* reason) {
  return "File    " + path + reason + '\r' + kReinstallLine;
}

void ListSupply::StartShow() {
  // The separator is appended even when the folder already ends in one.
  m_pictureFolder = m_settings.ImageDir() + m_pathSeparator;
  m_showCaptions = m_settings.CaptionsOn() && m_settings.CaptionsVisible();
}

Supplied ListSupply::Next(const fx::Rect& area, Image& frame) {
  return m_list.ClosingDue() ? Closing(area, frame) : Picture(area, frame);
}

// The closing picture leaves a notice standing. One that cannot be decoded,
// or finds no memory, leaves its monitor black.
Supplied ListSupply::Closing(const fx::Rect& area, Image& frame) {
  try {
    ComposeInto(frame, m_source.Closing(fx::SizeOf(area)), area);
  } catch (const std::bad_alloc&) {
    ComposeInto(frame, Image(), area);
  }
  m_list.TakeClosingTurn();
  return {Supply::Ready, std::string(), Style(), false, std::string()};
}

Supplied ListSupply::Picture(const fx::Rect& area, Image& frame) {
  const int position = m_list.PicturePos();
  const std::string path = m_pictureFolder + m_list.Name(position);
  PictureStatus status = PictureStatus::Damaged;
  try {
    const PictureLoad load = m_source.Load(path, fx::SizeOf(area));
    status = load.status;
    if (status == PictureStatus::Loaded) ComposeInto(frame, load.image, area);
  } catch (const std::bad_alloc&) {
    // Memory refused while the picture is read, decoded or stretched: a
    // picture too large for this machine, which the show cannot tell from
    // a damaged one.
    status = PictureStatus::Damaged;
  }
  m_list.TakeNextPicture();
  switch (status) {
    case PictureStatus::Loaded:
      return {Supply::Ready, m_list.Caption(position), Style(), true, std::string()};
    case PictureStatus::NotFound:
      return {Supply::Failed, std::string(), CaptionStyle::None, true, PictureNotice(path, kReasonNotFound)};
    case PictureStatus::Damaged:
      break;
  }
  return {Supply::Failed, std::string(), CaptionStyle::None, true, PictureNotice(path, kReasonDamaged)};
}

}  // namespace dalvane::core
