#include "platform/win32/audio_session_fader.h"

#include "platform/fade_level.h"
#include "platform/player_fade.h"
#include "platform/win32/audio_sessions.h"
#include "platform/win32/process_windows.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace velquist::win32 {
namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// While only restoring, half as many steps as while a fade runs.
constexpr std::int64_t kRestoreStepMs = 2 * fade_timing::kStepMs;
// How often a fading player's sessions are looked for again: a player may open its sound late.
constexpr std::int64_t kLookAgainMs = 500;
// How long, after a player was asked to end, a new session of the same program gets the
// volume from before the fade.
constexpr std::int64_t kRememberedWatchMs = 5000;
// The longest the program's exit waits for the volumes to be put back.
constexpr std::chrono::milliseconds kShutdownWait{1000};

// One session of a fading player.
struct FadedSession {
    ComRef<ISimpleAudioVolume> volume;
    float original = 1.0F; // its volume before the fade
    float applied = 1.0F;  // the volume last set
};

// One player's fade.
struct Job {
    explicit Job(PlayerIdentity identity, HANDLE handle)
        : player(std::move(identity)), process(handle) {}
    ~Job() { CloseHandle(process); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Written by the calls and read by the worker, under the mutex.
    PlayerIdentity player;
    HANDLE process; // the fader's own handle: the number stays the player's while it is held
    PlayerFade fade;
    std::int64_t restoreAskedMs = 0; // when the fade was last ended
    // Nothing to fade: Windows cannot list the sessions. Set by the worker.
    bool givenUp = false;

    // The worker's own.
    std::map<std::wstring, FadedSession> sessions; // by session id
    std::map<std::wstring, float> originalByImage; // the volume before the fade, by executable
    std::int64_t nextLookMs = 0;
    PlayerFade::Phase heldFor = PlayerFade::Phase::Falling; // the ending it was silenced for
};

// Windows remembers the volume of each program's sessions, by its executable, and gives it to
// the program's next session. A player ended at silence leaves its volume remembered as
// silent: the next start of the same player (often the next entry's) would be silent from its
// first note. So for a few seconds every new session of the same executable gets the volume
// from before the fade.
struct RememberedWatch {
    std::map<std::wstring, float> originalByImage;
    std::set<std::wstring> seen; // sessions already dealt with or not to be touched
    std::int64_t untilMs = 0;
};

} // namespace

struct AudioSessionFader::Shared {
    SessionSourceOpener open;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::shared_ptr<Job>> jobs;
    std::thread thread;
    bool running = false;
    bool poked = false;
    bool stopping = false;
};

namespace {

using Shared = AudioSessionFader::Shared;

void setVolume(FadedSession& session, float volume) {
    if (std::fabs(session.applied - volume) > 1e-4F) {
        // A refusal (the session or the device has gone) leaves nothing to do.
        session.volume->SetMasterVolume(volume, nullptr);
        session.applied = volume;
    }
}

// The sessions of `job` at `level` of their volume before the fade.
void setLevel(Job& job, double level) {
    for (auto& [id, session] : job.sessions) {
        setVolume(session, static_cast<float>(session.original * amplitudeOf(level)));
    }
}

void putBack(Job& job) {
    for (auto& [id, session] : job.sessions) {
        session.volume->SetMasterVolume(session.original, nullptr);
        session.applied = session.original;
    }
}

// The worker's run: one COM apartment, one connection to the device's sessions.
class Worker {
public:
    // `sessions` is null where none could be reached.
    Worker(Shared& shared, AudioSessionSource* sessions) : shared_(shared), sessions_(sessions) {}

