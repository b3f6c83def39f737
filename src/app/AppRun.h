#pragma once
// Runs the game's frame loop for the given options; returns the process exit code.
#include "app/AppOptions.h"

namespace pellora {

int RunApp(const AppOptions& options);

}  // namespace pellora
