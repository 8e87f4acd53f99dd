#pragma once

namespace velquist {

// How a problem met while ending or starting an entry reaches the listener.
enum class Telling {
    MessageBox, // the listener acted and awaits the answer: a modal box says it
    Note,       // the list goes on by itself: a note in the window, never a box
};

} // namespace velquist
