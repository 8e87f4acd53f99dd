#pragma once

#include "form/start_arguments.h"

#include <QDBusConnection>
#include <QStringList>

namespace velquist {

/// The lists a start was given, each made a whole path against the current directory (an
/// empty argument names that folder itself), so that whichever copy opens them reads the same
/// files and shows the same messages.
QStringList wholePaths(const QStringList& arguments);

/// What the command line asks for (see readStartArguments): what to do, the lists it names,
/// made whole paths, and whether entries fade out (not with --no-fade). Read before Qt may
/// rearrange argv.
struct CommandLine {
    StartAction action = StartAction::Run;
    QStringList lists;
    bool endFades = true;
    QString refused; // the option refused, when refused
};
CommandLine readCommandLine(int argc, char* argv[]);

/// What a start of Velquist does on a desktop that has a session bus.
struct StartRole {
    bool hasWindow = true;   // this start shows the window; false: another copy took everything
    bool holdsName = false;  // it holds the media player name, and publishes its service there
    QStringList listsToOpen; // what its window opens, in order
};

/// Decides, before any window exists, which start is the desktop's one running copy: the one
/// that takes the media player name on the session bus (never queued for it). Any other hands
/// its lists to that copy in one call, in order, and asks it to come forward, retrying while
/// that copy is still starting and claiming the name itself when that copy has just ended.
/// When the running copy does not answer within a few seconds, this start opens its lists in
/// a window of its own, without the name.
StartRole settleRunningCopy(QDBusConnection& bus, const QStringList& lists);

/// Takes the media player name for this connection (true also when it holds it already);
/// false when another connection holds it or the bus refuses.
bool claimMediaPlayerName(QDBusConnection& bus);

} // namespace velquist
