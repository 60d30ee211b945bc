// The text probe without any text: what starting a program costs at all.
#include "bench/TextProbe.h"

namespace {

struct NoText {
  int Measure(const char*) { return 0; }
  int Draw(const char*) { return 0; }
};

}  // namespace

int main(int argc, char** argv) { return dalvane::bench::RunTextProbe<NoText>(argc, argv); }
