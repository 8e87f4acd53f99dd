#pragma once

// One connection to the X server, open for the length of one lookup or close request.
//
// A fresh connection per call, rather than one kept open: the program asks the X server
// something once per finished entry (seconds to minutes apart), a local connection takes
// about a millisecond, and a connection made just then can never be stale after the X
// server restarted or $DISPLAY changed, so there is no reconnection logic to get wrong.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t; // the connection type of <xcb/xcb.h>, which stays in .cpp files

namespace velquist::linux_backend {

using XWindow = std::uint32_t;
using XAtom = std::uint32_t;

// A reply of xcb's, which the caller owns and frees with free().
struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;

// The atoms the backend asks about.
enum class Atom {
    NetWmName,
    Utf8String,
    CompoundText,
    WmState,
    NetClientList,
    NetClientListStacking,
    NetSupportingWmCheck,
    NetSupported,
    NetCloseWindow,
    WmProtocols,
    WmDeleteWindow,
    NetWmPid,
    NetWmWindowType,
    NetWmWindowTypeDialog,
    Count
};

class X11Session {
public:
    // Connects to $DISPLAY; nothing when it is unset or the server cannot be reached.
    static std::unique_ptr<X11Session> open();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    xcb_connection_t* connection() const;

    // The root window of each screen, the default screen's first.
    std::vector<XWindow> roots() const;

    // The atom, or 0 when the server has never heard of it: then no window carries it.
    XAtom atom(Atom which) const;

    // COMPOUND_TEXT (ISO 2022 with X's charsets) as UTF-8; nothing when Xlib cannot read it.
    std::optional<std::string> compoundTextToUtf8(std::string_view text) const;

private:
    struct State;
    explicit X11Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace velquist::linux_backend
