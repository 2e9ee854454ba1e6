#pragma once
// The client's run: data directory, log, configuration, engine services, art and scenes, then the
// frame loop in a window or headless, and the screenshot of the last frame.

#include <string>

#include "app/Options.h"

namespace app {

// Returns the process exit status: 0, or 1 when something the run needs is missing.
int Run(const Options& options);

}  // namespace app
