#include "platform/linux/gio_launcher.h"

#include "platform/linux/process/process_tree.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <memory>

namespace velquist::linux_backend {
namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// Runs in the new process between fork and exec, so the change of folder is the child's
// alone; chdir() is safe there. GIO has already entered the entry's own Path= folder, if
// it names one: the folder the caller asked for comes last and wins.
void enterWorkingDirectory(gpointer folder) {
    // Should the folder be gone, the player still starts, in the folder it inherited.
    [[maybe_unused]] const int result = chdir(static_cast<const char*>(folder));
}

// Runs in our process once the player has been started (exec'd): its number and start time
// are taken at once, while it certainly runs. GIO's spawn detaches the player from us (it
// is not our child and leaves no zombie), so its number is only safe together with the
// start time. One file makes one process; should there be more, the first is the player.
void notePlayer(GDesktopAppInfo* /*application*/, GPid pid, gpointer player) {
    auto& identity = *static_cast<PlayerIdentity*>(player);
    if (!identity.known()) {
        const PlayerIdentity started = identifyProcess(pid);
        identity.process = started.process;
        identity.startTime = started.startTime;
    }
}

// The bus name of a desktop entry that the session bus starts (DBusActivatable): its desktop
// file ID without ".desktop". Empty for an entry that is started as a process.
std::string busActivatedName(GAppInfo* application) {
    if (!G_IS_DESKTOP_APP_INFO(application) ||
        !g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(application), "DBusActivatable")) {
        return {};
    }
    const char* id = g_app_info_get_id(application);
    std::string name = id != nullptr ? id : "";
    constexpr std::string_view suffix = ".desktop";
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return {};
    }
    name.resize(name.size() - suffix.size());
    return g_dbus_is_name(name.c_str()) ? name : std::string();
}

std::string takeMessage(GError* error) {
    std::string message =
        error != nullptr ? error->message : "the application could not be started";
    g_clear_error(&error);
    return message;
}

} // namespace

LaunchResult launchDefaultApplication(const char* mimeType, const std::string& path,
                                      const std::string& workingDirectory) {
    if (path.find('\0') != std::string::npos || workingDirectory.find('\0') != std::string::npos) {
        return {false, "the path contains a NUL character", {}};
    }

    const GObjectPtr<GAppInfo> application(g_app_info_get_default_for_type(mimeType, FALSE));
    if (!application) {
        return {false,
                std::string("no application is registered for SPC files (") + mimeType + ")",
                {}};
    }

    // A file: URI carries every byte of the path, spaces and shell characters included; the
    // application gets it back as one argument (%f) or one URI (%u), never through a shell.
    const GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const std::unique_ptr<char, GFree> uri(g_file_get_uri(file.get()));
    GList uris{uri.get(), nullptr, nullptr};

    GError* error = nullptr;
    gboolean started = FALSE;
    PlayerIdentity player;
    // What lets the player be found when the launch names no process of its own: the file,
    // the time of the launch, and the application the session bus starts by name.
    player.file = path;
    player.launchTime = startTimeNow();
    player.application = busActivatedName(application.get());
    if (G_IS_DESKTOP_APP_INFO(application.get())) {
        // The plain launch call has no way to set the working folder; this one hands us the
        // child between fork and exec. An entry that asks for D-Bus activation is started by
        // the session bus instead, in a folder of the bus's choosing.
        gpointer folder =
            workingDirectory.empty() ? nullptr : const_cast<char*>(workingDirectory.c_str());
        started = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(application.get()), &uris, nullptr, G_SPAWN_SEARCH_PATH,
            folder != nullptr ? enterWorkingDirectory : nullptr, folder, notePlayer, &player,
            &error);
    } else {
        started = g_app_info_launch_uris(application.get(), &uris, nullptr, &error);
    }
    if (!started) {
        return {false, takeMessage(error), {}};
    }
    return {true, {}, player};
}

} // namespace velquist::linux_backend
