// Host path mapping: every absolute system path of the unit lives under PELMOR_ROOT when set.
#pragma once

#include <string>

#include "common/pelmor_types.h"

// Returns PELMOR_ROOT + pcPath when PELMOR_ROOT is set and pcPath is absolute, else pcPath
// unchanged ("" for NULL).
std::string HOST_PATH_sMap(const char *pcPath);

// Creates a directory and its missing parents (mode 0755). TRUE when it exists afterwards.
BOOLEAN HOST_PATH_bMakeDirs(const std::string &sPath);
