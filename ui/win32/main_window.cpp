#include "ui/win32/main_window.h"

#include "form/control_places.h"
#include "form/window_layout.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_messages.h"

#include <commctrl.h>

namespace velquist::win32 {
namespace {

// WM_COMMAND's code for a command that came from a keyboard shortcut.
constexpr int kFromShortcut = 1;

// Title bar, system menu and close button; no minimize or maximize. A sizing border: the user
// may make the window wider (WM_GETMINMAXINFO holds it to the design's height).
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

HWND makeButton(HWND parent, int id, const wchar_t* caption) {
    // An ordinary push button, never the default one.
    return CreateWindowExW(0, WC_BUTTONW, caption,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
}

void placeControl(HWND control, const LayoutRect& r) {
    SetWindowPos(control, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's outer size around a client area of `client` at `dpi`.
SIZE frameSize(ClientSize client, UINT dpi) {
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The system's message font at `dpi`, the font of the system's own dialogs.
HFONT makeMessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return nullptr;
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HICON loadIcon(int width, int height) {
    return static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(VELQUIST_ICON), IMAGE_ICON,
                                         width, height, LR_SHARED));
}

bool registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW; // replaced per window below
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = MainWindow::kClassName;
    windowClass.hIcon = loadIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    windowClass.hIconSm = loadIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

MainWindow::MainWindow(System& system)
    : platform_(system,
                [this] {
                    if (view_) {
                        showState();
                    }
                }),
      form_({system, platform_}),
      commands_([this] { return !IsWindowEnabled(window_); }, [this] { showState(); },
                {.before = [this] { form_.holdMessages(); },
                 .after = [this](bool done) { form_.releaseMessages(!done); },
                 .now = {}}) {}

MainWindow::~MainWindow() {
    if (window_ != nullptr && IsWindow(window_)) {
        DestroyWindow(window_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    if (shortcuts_ != nullptr) {
        DestroyAcceleratorTable(shortcuts_);
    }
}

bool MainWindow::create(int show) {
    if (!registerWindowClass()) {
        return false;
    }
    // Placed where the system places new windows; sized below, once its dpi is known.
    window_ =
        CreateWindowExW(kExStyle, kClassName, L"Velquist", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance(), nullptr);
    if (window_ == nullptr) {
        return false;
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::windowProc));
    platform_.setWindow(window_);
    // The window's own icons, as the taskbar and the window switcher ask for them.
    SendMessageW(window_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(
                     loadIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))));
    SendMessageW(window_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(
                     loadIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))));

    createControls();
    layOut(GetDpiForWindow(window_), 0);

    // The window loads once, before it is shown.
    form_.Form_Load();
    showState();