    // Steps until nothing is left to do or the program ends.
    void run() {
        for (;;) {
            std::vector<std::shared_ptr<Job>> jobs;
            bool stopping = false;
            {
                std::lock_guard lock(shared_.mutex);
                jobs = shared_.jobs;
                stopping = shared_.stopping;
            }
            if (stopping) {
                // Every player's, a closing one's too: Windows gives the volume its session
                // ends with to the program's next start.
                for (const auto& job : jobs) {
                    putBack(*job);
                }
                return;
            }
            listed_.reset();
            listedThisStep_ = false;
            bool fading = false;
            for (const auto& job : jobs) {
                fading = step(*job, jobs) || fading;
            }
            watch(jobs);

            std::unique_lock lock(shared_.mutex);
            const bool busy =
                !watches_.empty() || std::any_of(shared_.jobs.begin(), shared_.jobs.end(),
                                                 [](const auto& job) { return !job->givenUp; });
            if (!busy) {
                return;
            }
            shared_.wake.wait_for(
                lock, std::chrono::milliseconds(fading ? fade_timing::kStepMs : kRestoreStepMs),
                [this] { return shared_.poked || shared_.stopping; });
            shared_.poked = false;
        }
    }

private:
    // One step of `job`'s fade; true while it fades.
    bool step(Job& job, const std::vector<std::shared_ptr<Job>>& jobs) {
        const std::int64_t now = nowMs();
        PlayerFade::Phase phase = PlayerFade::Phase::Falling;
        std::int64_t askedAt = 0;
        double level = 1.0;
        {
            std::lock_guard lock(shared_.mutex);
            if (job.givenUp) {
                return false;
            }
            job.fade.advance(now);
            phase = job.fade.phase();
            askedAt = job.restoreAskedMs;
            level = job.fade.levelAt(now);
        }
        if (phase == PlayerFade::Phase::Falling) {
            job.heldFor = PlayerFade::Phase::Falling;
            if (now >= job.nextLookMs) {
                job.nextLookMs = now + kLookAgainMs;
                if (!look(job, jobs) && job.sessions.empty()) {
                    giveUp(job);
                    return false;
                }
            }
            setLevel(job, level);
            // Stepped often only while the level still moves (not held by a pause, and not
            // yet silent).
            std::lock_guard lock(shared_.mutex);
            return job.fade.movingAt(now);
        }
        if (job.sessions.empty()) {
            finish(job); // no volume was lowered
            return false;
        }
        if (phase == PlayerFade::Phase::Over) {
            // Back at once, or the player has had its time to stop or end. An ended player's
            // sessions are put back too, for what Windows remembers.
            putBack(job);
            finish(job);
            return false;
        }
        if (job.heldFor != phase) {
            // Silent while it stops or closes, however far the fade had gone.
            job.heldFor = phase;
            setLevel(job, level);
            if (phase == PlayerFade::Phase::Closing) {
                rememberVolumes(job, askedAt);
            }
        }
        return false;
    }

    // The device's sessions, listed once a step; nothing when Windows cannot list them.
    const std::optional<std::vector<AudioSession>>& listed() {
        if (!listedThisStep_) {
            listed_ = sessions_ != nullptr ? sessions_->list() : std::nullopt;
            listedThisStep_ = true;
        }
        return listed_;
    }

    // Takes in the sessions of `job`'s player (its process and those it started) that are new
    // since the last look. False when the sessions cannot be listed.
    bool look(Job& job, const std::vector<std::shared_ptr<Job>>& jobs) {
        const auto& found = listed();
        if (!found) {
            return false;
        }
        std::set<DWORD> tree;
        bool treeRead = false;
        for (const AudioSession& session : *found) {
            if (job.sessions.count(session.id) != 0 || heldByAnother(job, jobs, session.id)) {
                continue;
            }
            if (!treeRead) {
                tree = processTree(static_cast<DWORD>(job.player.process), job.player.startTime);
                treeRead = true;
            }
            if (tree.count(session.process) == 0) {
                continue;
            }
            const std::wstring image = processImageKey(session.process);
            float original = 1.0F;
            if (!rememberedOriginal(image, session.id, original) &&
                FAILED(session.volume->GetMasterVolume(&original))) {
                continue;
            }
            job.sessions.emplace(session.id, FadedSession{session.volume, original, original});
            if (!image.empty()) {
                job.originalByImage.emplace(image, original);
            }
        }
        return true;
    }

    static bool heldByAnother(const Job& job, const std::vector<std::shared_ptr<Job>>& jobs,
                              const std::wstring& id) {
        return std::any_of(jobs.begin(), jobs.end(), [&](const auto& other) {
            return other.get() != &job && other->sessions.count(id) != 0;
        });
    }

    // A new session of a program that a watch remembers takes the watch's volume, not the
    // silence Windows gave it.
    bool rememberedOriginal(const std::wstring& image, const std::wstring& id, float& original) {
        for (RememberedWatch& watch : watches_) {
            const auto remembered = watch.originalByImage.find(image);
            if (remembered != watch.originalByImage.end() && watch.seen.count(id) == 0) {
                watch.seen.insert(id);
                original = remembered->second;
                return true;
            }
        }
        return false;
    }

    void rememberVolumes(const Job& job, std::int64_t askedAt) {
        if (job.originalByImage.empty()) {
            return;
        }
        RememberedWatch watch{job.originalByImage, {}, askedAt + kRememberedWatchMs};
        for (const auto& [id, session] : job.sessions) {
            watch.seen.insert(id);
        }
        watches_.push_back(std::move(watch));
    }

