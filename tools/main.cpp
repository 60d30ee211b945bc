// dalvane-tool: checks the engine and the core from outside.
#include <cstdio>
#include <iterator>

#include "Commands.h"

namespace dalvane::tool {
namespace {

// Maps the first command-line word to a handler whose result becomes the exit status. The same
// table drives the usage text, so an entry added here is both callable and listed. A missing or
// unknown command prints that text and returns 2.
constexpr Command kCommands[] = {
    {"trace", "PATTERN WIDTH HEIGHT BLOCK [SEED]", RunTrace},
    {"record", "PATTERN WIDTH HEIGHT BLOCK OUT.png|OUT.gif", RunRecord},
    {"settings", "FILE   print the settings as the dialog loads them", RunSettings},
    {"plan", "SEED TICKS   print the first show: one line per tick, \"tick N: NAME pattern P\"\n"
             "        (tick 0 is the show start, NAME \"closing\" is the closing picture)", RunPlan},
};

int Usage() {
  std::fputs("usage: dalvane-tool COMMAND [ARGS...]\n", stderr);
  for (const Command& command : kCommands) {
    // The precision arguments bound each print by the view's length, since %s alone would need a
    // terminating null; printf expects them as int.
    std::fprintf(stderr, "  dalvane-tool %.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                 static_cast<int>(command.usage.size()), command.usage.data());
  }
  return 2;
}

}  // namespace
}  // namespace dalvane::tool

int main(int argc, char** argv) {
  using namespace dalvane::tool;
  if (argc < 2) return Usage();
  const std::string_view name = argv[1];
  for (const Command& command : kCommands) {
    if (command.name == name) {
      // Handlers see only what follows the command name: "trace 3 64 48 8" gives argc 6 and four
      // arguments.
      return command.run(Args(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
  }
  return Usage();
}
