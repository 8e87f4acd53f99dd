/*
 * Talks to the session D-Bus only when the session already has one, using blocking calls with a
 * short timeout that never auto-start a service. property, names, owner and processOf each go
 * through call, check the reply's type, and return empty or nullopt on any error, timeout or
 * unexpected shape. Variant owns each reply and releases it through UnrefVariant. isOwnConnection
 * combines a comparison of unique names with processOf.
 */
#include "platform/linux/session_bus.h"

#include <gio/gio.h>
#include <unistd.h>

namespace velquist::linux_backend {
namespace {

// Long enough for a busy player on a loaded machine, short enough that the window does not
// seem to hang when a program on the bus does not answer.
constexpr int callTimeoutMs = 400;

constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";

// A bus that the session already has: one named in the environment, or the user's bus at
// its usual place. Without one, GIO would start a bus of its own (autolaunch), which would
// outlive the program and serve no player.
bool sessionHasBus() {
    // An address set in the environment wins, but an empty string counts as unset.
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    // For example, a runtime directory of /run/user/N gives /run/user/N/bus.
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool there = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return there;
}

} // namespace

void UnrefVariant::operator()(GVariant* value) const {
    g_variant_unref(value);
}

std::unique_ptr<SessionBus> SessionBus::connect() {
    if (!sessionHasBus()) {
        return nullptr;
    }
    GError* error = nullptr;
    // g_bus_get_sync returns a reference to GIO's shared session connection, which the destructor
    // releases. The error text is dropped because a null connection already reports the failure.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (connection == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SessionBus>(new SessionBus(connection));
}

SessionBus::SessionBus(GDBusConnection* connection) : connection_(connection) {}

SessionBus::~SessionBus() {
    g_object_unref(connection_);
}

Variant SessionBus::call(const std::string& destination, const char* objectPath,
                         const char* interface, const char* method, GVariant* parameters) const {
    GError* error = nullptr;
    // A floating parameters variant, as made by g_variant_new, is consumed by this call.
    // NO_AUTO_START keeps the bus from launching a destination that is not running. Any error or
    // timeout leaves reply null.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, destination.c_str(), objectPath, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    return Variant(reply);
}

Variant SessionBus::property(const std::string& destination, const char* objectPath,
                             const char* interface, const char* name) const {
    // Properties.Get answers with a single boxed value, so the reply must have type (v).
    const Variant reply = call(destination, objectPath, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", interface, name));
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) {
        return nullptr;
    }
    GVariant* value = nullptr;
    // Unboxing with "(v)" returns a new reference to the inner value, which the returned Variant
    // then owns.
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

std::vector<std::string> SessionBus::names() const {
    const Variant reply = call(busName, busPath, busName, "ListNames", nullptr);
    std::vector<std::string> result;
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(as)"))) {
        return result;
    }
    GVariantIter* names = nullptr;
    g_variant_get(reply.get(), "(as)", &names);
    const gchar* name = nullptr;
    // "&s" borrows each string from the reply, so emplace_back copies it before the loop moves on.
    while (g_variant_iter_loop(names, "&s", &name)) {
        result.emplace_back(name);
    }
    g_variant_iter_free(names);
    return result;
}

std::optional<std::string> SessionBus::owner(const std::string& name) const {
    const Variant reply =
        call(busName, busPath, busName, "GetNameOwner", g_variant_new("(s)", name.c_str()));
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)"))) {
        return std::nullopt;
    }
    const gchar* unique = nullptr;
    // The borrowed string is copied into a std::string before reply is released at the end of
    // scope.
    g_variant_get(reply.get(), "(&s)", &unique);
    return std::string(unique);
}

std::optional<pid_t> SessionBus::processOf(const std::string& uniqueName) const {
    const Variant reply = call(busName, busPath, busName, "GetConnectionUnixProcessID",
                               g_variant_new("(s)", uniqueName.c_str()));
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(u)"))) {
        return std::nullopt;
    }
    guint32 pid = 0;
    g_variant_get(reply.get(), "(u)", &pid);
    // Zero and values above INT32_MAX are not valid pid_t numbers, so they are rejected rather
    // than letting the cast wrap them negative.
    if (pid == 0 || pid > static_cast<guint32>(INT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

bool SessionBus::isOwnConnection(const std::string& uniqueName) const {
    const gchar* own = g_dbus_connection_get_unique_name(connection_);
    if (own != nullptr && uniqueName == own) {
        return true;
    }
    const auto process = processOf(uniqueName);
    // A name whose process the bus will not report counts as this program's own, just like one
    // served by this process.
    return !process || *process == getpid();
}

} // namespace velquist::linux_backend
