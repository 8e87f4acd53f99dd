#pragma once

// The ids of the program's resources, shared by the resource script and the code.
#define VELQUIST_ICON 1
