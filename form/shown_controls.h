#pragma once

#include "core/working_state.h"

#include <array>
#include <string>

namespace velquist {

// What the window shows of the state in the controls that steer the list, and the keys that
// press its buttons: decided here once, and only applied by each front end.

/// The window's buttons that a keyboard shortcut can press.
enum class WindowButton { Open, Play, Pause, Previous, Stop, Next };

/// The steering controls as the state leaves them: which buttons can be pressed, the Pause
/// button's caption (Resume while the entry is paused) and where the list stands (see
/// positionText). "Open Spc List" and "Play" can always be pressed.
struct ShownControls {
    bool pauseEnabled = false;
    bool previousEnabled = false;
    bool stopEnabled = false;
    bool nextEnabled = false;
    std::string pauseCaption;
    std::string position;

    friend bool operator==(const ShownControls&, const ShownControls&) = default;
};

/// The steering controls for `state`: Pause, Stop and Next apply while the clock runs or
/// holds; Previous while an entry plays and one comes before it.
ShownControls shownControls(const WorkingState& state);

/// The keys of the shortcuts, as each front end names them in its own terms.
enum class ShortcutKey { O, P, S, Space, Left, Right };

/// The key held down with a shortcut's key.
enum class ShortcutModifier { Ctrl, Alt };

/// A keyboard shortcut: `modifier` and `key` together press `button`, anywhere in the window,
/// and only while the button can be pressed.
struct Shortcut {
    ShortcutModifier modifier;
    ShortcutKey key;
    WindowButton button;
};

/// The window's shortcuts, as the tooltips name them (the same on both systems).
inline constexpr std::array<Shortcut, 6> kShortcuts{{
    {.modifier = ShortcutModifier::Ctrl, .key = ShortcutKey::O, .button = WindowButton::Open},
    {.modifier = ShortcutModifier::Ctrl, .key = ShortcutKey::P, .button = WindowButton::Play},
    {.modifier = ShortcutModifier::Ctrl, .key = ShortcutKey::Space, .button = WindowButton::Pause},
    {.modifier = ShortcutModifier::Ctrl, .key = ShortcutKey::S, .button = WindowButton::Stop},
    {.modifier = ShortcutModifier::Alt, .key = ShortcutKey::Right, .button = WindowButton::Next},
    {.modifier = ShortcutModifier::Alt, .key = ShortcutKey::Left, .button = WindowButton::Previous},
}};

} // namespace velquist
