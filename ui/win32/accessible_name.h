#pragma once

#include <windows.h>

#include <string>

namespace velquist::win32 {

/// Gives `control` the name the system's accessibility reads for it (MSAA, and UI Automation
/// through it), without showing it: a dynamic annotation, the system's way of naming a control
/// that has no label.
void nameForAccessibility(HWND control, const std::string& name);

/// Takes the annotation back, as the control goes.
void clearAccessibleName(HWND control);

} // namespace velquist::win32
