// The photo library page on Windows: Win32 controls built from the core's
// table that mirror the page model; every control calls one
// LibraryPageActions method.
#pragma once

#include <windows.h>

#include "saver/core/dialog/LibraryPageActions.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::win32 {

// Shows the page over its owner, which stays disabled meanwhile, and returns
// once it has closed. showSettings: where OK leaves the saved settings for
// the next show; dialog: the settings dialog's live settings.
void RunLibraryPage(HINSTANCE instance, HWND owner, core::TextStore& settingsFile,
                    core::LibrarySettings& showSettings, core::DialogModel& dialog);

}  // namespace dalvane::win32
