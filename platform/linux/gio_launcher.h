#pragma once

// Starting the desktop's default application for a type of file, through GIO.

#include "platform/platform_types.h"

#include <string>

namespace velquist::linux_backend {

// The MIME type of SPC music files, whose default application is the SPC player.
inline constexpr const char* spcMimeType = "audio/x-spc";

// Starts the application the desktop has as the default for `mimeType` with the file at
// `path` as its argument, running in `workingDirectory` (when not empty). Whatever type the
// file's own name or content suggests plays no part. Does not wait for the application.
// The result names the process started, when GIO started one itself (not for an entry that
// the session bus activates: then it names the application's bus name), and always the file
// and the time of the launch.
LaunchResult launchDefaultApplication(const char* mimeType, const std::string& path,
                                      const std::string& workingDirectory);

} // namespace velquist::linux_backend
