#pragma once

// The desktop's session bus, through GDBus: who owns a name, and short calls to the programs
// on it. Every call waits at most a fraction of a second; calls to many programs are made
// together, so that programs that hang cost one wait however many they are.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection; // of <gio/gio.h>, which stays in .cpp files
typedef struct _GVariant GVariant;

namespace velquist::linux_backend {

// A reply of GDBus's, which unrefs it when it goes.
struct UnrefVariant {
    void operator()(GVariant* value) const;
};
using Variant = std::unique_ptr<GVariant, UnrefVariant>;

class SessionBus {
public:
    // The session bus, or nothing when there is none to reach.
    static std::unique_ptr<SessionBus> connect();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Every name on the bus.
    std::vector<std::string> names() const;

    // The unique name of the connection that owns `name` now, or nothing.
    std::optional<std::string> owner(const std::string& name) const;

    // The process of the connection `uniqueName`, as the bus tells it.
    std::optional<pid_t> processOf(const std::string& uniqueName) const;

    // Whether `uniqueName` is this program: its own connection here, or any connection of
    // its own process (the window's toolkit has one of its own). A connection whose process
    // the bus does not tell cannot be told apart from ours, and counts as ours.
    bool isOwnConnection(const std::string& uniqueName) const;

    // Calls `method` of `interface` on `objectPath` at the connection `destination` with
    // `parameters` (a floating GVariant tuple, or nullptr); the reply tuple, or nothing on
    // an error or when no reply came within the short wait.
    Variant call(const std::string& destination, const char* objectPath, const char* interface,
                 const char* method, GVariant* parameters) const;

    // The value of a property, through org.freedesktop.DBus.Properties.Get.
    Variant property(const std::string& destination, const char* objectPath, const char* interface,
                     const char* name) const;

    // One call of a batch: `parameters` as for `call`.
    struct Call {
        std::string destination;
        const char* objectPath;
        const char* interface;
        const char* method;
        GVariant* parameters;
    };
    // Makes every call at once and waits for them together: the replies in the calls' order,
    // nothing for each that failed or did not answer within the one short wait. A batch of
    // programs that hang costs one wait, not one each.
    std::vector<Variant> callAll(const std::vector<Call>& calls) const;

    // The same property of each of `destinations`, asked of all of them at once.
    std::vector<Variant> propertyOfEach(const std::vector<std::string>& destinations,
                                        const char* objectPath, const char* interface,
                                        const char* name) const;

    // The owners of `names` (see `owner`) and the processes of those owners (see
    // `processOf`), asked of the bus all at once.
    std::vector<std::optional<std::string>> owners(const std::vector<std::string>& names) const;
    std::vector<std::optional<pid_t>>
    processesOf(const std::vector<std::string>& uniqueNames) const;

    // This connection's own unique name on the bus.
    std::string uniqueName() const;

    // A signal to be told of: from `sender` (a unique name; any when empty), of `interface`
    // and `member`, on `objectPath` (any when null), whose first argument is `arg0` (any when
    // empty), or any name below it when `arg0IsNamespace`.
    struct SignalMatch {
        std::string sender;
        const char* interface;
        const char* member;
        const char* objectPath;
        std::string arg0;
        bool arg0IsNamespace = false;
    };
    // Told of each signal that matches, with its sender and its parameters (a tuple), in the
    // main context that is the calling thread's default when it subscribes.
    using SignalHandler = std::function<void(const std::string& sender, GVariant* parameters)>;
    // Adds the match to the bus; the subscription lasts until unsubscribe, which must be
    // called in the same thread: from then on the handler is never called.
    unsigned subscribe(const SignalMatch& match, SignalHandler handler) const;
    void unsubscribe(unsigned subscription) const;

private:
    explicit SessionBus(GDBusConnection* connection);
    GDBusConnection* connection_;
};

} // namespace velquist::linux_backend
