/*
 * Connects only to a session bus that already exists, then talks to the programs on it through one
 * GDBusConnection whose reference the object holds until it goes. Single calls block for at most
 * callTimeoutMs each. callAll instead starts every call of a batch asynchronously and spins a
 * private main context until each has replied or timed out. The batch helpers build Call lists for
 * callAll and unwrap the replies with ownerIn, processIn and valueIn, which turn a failed reply or
 * one of the wrong shape into nothing. Signal handlers are copied to the heap and freed by GDBus
 * when their subscription ends.
 */
#include "platform/linux/bus/session_bus.h"

#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace velquist::linux_backend {
namespace {

// Long enough for a busy player on a loaded machine, short enough that the window does not
// seem to hang when a program on the bus does not answer.
constexpr int callTimeoutMs = 400;

// The bus daemon's own name, used both as the destination and as the interface of ListNames,
// GetNameOwner and GetConnectionUnixProcessID.
constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";

// A bus that the session already has: one named in the environment, or the user's bus at
// its usual place. Without one, GIO would start a bus of its own (autolaunch), which would
// outlive the program and serve no player.
bool sessionHasBus() {
    // An address that is set but empty counts as none, so the runtime directory is checked
    // instead.
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    // With XDG_RUNTIME_DIR=/run/user/1000 this checks /run/user/1000/bus; G_FILE_TEST_EXISTS tests
    // only that the path exists.
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool there = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return there;
}

// One call of a batch in flight: where its reply goes, and how many are still awaited.
struct Pending {
    // Points at callAll's locals, which stay valid because callAll does not return until awaited
    // reaches zero.
    std::vector<Variant>* replies;
    std::size_t index;
    std::size_t* awaited;
    GDBusConnection* connection;
};

void replied(GObject* /*source*/, GAsyncResult* result, gpointer data) {
    // The callback owns its Pending, so each one callAll allocates is freed here, on every path.
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(pending->connection, result, &error);
    // The error is dropped: a failed or timed-out call leaves reply null, which is stored as an
    // empty Variant.
    g_clear_error(&error);
    (*pending->replies)[pending->index] = Variant(reply);
    // Decremented after the reply is stored, so callAll finds every slot filled once the count
    // reaches zero.
    --*pending->awaited;
}

std::optional<std::string> ownerIn(const Variant& reply) {
    // Checking the type first keeps g_variant_get from failing on a reply of another shape.
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)"))) {
        return std::nullopt;
    }
    const gchar* unique = nullptr;
    // "&s" borrows the string from the reply, so it is copied before the reply is freed.
    g_variant_get(reply.get(), "(&s)", &unique);
    return std::string(unique);
}

