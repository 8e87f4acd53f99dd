#pragma once

#include "test_files.h"

#include <string>

// A player paused by suspending its threads and those of the process it started, resumed,
// and never left suspended: run against the counting player (`countingPlayerPath`).
void testPlayerPause(const TempFolder& folder, const std::string& countingPlayerPath);
