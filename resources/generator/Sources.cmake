# The generator's sources, shared by the native build and the host build a
# cross build makes of it.
set(DALVANE_RESGEN_SOURCES
  Bmp.cpp
  EmbedWriter.cpp
  JpegWriter.cpp
  Landscapes.cpp
  main.cpp
  NightFireworks.cpp
  Palette.cpp
  Raster.cpp
  SilkPattern.cpp
  SmallImages.cpp
  Xpm.cpp
)