    ShowWindow(window_, show);
    UpdateWindow(window_);
    SetFocus(cmdOpen_);
    startDesktop();
    return true;
}

void MainWindow::createControls() {
    // Made in the focus order: Tab moves from each to the next.
    cmdOpen_ = makeButton(window_, kCmdOpenId, L"Open Spc List");
    cmdPlay_ = makeButton(window_, kCmdPlayId, L"Play");
    cmbSpc_ = std::make_unique<EntryBox>(window_, kCmbSpcId, kCmbSpcAccessibleName);
    cmbTime_ = std::make_unique<EntryBox>(window_, kCmbTimeId, kCmbTimeAccessibleName);
    createSteeringControls();
    view_ = std::make_unique<StateView>(form_.state(), *cmbTime_, *cmbSpc_);
}

void MainWindow::layOut(UINT dpi, int clientWidth) {
    if (HFONT font = makeMessageFont(dpi); font != nullptr) {
        for (HWND control : {cmdOpen_, cmdPlay_, cmdPause_, lblPosition_}) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
        cmbSpc_->setFont(font);
        cmbTime_->setFont(font);
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        font_ = font;
    }

    // The limits the system asks for (WM_GETMINMAXINFO) are the new dpi's from here on.
    dpi_ = dpi;
    const SIZE frame = frameSize(controlPlaces(clientWidth, dpi, dpi).client, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    RECT client{};
    GetClientRect(window_, &client);
    placeControls(client.right);
}

void MainWindow::placeControls(int clientWidth) {
    const ControlPlaces places = controlPlaces(clientWidth, dpi_, dpi_);
    placeControl(cmdOpen_, places.cmdOpen);
    placeControl(cmdPlay_, places.cmdPlay);
    const auto placeBox = [](EntryBox& box, const LayoutRect& r) {
        box.place(r.left, r.top, r.width, r.height);
    };
    placeBox(*cmbTime_, places.cmbTime);
    placeBox(*cmbSpc_, places.cmbSpc);
    layOutSteering(places);
}

void MainWindow::limitTrackSize(MINMAXINFO& limits) const {
    const SIZE design = frameSize(designClientSize(dpi_, dpi_), dpi_);
    limits.ptMinTrackSize = {design.cx, design.cy};
    limits.ptMaxTrackSize.y = design.cy;
    limits.ptMaxSize.y = design.cy;
}

void MainWindow::holdSizingFrame(WPARAM edge, RECT& frame) const {
    const SIZE design = frameSize(designClientSize(dpi_, dpi_), dpi_);
    // The dragged edge gives way; the opposite one stays.
    if (frame.right - frame.left < design.cx) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) {
            frame.left = frame.right - design.cx;
        } else {
            frame.right = frame.left + design.cx;
        }
    }
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) {
        frame.top = frame.bottom - design.cy;
    } else {
        frame.bottom = frame.top + design.cy;
    }
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handleDesktopMessage(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case kTakePickedText:
        takeEditedText(static_cast<int>(wParam));
        return 0;
    case kChooseEntry:
        form_.chooseEntry(static_cast<std::int64_t>(wParam));
        showState();
        return 0;
    case kHighlightPlayingItem:
        if (EntryBox* box = entryBox(static_cast<int>(wParam)); box != nullptr) {
            box->highlightPlayingItem();
        }
        return 0;
    case WM_TIMER:
        // A tick queued before the clock was held or stopped counts nothing.
        if (wParam == Win32Platform::kClockTimer && platform_.clockTicked()) {
            form_.Timer1_Timer();
            showState();
        }
        return 0;
    case WM_DRAWITEM:
        if (drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        // Moved to a screen of another dpi: keep the place the system suggests, and lay the
        // window out anew there, its width scaled as the design is (a widened window stays
        // as much wider in proportion).
        const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        RECT client{};
        GetClientRect(window_, &client);
        const UINT dpi = HIWORD(wParam);
        layOut(dpi,
               dpi_ == 0 ? 0 : MulDiv(client.right, static_cast<int>(dpi), static_cast<int>(dpi_)));
        return 0;
    }
    case WM_GETMINMAXINFO:
        if (dpi_ != 0) {
            limitTrackSize(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        }
        break;
    case WM_SIZING:
        if (dpi_ != 0) {
            holdSizingFrame(wParam, *reinterpret_cast<RECT*>(lParam));
            return TRUE;
        }
        break;
    case WM_SIZE:
        // The name box and the position line follow the width the user gives the window.
        if (dpi_ != 0 && wParam != SIZE_MINIMIZED) {
            placeControls(LOWORD(lParam));
        }
        return 0;
    case WM_ACTIVATE:
        // Keep the focus on the control that had it when the user comes back.
        // A button that was disabled meanwhile hands it to "Play", as it does when the window
        // is active.
        if (LOWORD(wParam) == WA_INACTIVE) {
            focus_ = GetFocus();
        } else if (focus_ != nullptr && IsChild(window_, focus_)) {
            SetFocus(IsWindowEnabled(focus_) ? focus_ : cmdPlay_);
        } else {
            SetFocus(cmdOpen_);
        }
        return 0;
    case WM_CLOSE:
        closing();
        DestroyWindow(window_);
        return 0;
    case WM_ENDSESSION:
        // The session ends: the program may be ended without another message.
        if (wParam != FALSE) {
            closing();
        }
        return 0;
    case WM_DESTROY:
        // Closing the window ends the program; the clock ends with it, and a paused player is
        // let go first.
        closing();
        KillTimer(window_, Win32Platform::kClockTimer);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::onCommand(int id, int code) {
    // Each event runs its handler to the end, then the window shows what it left. A keyboard
    // shortcut clicks its button.
    const bool clicked = code == BN_CLICKED || code == kFromShortcut;
    if (id == kCmdOpenId && clicked) {
        form_.cmdOpen_Click();
        showState();
    } else if (id == kCmdPlayId && clicked) {
        form_.cmdPlay_Click();
        showState();
    } else if (clicked && onSteeringCommand(id)) {
        return;
    } else if (id == kCmbTimeId || id == kCmbSpcId) {
        if (code == CBN_EDITCHANGE) {
            takeEditedText(id);
            entryBox(id)->followTypedText();
        } else if (code == CBN_SELCHANGE) {
            // The box puts the picked item's text into its edit field after telling.
            PostMessageW(window_, kTakePickedText, static_cast<WPARAM>(id), 0);
        } else if (code == CBN_DROPDOWN) {
            // The box picks its own item once it has told: the current entry's comes after.
            PostMessageW(window_, kHighlightPlayingItem, static_cast<WPARAM>(id), 0);
        } else if (code == CBN_SELENDOK && id == kCmbSpcId) {
            onNameChosen();
        }
    }
}

void MainWindow::onNameChosen() {
    // The box tells of a choice with its list still open (a click on an item, Enter in the
    // list); an arrow key in the closed box tells the same with the list closed, and only
    // browses. Escape, or a click elsewhere, ends the list with CBN_SELENDCANCEL: no choice.
    if (SendMessageW(cmbSpc_->handle(), CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
        return;
    }
    const auto index = SendMessageW(cmbSpc_->handle(), CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        return;
    }
    // Once the box has closed its list and taken the item's text (kTakePickedText, posted
    // before): the chosen entry then starts from the message loop.
    PostMessageW(window_, kChooseEntry, static_cast<WPARAM>(index), 0);
}

EntryBox* MainWindow::entryBox(int id) const {
    return id == kCmbTimeId ? cmbTime_.get() : id == kCmbSpcId ? cmbSpc_.get() : nullptr;
}

void MainWindow::takeEditedText(int id) {
    // Typing and picking from the drop-down both end here: the state has the new text at once.
    if (id == kCmbTimeId) {
        view_->timeTextEdited(cmbTime_->editText());
    } else if (id == kCmbSpcId) {
        view_->nameTextEdited(cmbSpc_->editText());
    }
}

} // namespace velquist::win32
