// dalvane-placesgen FOLDER OUTPUT: the index of places Windows ships, made
// at build time from GeoNames' files in FOLDER (Debian's libtimezonemap-data).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "saver/core/places/GeoNames.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dalvane-placesgen GEONAMES-FOLDER OUTPUT\n");
    return 2;
  }
  const std::optional<dalvane::core::PlaceIndex> index = dalvane::core::ReadGeoNamesFolder(argv[1]);
  if (!index || index->Count() == 0) {
    std::fprintf(stderr, "dalvane-placesgen: no places in %s (is libtimezonemap-data installed?)\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bytes = index->Serialize();
  // Written beside the output and renamed, so a build stopped half-way
  // leaves no index that looks whole.
  const std::filesystem::path output = argv[2];
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "dalvane-placesgen: cannot write %s\n", partial.string().c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::fprintf(stderr, "dalvane-placesgen: cannot write %s: %s\n", argv[2], error.message().c_str());
    return 1;
  }
  std::printf("%zu places, %zu bytes\n", index->Count(), bytes.size());
  return 0;
}
