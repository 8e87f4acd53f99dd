#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

// Waits until `condition` holds, for at most `milliseconds`; false when it never did.
// Another program's windows come and go in their own time, so the tests poll for them.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}
