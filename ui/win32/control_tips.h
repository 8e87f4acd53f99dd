#pragma once

#include <windows.h>

#include <string>

namespace velquist::win32 {

/// The tooltips of a window's controls: one tooltip control that shows each control's text
/// while the pointer rests on it, also while the window is not active.
class ControlTips {
public:
    ControlTips() = default;
    ControlTips(const ControlTips&) = delete;
    ControlTips& operator=(const ControlTips&) = delete;

    /// Makes the tooltip control for the controls of `window`, which owns it (it goes with
    /// the window).
    void create(HWND window);

    /// `control`, a child of the window, shows `text` (UTF-8).
    void add(HWND control, const std::string& text);

    HWND handle() const { return tips_; }

private:
    HWND window_ = nullptr;
    HWND tips_ = nullptr;
};

} // namespace velquist::win32
