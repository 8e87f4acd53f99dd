/*
 * Passes every operating-system call of Platform unchanged to a SystemServices held by reference,
 * and leaves the window's own services to each front end's subclass. Each override returns
 * whatever the matching SystemServices call returns, with no check or change. The reference is
 * bound at construction and never reseated, so the SystemServices object has to stay alive as long
 * as the platform does.
 */
#pragma once

#include "platform/platform.h"

namespace velquist {

/// The platform as a window supplies it: the operating system's services are forwarded, here
/// and only here, to the `SystemServices` given; each front end adds the window's services.
class ForwardingPlatform : public Platform {
public:
    /// `system` must outlive the platform.
    explicit ForwardingPlatform(SystemServices& system) : system_(system) {}

    // The path and the working directory are handed on as given, and the launch result comes
    // straight from the system.
    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override {
        return system_.openWithSpcPlayer(path, workingDirectory);
    }
    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override {
        return system_.findWindow(title, preferred);
    }
    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        return system_.findEntryPlayer(launched);
    }
    WindowId findPlayerWindow(const PlayerIdentity& player) override {
        return system_.findPlayerWindow(player);
    }
    bool askPlayerToQuit(const PlayerIdentity& player) override {
        return system_.askPlayerToQuit(player);
    }
    bool askPlayerToStop(const PlayerIdentity& player) override {
        return system_.askPlayerToStop(player);
    }
    bool terminatePlayer(const PlayerIdentity& player) override {
        return system_.terminatePlayer(player);
    }
    void releasePlayer(const PlayerIdentity& player) override { system_.releasePlayer(player); }
    // The player's identity and the fade are passed straight through. Since nothing is returned,
    // no outcome reaches the caller from here.
    void fadePlayerSound(const PlayerIdentity& launched, const SoundFade& fade) override {
        system_.fadePlayerSound(launched, fade);
    }
    void restorePlayerSound(const PlayerIdentity& launched, SoundRestore when) override {
        system_.restorePlayerSound(launched, when);
    }
    bool postCloseRequest(WindowId window) override { return system_.postCloseRequest(window); }
    void awaitClosingPlayer(const PlayerIdentity& launched) override {
        system_.awaitClosingPlayer(launched);
    }
    std::string currentDirectory() override { return system_.currentDirectory(); }
    bool setCurrentDirectory(const std::string& folder) override {
        return system_.setCurrentDirectory(folder);
    }
    std::string programFolder() override { return system_.programFolder(); }
    bool isOrdinaryFile(const std::string& path) override { return system_.isOrdinaryFile(path); }
    FileContents readFile(const std::string& path) override { return system_.readFile(path); }
    // This can be called on a const platform: system_ is a reference, so const does not limit what
    // is called through it.
    PathStyle pathStyle() const override { return system_.pathStyle(); }

protected:
    // Gives a front end's subclass the same SystemServices that these overrides forward to.
    SystemServices& system() { return system_; }

private:
    // Because this member is a reference, the class cannot be copy-assigned.
    SystemServices& system_;
};

} // namespace velquist
