/*
 * Draws owner-drawn push buttons that show a Previous, Stop or Next symbol instead of their
 * caption. makeSymbolButton creates the button with BS_OWNERDRAW and gives its name to
 * accessibility. The parent passes each WM_DRAWITEM to drawSymbolButton, which paints the face
 * with the visual theme or a classic frame, fills the symbol's polygons in the button's text
 * colour, and then adds the focus rectangle.
 */
#include "ui/win32/symbol_button.h"

#include "platform/win32/wide_text.h"
#include "ui/win32/accessible_name.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <vector>

namespace velquist::win32 {
namespace {

// The button's face, pressed or not, as the system draws its own push buttons. Returns the
// part of it that content may take.
RECT drawFace(const DRAWITEMSTRUCT& item, bool pressed, bool disabled) {
    // The face always keeps the whole item rectangle; only the content area is shrunk, by the
    // theme or by the edges.
    RECT face = item.rcItem;
    RECT content = face;
    // Falls back to the classic frame when the application is unthemed or OpenThemeData yields no
    // theme.
    if (HTHEME theme = IsAppThemed() ? OpenThemeData(item.hwndItem, L"BUTTON") : nullptr;
        theme != nullptr) {
        // Disabled takes precedence over pressed.
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
        // The parent is painted first so that the button's transparent corners show it and not
        // stale pixels.
        if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
            DrawThemeParentBackground(item.hwndItem, item.hDC, &face);
        }
        DrawThemeBackground(theme, item.hDC, BP_PUSHBUTTON, state, &face, nullptr);
        GetThemeBackgroundContentRect(theme, item.hDC, BP_PUSHBUTTON, state, &face, &content);
        CloseThemeData(theme);
        return content;
    }
    // The classic frame is drawn without a disabled state; the grey symbol colour marks a disabled
    // button instead.
    DrawFrameControl(item.hDC, &content, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // Keeps the symbol off the frame's raised edge.
    InflateRect(&content, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    return content;
}

void fillPolygon(HDC dc, const std::vector<POINT>& points) {
    Polygon(dc, points.data(), static_cast<int>(points.size()));
}

// The symbol, `size` pixels high, centred on `centre`.
void drawSymbol(HDC dc, ButtonSymbol symbol, POINT centre, int size) {
    // For example, size 16 gives top = centre.y - 8, a triangle 12 wide, a bar 2 wide and a gap of
    // 1, so whole is 15 and left = centre.x - 7.
    const int half = size / 2;
    const int top = centre.y - half;
    const int bottom = top + size;
    // A triangle as wide as three quarters of its height, and a bar a sixth of it, a little
    // apart.
    const int triangle = std::max(2, size * 3 / 4);
    const int bar = std::max(1, size / 6);
    const int gap = std::max(1, size / 10);
    const int whole = triangle + gap + bar;
    const int left = centre.x - whole / 2;
    switch (symbol) {
    case ButtonSymbol::Stop: {
        // A square five sixths of the size, e.g. 13 for size 16.
        const int side = std::max(2, size * 5 / 6);
        const int x = centre.x - side / 2;
        const int y = centre.y - side / 2;
        fillPolygon(dc, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
        break;
    }
    case ButtonSymbol::Next:
        // A triangle pointing right from the left edge, with the bar at the right end.
        fillPolygon(dc, {{left, top}, {left + triangle, centre.y}, {left, bottom}});
        fillPolygon(dc, {{left + whole - bar, top},
                         {left + whole, top},
                         {left + whole, bottom},
                         {left + whole - bar, bottom}});
        break;
    case ButtonSymbol::Previous:
        // The mirror of Next: the bar at the left, and a triangle pointing left whose tip sits one
        // gap past the bar.
        fillPolygon(dc, {{left, top}, {left + bar, top}, {left + bar, bottom}, {left, bottom}});
        fillPolygon(dc,
                    {{left + whole, top}, {left + bar + gap, centre.y}, {left + whole, bottom}});
        break;
    }
}

} // namespace

HWND makeSymbolButton(HWND parent, int id, const std::string& name) {
    const HWND button = CreateWindowExW(
        0, WC_BUTTONW, toApiText(name).value_or(std::wstring()).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // The caption is never drawn, so this name is what assistive tools read.
    nameForAccessibility(button, name);
    return button;
}

void drawSymbolButton(const DRAWITEMSTRUCT& item, ButtonSymbol symbol) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT content = drawFace(item, pressed, disabled);

    const int width = content.right - content.left;
    const int height = content.bottom - content.top;
    // Half the button's height, as a glyph of its caption font would stand.
    const int size = std::max(4, std::min(width, height) / 2);
    POINT centre{content.left + width / 2, content.top + height / 2};
    if (pressed && !IsAppThemed()) {
        // A classic button's content moves with its face.
        centre.x += 1;
        centre.y += 1;
    }
    const COLORREF colour = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    // The brush fills each polygon and the pen outlines it in the same colour; both are deselected
    // before they are deleted.
    const HGDIOBJ oldBrush = SelectObject(item.hDC, brush);
    const HGDIOBJ oldPen = SelectObject(item.hDC, pen);
    drawSymbol(item.hDC, symbol, centre, size);
    SelectObject(item.hDC, oldPen);
    SelectObject(item.hDC, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);

    // Skipped while the system hides keyboard cues (ODS_NOFOCUSRECT).
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        InflateRect(&content, -1, -1);
        DrawFocusRect(item.hDC, &content);
    }
}

} // namespace velquist::win32