    // Gives each new session of a remembered program its volume from before the fade.
    void watch(const std::vector<std::shared_ptr<Job>>& jobs) {
        const std::int64_t now = nowMs();
        watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                      [now](const auto& watch) { return now >= watch.untilMs; }),
                       watches_.end());
        if (watches_.empty()) {
            return;
        }
        const auto& found = listed();
        if (!found) {
            watches_.clear();
            return;
        }
        for (const AudioSession& session : *found) {
            if (std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) {
                    return job->sessions.count(session.id) != 0;
                })) {
                continue; // a fade of its own sets its volume
            }
            std::wstring image;
            bool imageRead = false;
            for (RememberedWatch& watch : watches_) {
                if (!watch.seen.insert(session.id).second) {
                    continue;
                }
                if (!imageRead) {
                    image = processImageKey(session.process);
                    imageRead = true;
                }
                const auto remembered = watch.originalByImage.find(image);
                if (remembered != watch.originalByImage.end()) {
                    session.volume->SetMasterVolume(remembered->second, nullptr);
                }
            }
        }
    }

    void giveUp(Job& job) {
        std::lock_guard lock(shared_.mutex);
        job.givenUp = true;
        if (!job.fade.falling()) {
            eraseLocked(job);
        }
    }

    void finish(Job& job) {
        std::lock_guard lock(shared_.mutex);
        eraseLocked(job);
    }

    void eraseLocked(const Job& job) {
        auto& jobs = shared_.jobs;
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&](const auto& held) { return held.get() == &job; }),
                   jobs.end());
    }

    Shared& shared_;
    AudioSessionSource* sessions_;
    std::vector<RememberedWatch> watches_;
    std::optional<std::vector<AudioSession>> listed_;
    bool listedThisStep_ = false;
};

bool hasWorkLocked(const Shared& shared) {
    return std::any_of(shared.jobs.begin(), shared.jobs.end(),
                       [](const auto& job) { return !job->givenUp; });
}

// The fader's thread: COM in the multithreaded apartment, which the audio sessions' objects
// need no window messages for. It ends when nothing is left to do.
void runWorker(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        {
            const std::unique_ptr<AudioSessionSource> sessions = com ? shared->open() : nullptr;
            Worker(*shared, sessions.get()).run();
        }
        if (com) {
            CoUninitialize();
        }
        std::lock_guard lock(shared->mutex);
        // A fade that began while the connection was being let go needs it again.
        if (shared->stopping || !hasWorkLocked(*shared)) {
            shared->running = false;
            shared->finished.notify_all();
            return;
        }
    }
}

std::shared_ptr<Job> findLocked(const Shared& shared, const PlayerIdentity& player) {
    for (const auto& job : shared.jobs) {
        if (job->player == player) {
            return job;
        }
    }
    return nullptr;
}

} // namespace

AudioSessionFader::AudioSessionFader(SessionSourceOpener open)
    : shared_(std::make_shared<Shared>()) {
    shared_->open = std::move(open);
}

AudioSessionFader::~AudioSessionFader() {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
    const bool ended =
        shared_->finished.wait_for(lock, kShutdownWait, [this] { return !shared_->running; });
    std::thread thread = std::move(shared_->thread);
    lock.unlock();
    if (!thread.joinable()) {
        return;
    }
    // A thread held up in Windows' audio service is left to finish on its own: the program is
    // ending, and the state it uses lives as long as the thread.
    if (ended) {
        thread.join();
    } else {
        thread.detach();
    }
}

void AudioSessionFader::fade(const PlayerIdentity& player, HANDLE process, const SoundFade& fade) {
    std::thread previous;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->stopping) {
            return;
        }
        const std::int64_t now = nowMs();
        if (const std::shared_ptr<Job> job = findLocked(*shared_, player)) {
            if (job->givenUp) {
                return;
            }
            if (!job->fade.falling()) {
                // Fading again before the volume went back: the worker steps it at once.
                shared_->poked = true;
                shared_->wake.notify_all();
            }
            job->fade.follow(fade, now);
            return;
        }
        HANDLE own = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &own,
                             SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0)) {
            return;
        }
        auto job = std::make_shared<Job>(player, own);
        job->fade.follow(fade, now);
        shared_->jobs.push_back(std::move(job));
        shared_->poked = true;
        shared_->wake.notify_all();
        if (!shared_->running) {
            // The last thread has said it is done: all that is left of it is its return.
            previous = std::move(shared_->thread);
            try {
                shared_->thread = std::thread(runWorker, shared_);
                shared_->running = true;
            } catch (const std::system_error&) {
                shared_->jobs.pop_back(); // no thread: no fade
            }
        }
    }
    if (previous.joinable()) {
        previous.join();
    }
}

void AudioSessionFader::hold(const PlayerIdentity& player) {
    std::lock_guard lock(shared_->mutex);
    if (const std::shared_ptr<Job> job = findLocked(*shared_, player); job != nullptr) {
        job->fade.hold(nowMs());
    }
}

void AudioSessionFader::restore(const PlayerIdentity& player, SoundRestore when) {
    std::lock_guard lock(shared_->mutex);
    const std::shared_ptr<Job> job = findLocked(*shared_, player);
    if (job == nullptr) {
        return;
    }
    if (job->givenUp) {
        // It never touched a volume.
        shared_->jobs.erase(std::find(shared_->jobs.begin(), shared_->jobs.end(), job));
        return;
    }
    const std::int64_t now = nowMs();
    job->fade.restore(when, now);
    job->restoreAskedMs = now;
    shared_->poked = true;
    shared_->wake.notify_all();
}

} // namespace velquist::win32