std::optional<pid_t> processIn(const Variant& reply) {
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(u)"))) {
        return std::nullopt;
    }
    guint32 pid = 0;
    g_variant_get(reply.get(), "(u)", &pid);
    // Zero is not a process, and values above INT32_MAX would turn negative as a pid_t; both count
    // as unknown.
    if (pid == 0 || pid > static_cast<guint32>(INT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

Variant valueIn(const Variant& reply) {
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) {
        return nullptr;
    }
    GVariant* value = nullptr;
    // Properties.Get replies "(v)"; the inner value comes with its own reference, so it outlives
    // the reply.
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

void signalled(GDBusConnection* /*connection*/, const gchar* sender, const gchar* /*path*/,
               const gchar* /*interface*/, const gchar* /*member*/, GVariant* parameters,
               gpointer data) {
    (*static_cast<SessionBus::SignalHandler*>(data))(sender != nullptr ? sender : "", parameters);
}

} // namespace

void UnrefVariant::operator()(GVariant* value) const {
    g_variant_unref(value);
}

std::unique_ptr<SessionBus> SessionBus::connect() {
    // Checked first so that g_bus_get_sync never autolaunches a bus; nullptr also when the
    // connection fails.
    if (!sessionHasBus()) {
        return nullptr;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (connection == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SessionBus>(new SessionBus(connection));
}

SessionBus::SessionBus(GDBusConnection* connection) : connection_(connection) {}

SessionBus::~SessionBus() {
    // Drops the reference that g_bus_get_sync gave connect.
    g_object_unref(connection_);
}

Variant SessionBus::call(const std::string& destination, const char* objectPath,
                         const char* interface, const char* method, GVariant* parameters) const {
    GError* error = nullptr;
    // NO_AUTO_START makes a call to a name nobody owns fail instead of having the bus start a
    // program for it.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, destination.c_str(), objectPath, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    return Variant(reply);
}

Variant SessionBus::property(const std::string& destination, const char* objectPath,
                             const char* interface, const char* name) const {
    return valueIn(call(destination, objectPath, "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", interface, name)));
}

std::vector<Variant> SessionBus::callAll(const std::vector<Call>& calls) const {
    std::vector<Variant> replies(calls.size());
    // An empty batch returns at once, before any context is made; otherwise nothing would ever end
    // the wait below.
    if (calls.empty()) {
        return replies;
    }
    // The replies are dispatched in a context of this call's own, which nothing else runs:
    // the calling thread's other sources (a window's events) are not run from here.
    GMainContext* context = g_main_context_new();
    // Pushed before the calls start, so that their replies are dispatched in this context.
    g_main_context_push_thread_default(context);
    std::size_t awaited = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        g_dbus_connection_call(connection_, c.destination.c_str(), c.objectPath, c.interface,
                               c.method, c.parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                               callTimeoutMs, nullptr, replied,
                               new Pending{&replies, i, &awaited, connection_});
    }
    // Each call ends, answered or not, within the one wait they all began together.
    while (awaited > 0) {
        // Blocks until a reply or a timeout is ready; each dispatched callback lowers awaited by
        // one.
        g_main_context_iteration(context, TRUE);
    }
    // Restores the caller's default context.
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return replies;
}

std::vector<Variant> SessionBus::propertyOfEach(const std::vector<std::string>& destinations,
                                                const char* objectPath, const char* interface,
                                                const char* name) const {
    std::vector<Call> calls;
    calls.reserve(destinations.size());
    for (const std::string& destination : destinations) {
        calls.push_back({destination, objectPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", interface, name)});
    }
    std::vector<Variant> values = callAll(calls);
    for (Variant& value : values) {
        // Each "(v)" reply is unwrapped in place; an empty one stays empty.
        value = valueIn(value);
    }
    return values;
}

std::vector<std::optional<std::string>>
SessionBus::owners(const std::vector<std::string>& names) const {
    std::vector<Call> calls;
    calls.reserve(names.size());
    for (const std::string& name : names) {
        calls.push_back(
            {busName, busPath, busName, "GetNameOwner", g_variant_new("(s)", name.c_str())});
    }
    std::vector<std::optional<std::string>> result;
    // result keeps the order of names, with an owner or nothing for each.
    for (const Variant& reply : callAll(calls)) {
        result.push_back(ownerIn(reply));
    }
    return result;
}

std::vector<std::optional<pid_t>>
SessionBus::processesOf(const std::vector<std::string>& uniqueNames) const {
    std::vector<Call> calls;
    calls.reserve(uniqueNames.size());
    for (const std::string& name : uniqueNames) {
        calls.push_back({busName, busPath, busName, "GetConnectionUnixProcessID",
                         g_variant_new("(s)", name.c_str())});
    }
    std::vector<std::optional<pid_t>> result;
    for (const Variant& reply : callAll(calls)) {
        result.push_back(processIn(reply));
    }
    return result;
}

unsigned SessionBus::subscribe(const SignalMatch& match, SignalHandler handler) const {
    // With this flag arg0 "org.mpris.MediaPlayer2" also matches any name below it, such as
    // "org.mpris.MediaPlayer2.x".
    const auto flags =
        match.arg0IsNamespace ? G_DBUS_SIGNAL_FLAGS_MATCH_ARG0_NAMESPACE : G_DBUS_SIGNAL_FLAGS_NONE;
    // Empty strings become nullptr, which GDBus treats as any; the heap copy of the handler is
    // deleted by the destroy notify once the subscription ends.
    return g_dbus_connection_signal_subscribe(
        connection_, match.sender.empty() ? nullptr : match.sender.c_str(), match.interface,
        match.member, match.objectPath, match.arg0.empty() ? nullptr : match.arg0.c_str(), flags,
        signalled, new SignalHandler(std::move(handler)),
        [](gpointer data) { delete static_cast<SignalHandler*>(data); });
}

void SessionBus::unsubscribe(unsigned subscription) const {
    g_dbus_connection_signal_unsubscribe(connection_, subscription);
}

std::string SessionBus::uniqueName() const {
    const gchar* own = g_dbus_connection_get_unique_name(connection_);
    // An empty string when GDBus gives no unique name.
    return own != nullptr ? std::string(own) : std::string();
}

std::vector<std::string> SessionBus::names() const {
    const Variant reply = call(busName, busPath, busName, "ListNames", nullptr);
    std::vector<std::string> result;
    // An error or a reply of another shape gives an empty list.
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(as)"))) {
        return result;
    }
    GVariantIter* names = nullptr;
    g_variant_get(reply.get(), "(as)", &names);
    const gchar* name = nullptr;
    // Each name is borrowed from the reply and copied into result before the iterator is freed.
    while (g_variant_iter_loop(names, "&s", &name)) {
        result.emplace_back(name);
    }
    g_variant_iter_free(names);
    return result;
}

std::optional<std::string> SessionBus::owner(const std::string& name) const {
    return ownerIn(
        call(busName, busPath, busName, "GetNameOwner", g_variant_new("(s)", name.c_str())));
}

std::optional<pid_t> SessionBus::processOf(const std::string& uniqueName) const {
    return processIn(call(busName, busPath, busName, "GetConnectionUnixProcessID",
                          g_variant_new("(s)", uniqueName.c_str())));
}

bool SessionBus::isOwnConnection(const std::string& uniqueName) const {
    const gchar* own = g_dbus_connection_get_unique_name(connection_);
    // Comparing with our own unique name first spares a call to the bus for the common case.
    if (own != nullptr && uniqueName == own) {
        return true;
    }
    const auto process = processOf(uniqueName);
    // A connection whose process the bus does not tell counts as ours; otherwise it is ours when
    // its process is this one, as with the toolkit's own connection.
    return !process || *process == getpid();
}

} // namespace velquist::linux_backend
