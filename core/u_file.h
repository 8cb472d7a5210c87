// Paths of cards and of the data directory, and small file-name helpers.
//
// The paths built here are host paths, ready for the standard library: card slot N is the mapped
// "/mnt/mmcN", the internal flash is the data directory (L_UTILS_cpGetPathnamePtr).
#pragma once

#include <cstddef>

#include "common/pelmor_types.h"

// Size of the strings the path builders return (a longer result gets a block just large enough).
constexpr size_t U_FILE_NAME_LENGTH = 127;

// A new string from the memory pools, the caller's to free with H_MEMORY_vFree:
//   "mmc" -> card slot numUnit: the mapped "/mnt/mmc" + digit + "/";
//   "mvn" -> the internal flash: data directory + "/" for unit 0, data directory + "/data" + digit
//            + "/" otherwise;
//   any other name d -> data directory + "/" + d + digit + "/".
// The digit is the character '0' + numUnit.
char *U_FILE_psCreateDeviceName(const char *psDevice, int numUnit);

// A new string from the memory pools: psDevice followed by psFileName (no separator added). At
// least U_FILE_NAME_LENGTH bytes; larger when the two together need more, so a long card file
// name is never cut or written past the block.
char *U_FILE_psComposeFileName(const char *psDevice, const char *psFileName);

// Appends "." and the extension in place when the result fits in nBufferSize bytes; otherwise
// the name stays as it is (logged).
void U_FILE_vAddExtension(char *pcFileName, const char *pcExtension, size_t nBufferSize);
template <size_t N>
inline void U_FILE_vAddExtension(char (&pcFileName)[N], const char *pcExtension)
{
    U_FILE_vAddExtension(pcFileName, pcExtension, N);
}

// TRUE when the extension is not empty, the name is longer than it, the name ends with it
// (letters compared without regard to case) and the character before it is ".".
BOOLEAN U_FILE_bCheckExtension(const char *pcFileName, const char *pcExtension);

// Copies the part after the last "/" (the whole path when there is none) into the buffer, cut to
// nBufferSize - 1 characters; always terminated (nothing is written when nBufferSize is 0).
void U_FILE_vIsolateFileName(const char *pcFullName, char *pShortName, size_t nBufferSize);
template <size_t N>
inline void U_FILE_vIsolateFileName(const char *pcFullName, char (&pShortName)[N])
{
    U_FILE_vIsolateFileName(pcFullName, pShortName, N);
}

// Cuts a path in place to the mount point of its device: a path that starts with "/mnt" is cut
// just after the first digit that follows the leading "/" (/mnt/mmc1/SNAPSHOT/a.png becomes
// /mnt/mmc1); a path starting with "/" followed by anything else becomes "/"; a path not starting
// with "/", or a "/mnt" path without a digit, stays as it is. A path under the run root
// (PELMOR_ROOT) is read without that prefix and keeps it: the run root stands for "/".
void U_FILE_vMarkDeviceName(char *pFileName);
