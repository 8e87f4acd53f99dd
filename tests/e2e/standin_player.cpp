// A stand-in for the SPC player, for the end-to-end tests on X11.
//
//   standin_player [--dialog] <file>
//
// Shows one top-level window titled with the file's name (without its folder) followed by
// " - WinSPC". With --dialog it shows two, as a player that asks a question at its first
// start: a main window titled with the file's name and " - Stand-in", and above it a dialog
// (transient for the main window) titled "Stand-in question"; closing the dialog logs
// "dialog <file> <ms>" and leaves the main window. It appends to the log named by
// VELQUIST_STANDIN_LOG (else standard error) one line each:
//   start <file> <current directory> <milliseconds since the Unix epoch>
//   close <file> <milliseconds since the Unix epoch>
// the second when the window manager or another client asks the window to close
// (WM_DELETE_WINDOW), after which the program ends. Same log as the Windows stand-in.
//
// With VELQUIST_STANDIN_ENDS_AT_TAG set (to anything) in its environment, it plays a file
// with an ID666 text tag for the tag's length only, as a player that ends each track by
// itself: then it closes its window and ends, logging
//   end <file> <milliseconds since the Unix epoch>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::int64_t unixTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// One write per line in append mode, so that lines of several players never interleave.
void appendLogLine(const std::string& line) {
    const std::string text = line + "\n";
    const char* path = std::getenv("VELQUIST_STANDIN_LOG");
    const int fd = (path != nullptr && *path != '\0')
                       ? ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)
                       : STDERR_FILENO;
    if (fd < 0) {
        return;
    }
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    if (fd != STDERR_FILENO) {
        ::close(fd);
    }
}

std::string fileNameOf(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// The length an ID666 text tag gives the file (three digits of seconds at 0xA9, the tag
// marked by 0x1A at 0x23); nothing without one.
std::optional<std::chrono::seconds> taggedLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[0xAC] = {};
    if (!in.read(header, sizeof header) || header[0x23] != '\x1a') {
        return std::nullopt;
    }
    int seconds = 0;
    for (int i = 0xA9; i < 0xAC; ++i) {
        if (header[i] < '0' || header[i] > '9') {
            return std::nullopt;
        }
        seconds = seconds * 10 + (header[i] - '0');
    }
    return std::chrono::seconds(seconds);
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void setTextProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type, std::string_view text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

xcb_screen_t* screenNumber(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0 && number > 0; --number) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool withDialog = argc == 3 && std::string_view(argv[1]) == "--dialog";
    if (argc != (withDialog ? 3 : 2)) {
        return 2;
    }
    const std::string file = argv[withDialog ? 2 : 1];
    std::error_code ignored;
    appendLogLine("start " + file + " " + std::filesystem::current_path(ignored).string() + " " +
                  std::to_string(unixTimeMs()));

    int screenIndex = 0;
    const Connection connection(xcb_connect(nullptr, &screenIndex));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return 1;
    }
    xcb_connection_t* c = connection.get();
    xcb_screen_t* screen = screenNumber(c, screenIndex);
    if (screen == nullptr) {
        return 1;
    }

    const xcb_atom_t utf8String = internAtom(c, "UTF8_STRING");
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t wmProtocols = internAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = internAtom(c, "WM_DELETE_WINDOW");

    const auto showWindow = [&](const std::string& title) {
        const xcb_window_t window = xcb_generate_id(c);
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 360, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // Window managers and lookups read either name; WM_NAME is Latin-1 when typed STRING.
        setTextProperty(c, window, netWmName, utf8String, title);
        const xcb_atom_t wmNameType = isAscii(title) ? xcb_atom_t{XCB_ATOM_STRING} : utf8String;
        setTextProperty(c, window, XCB_ATOM_WM_NAME, wmNameType, title);
        setTextProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        std::string_view("standin_player\0StandinPlayer\0", 29));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmProtocols, XCB_ATOM_ATOM, 32, 1,
                            &wmDeleteWindow);
        return window;
    };
    const xcb_window_t window =
        showWindow(fileNameOf(file) + (withDialog ? " - Stand-in" : " - WinSPC"));
    xcb_map_window(c, window);
    xcb_window_t dialog = XCB_WINDOW_NONE;
    if (withDialog) {
        dialog = showWindow("Stand-in question");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, dialog, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &window);
        const xcb_atom_t dialogType = internAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, dialog, internAtom(c, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dialogType);
        xcb_map_window(c, dialog);
    }
    xcb_flush(c);

    // Played to its end by itself, when asked to and the file says how long it is.
    std::optional<std::chrono::steady_clock::time_point> endsAt;
    if (std::getenv("VELQUIST_STANDIN_ENDS_AT_TAG") != nullptr) {
        if (const auto length = taggedLength(file)) {
            endsAt = std::chrono::steady_clock::now() + *length;
        }
    }

    // A lost connection (the X server ended) ends the player as well.
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == nullptr) {
            if (xcb_connection_has_error(c) != 0) {
                return 1;
            }
            int timeout = -1;
            if (endsAt) {
                const auto left = *endsAt - std::chrono::steady_clock::now();
                if (left <= std::chrono::steady_clock::duration::zero()) {
                    appendLogLine("end " + file + " " + std::to_string(unixTimeMs()));
                    return 0;
                }
                timeout =
                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            }
            pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&ready, 1, timeout);
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        const bool closeRequest = message->type == wmProtocols && message->format == 32 &&
                                  message->data.data32[0] == wmDeleteWindow;
        if (closeRequest && dialog != XCB_WINDOW_NONE && message->window == dialog) {
            appendLogLine("dialog " + file + " " + std::to_string(unixTimeMs()));
            xcb_destroy_window(c, dialog);
            xcb_flush(c);
            dialog = XCB_WINDOW_NONE;
            continue;
        }
        if (closeRequest) {
            appendLogLine("close " + file + " " + std::to_string(unixTimeMs()));
            xcb_destroy_window(c, window);
            xcb_flush(c);
            return 0;
        }
    }
}
