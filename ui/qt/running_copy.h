#pragma once

#include <QStringList>

#include <optional>

namespace velquist {

/// Hands what a second start of Velquist was given to the copy that already runs on this
/// desktop, through its media player name on the session bus: each list to open, in order,
/// or, with no list, a request to bring its window to the front.
///
/// Returns nothing when the running copy took everything, and this start has nothing left to
/// do; else the lists it did not take (all of them when none runs or it does not answer),
/// for this start to open in a window of its own.
std::optional<QStringList> handOverToRunningCopy(const QStringList& lists);

} // namespace velquist
