#include "platform/linux/pause_follower.h"

#include "platform/linux/bus/mpris_players.h"
#include "platform/linux/bus/session_bus.h"
#include "platform/linux/entry_player.h"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velquist::linux_backend {

using namespace std::chrono_literals;

namespace {

// At the end: how long the thread is given to leave the bus.
constexpr auto kExitWait = 1s;

} // namespace

// What the window's thread and the follower's thread share.
struct PauseFollower::Shared {
    explicit Shared(Report told)
        : report(std::move(told)), context(g_main_context_new()),
          loop(g_main_loop_new(context, FALSE)) {}
    ~Shared() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    const Report report;
    GMainContext* const context;
    GMainLoop* const loop;

    std::mutex mutex;
    std::condition_variable ended;
    PlayerIdentity wanted; // the player to follow; none (not followable) for none
    bool quit = false;
    bool finished = false;
    // The follower's thread alone: its tracker while it runs.
    Tracker* tracker = nullptr;
};

// The follower's thread: the player followed, its controls and what each last told.
class PauseFollower::Tracker {
public:
    explicit Tracker(Shared& shared) : shared_(shared) {}
    ~Tracker() { stop(); }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Follows the player the window wants now, when it is another.
    void apply() {
        PlayerIdentity wanted;
        {
            const std::lock_guard lock(shared_.mutex);
            wanted = shared_.wanted;
        }
        if (wanted == followed_) {
            return;
        }
        stop();
        followed_ = wanted;
        if (!followed_.followable()) {
            return;
        }
        if (!bus_) {
            bus_ = SessionBus::connect();
            if (!bus_) {
                return;
            }
        }
        const auto lookAgain = [this] { lookUpSoon(); };
        looking_.push_back(followControlsAppearing(*bus_, lookAgain));
        if (!followed_.application.empty()) {
            // The application the desktop starts by name may take its name after its control.
            looking_.push_back(
                bus_->subscribe({"", "org.freedesktop.DBus", "NameOwnerChanged",
                                 "/org/freedesktop/DBus", followed_.application},
                                [this](const std::string&, GVariant*) { lookUpSoon(); }));
        }
        // A player handed the file is known by its track, which it names once it has it: also
        // when the launch named a process, which may be a launcher that hands the file on to a
        // copy of the player already running, and ends.
        looking_.push_back(followControlsChanging(*bus_, lookAgain));
        lookUp();
    }

    // Follows nothing.
    void stop() {
        if (bus_) {
            for (const unsigned subscription : looking_) {
                bus_->unsubscribe(subscription);
            }
            for (const auto& [control, subscription] : following_) {
                bus_->unsubscribe(subscription);
            }
        }
        looking_.clear();
        following_.clear();
        statuses_.clear();
        if (lookUpSource_ != nullptr) {
            g_source_destroy(lookUpSource_);
            g_source_unref(lookUpSource_);
            lookUpSource_ = nullptr;
        }
        followed_ = {};
    }

private:
    // Another look for the player's controls, once the signals that came together are handled.
    void lookUpSoon() {
        if (lookUpSource_ != nullptr) {
            return;
        }
        lookUpSource_ = g_idle_source_new();
        g_source_set_callback(
            lookUpSource_,
            [](gpointer self) {
                auto& tracker = *static_cast<Tracker*>(self);
                g_source_unref(std::exchange(tracker.lookUpSource_, nullptr));
                tracker.lookUp();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(lookUpSource_, g_main_context_get_thread_default());
    }

    // Follows each control of the player's tree not followed yet; once there is one, the
    // look for them ends.
    void lookUp() {
        for (const std::string& control : linuxPlayerControls(followed_)) {
            if (following_.count(control) != 0) {
                continue;
            }
            following_[control] =
                followPlaybackStatus(*bus_, control, [this, control](const std::string& status) {
                    told(control, status);
                });
            // What it tells already is where it starts: only a change is news.
            statuses_[control] = playbackStatus(*bus_, control).value_or("");
        }
        if (!following_.empty()) {
            for (const unsigned subscription : looking_) {
                bus_->unsubscribe(subscription);
            }
            looking_.clear();
        }
    }

    void told(const std::string& control, const std::string& status) {
        std::string& last = statuses_[control];
        if (status == last) {
            return;
        }
        last = status;
        if (status == "Paused" || status == "Playing") {
            shared_.report(followed_, status == "Paused");
        }
    }

    Shared& shared_;
    std::unique_ptr<SessionBus> bus_;
    PlayerIdentity followed_;
    std::vector<unsigned> looking_;               // while the player's controls are looked for
    std::map<std::string, unsigned> following_;   // by the control's unique name
    std::map<std::string, std::string> statuses_; // the last each control told
    GSource* lookUpSource_ = nullptr;
};

namespace {

void run(const std::shared_ptr<PauseFollower::Shared>& shared) {
    g_main_context_push_thread_default(shared->context);
    {
        PauseFollower::Tracker tracker(*shared);
        bool quit = false;
        {
            const std::lock_guard lock(shared->mutex);
            shared->tracker = &tracker;
            quit = shared->quit;
        }
        if (!quit) {
            g_main_loop_run(shared->loop);
        }
        const std::lock_guard lock(shared->mutex);
        shared->tracker = nullptr;
    }
    // The calls posted after the end find no tracker; the subscriptions let go of their
    // handlers here.
    while (g_main_context_iteration(shared->context, FALSE)) {
    }
    g_main_context_pop_thread_default(shared->context);
    const std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->ended.notify_all();
}

} // namespace

PauseFollower::PauseFollower(Report report)
    : shared_(std::make_shared<Shared>(std::move(report))) {}

PauseFollower::~PauseFollower() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        shared_->wanted = {};
    }
    post();
    std::unique_lock lock(shared_->mutex);
    if (shared_->ended.wait_for(lock, kExitWait, [&] { return shared_->finished; })) {
        lock.unlock();
        thread_.join();
    } else {
        // Still waiting on the bus: it ends with the process, holding its own share.
        lock.unlock();
        thread_.detach();
    }
}

void PauseFollower::follow(const PlayerIdentity& launched) {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->wanted = launched;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([shared = shared_] { run(shared); });
    }
    post();
}

void PauseFollower::release(const PlayerIdentity& launched) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (!(shared_->wanted == launched)) {
            return;
        }
        shared_->wanted = {};
    }
    if (thread_.joinable()) {
        post();
    }
}

// Hands the follower's thread the latest wish: what to follow, or to end.
void PauseFollower::post() {
    // The thread holds its share of what is posted until it ends.
    g_main_context_invoke_full(
        shared_->context, G_PRIORITY_DEFAULT,
        [](gpointer data) {
            Shared& shared = **static_cast<std::shared_ptr<Shared>*>(data);
            Tracker* tracker = nullptr;
            bool quit = false;
            {
                const std::lock_guard lock(shared.mutex);
                tracker = shared.tracker;
                quit = shared.quit;
            }
            if (tracker != nullptr) {
                tracker->apply();
            }
            if (quit) {
                g_main_loop_quit(shared.loop);
            }
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Shared>(shared_),
        [](gpointer data) { delete static_cast<std::shared_ptr<Shared>*>(data); });
}

} // namespace velquist::linux_backend
