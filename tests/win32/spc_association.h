#pragma once

// The association of SPC files with a program, in the registry, as an installer of an SPC
// player would make it.

#include <string>

// Makes `programPath` (UTF-8) the program that opens SPC files: ".spc" names a class whose
// "open" command is "<programPath>" "%1". Written for the current user (what Windows
// reads first) and, where allowed, for the machine (all that Wine reads).
bool registerSpcPlayer(const std::string& programPath);

// Removes what registerSpcPlayer made.
void unregisterSpcPlayer();
