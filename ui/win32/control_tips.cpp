#include "ui/win32/control_tips.h"

#include "platform/win32/wide_text.h"

#include <commctrl.h>

namespace velquist::win32 {

void ControlTips::create(HWND window) {
    window_ = window;
    // The tooltip class is registered with the bar classes.
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&classes);
    // No prefix: an "&" in a text is shown as it is.
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
}

void ControlTips::add(HWND control, const std::string& text) {
    if (tips_ == nullptr || control == nullptr) {
        return;
    }
    std::wstring wide = toApiText(text).value_or(std::wstring());
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The whole control is the tool; the tooltip watches its mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data(); // copied by the tooltip
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace velquist::win32
