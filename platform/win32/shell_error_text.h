#pragma once

// Readable reasons for the failures of Windows functions.

#include <cstdint>
#include <string>

namespace velquist::win32 {

// The system's own text for a GetLastError() code, without its final line end and full stop
// (it goes into a sentence of the program's own).
std::string systemErrorText(unsigned long error);

// Why the shell started no program for an SPC file: the text for the shell's result code
// (`shellCode`, the SE_ERR_* value left in hInstApp), else the system's text for
// `systemError` (when not ERROR_SUCCESS), else the bare code.
std::string launchFailureText(std::intptr_t shellCode, unsigned long systemError);

} // namespace velquist::win32
