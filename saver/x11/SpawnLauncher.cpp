#include "saver/x11/SpawnLauncher.h"

#include <unistd.h>

#include "common/Spawn.h"

namespace dalvane::x11 {

bool SpawnLauncher::ChangeDirectory(const std::string& folder) { return chdir(folder.c_str()) == 0; }

// The target is one argument as it stands: a name with spaces or shell
// characters is never re-read by a shell.
void SpawnLauncher::Open(const std::string& target) { common::SpawnDetached({m_opener, target}); }

}  // namespace dalvane::x11
