#pragma once

#include <windows.h>

#include <string>

namespace velquist::win32 {

/// The media symbols the window's steering buttons show.
enum class ButtonSymbol {
    Previous, // a bar and a triangle pointing left
    Stop,     // a square
    Next,     // a triangle pointing right and a bar
};

/// Makes a push button `id` of `parent` that shows `symbol`, drawn by the window (its owner)
/// with plain shapes, so that no font needs to have the symbol. Its text, never drawn, is
/// `name`: what the system's accessibility reads for it, which is also set as its name.
HWND makeSymbolButton(HWND parent, int id, const std::string& name);

/// Draws a symbol button as `item` asks (WM_DRAWITEM): the button's face in the system's
/// theme, `symbol` in the middle (greyed while disabled), and the focus rectangle.
void drawSymbolButton(const DRAWITEMSTRUCT& item, ButtonSymbol symbol);

} // namespace velquist::win32
