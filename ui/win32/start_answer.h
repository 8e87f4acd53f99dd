#pragma once

#include <string>

namespace velquist::win32 {

/// Gives the answer to a command line that asked for no window (--help, --version, an unknown
/// option) to whoever started the program: written to its standard output (or, for an error,
/// standard error) when it has one, else to the console it was started from, else shown in
/// a message box.
void answerStarter(const std::string& text, bool error);

} // namespace velquist::win32
