// HEIF files made to hurt a decoder, each of a shape found to get past a
// reading of the file's boxes ahead of libheif: put together here from a
// real small picture's coded data (from libheif's own encoders), box by box.
#pragma once

#include <string>
#include <vector>

#include "testing/HeifWriter.h"

namespace dalvane::test {

struct HostileFile {
  std::string name;  // also its file name among the fuzz regressions
  Bytes bytes;
};

// A HEIC whose item data carries parameter sets of its own in front of its
// slice: the `hvcC` property says 64x64, the stream then says 16384x16384.
Bytes HeicWithParameterSetsInItsData();
// `depth` grids of one tile each, each grid's tile the grid before, down to
// one real 64x64 picture.
Bytes HeicGridChain(int depth);
// An AVIF whose sequence header (in `av1C` and in the item data) claims a
// frame of 32768x32768, in front of a real 64x64 frame.
Bytes AvifWithHugeSequenceHeader();
// A HEIC grid with two item data boxes: the first, which libheif reads,
// says 32000x32000; the last says 64x64.
Bytes HeicWithTwoItemDataBoxes();

// Not hostile: a picture as phones store it, a grid of `tile`-sized tiles
// each coded on its own (libheif's encoder here writes no grids).
Bytes HeicGridOfTiles(const HeifImage& picture, int tile);

// All of them, named.
std::vector<HostileFile> HostileHeifFiles();

}  // namespace dalvane::test
