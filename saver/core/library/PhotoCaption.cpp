/*
 * Turns a picture's path and tags into one line of text, or an empty string when there is nothing
 * to show. The mode picks the source; for a date, the EXIF text is tried first, and the supplied
 * file-date function is called only when that gives nothing. Both dates take the same
 * year-to-minute form.
 */
#include "saver/core/library/PhotoCaption.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>

namespace dalvane::core {
namespace {

// Empty text is refused; the cast is needed because isdigit takes no negative character values.
bool Digits(std::string_view text) {
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !text.empty();
}

}  // namespace

std::string FormatTakenAt(std::string_view exif) {
  // YYYY:MM:DD HH:MM:SS; cameras without a clock write zeros or blanks.
  if (exif.size() < 16 || exif[4] != ':' || exif[7] != ':' || exif[10] != ' ' || exif[13] != ':') return {};
  const std::string_view year = exif.substr(0, 4), month = exif.substr(5, 2), day = exif.substr(8, 2);
  const std::string_view hour = exif.substr(11, 2), minute = exif.substr(14, 2);
  if (!Digits(year) || !Digits(month) || !Digits(day) || !Digits(hour) || !Digits(minute)) return {};
  // Only the date is tested for zeros: 00:00 is a real time, midnight.
  if (year == "0000" || month == "00" || day == "00") return {};
  return std::string(year) + '-' + std::string(month) + '-' + std::string(day) + ' ' + std::string(hour) + ':' +
         std::string(minute);
}

std::string FileModifiedDate(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t time = std::chrono::system_clock::to_time_t(system);
  // localtime's buffer is shared; this is its only user in the program.
  static std::mutex mutex;
  // Held past localtime, until strftime has read the shared buffer.
  const std::lock_guard lock(mutex);
  const std::tm* local = std::localtime(&time);
  if (local == nullptr) return {};
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local) == 0) return {};
  return text;
}

std::string PhotoCaption(CaptionMode mode, const std::filesystem::path& path, const PhotoTags& tags,
                         const ModifiedDate& modified) {
  switch (mode) {
    case CaptionMode::None:
      return {};
    case CaptionMode::Name: {
      // u8string gives UTF-8 in char8_t, so the bytes are copied into a plain string.
      const std::u8string name = path.filename().u8string();
      return std::string(name.begin(), name.end());
    }
    case CaptionMode::Date: {
      std::string taken = FormatTakenAt(tags.takenAt);
      // An empty function is not called, as that would throw.
      return taken.empty() && modified ? modified(path) : taken;
    }
  }
  return {};
}

}  // namespace dalvane::core
