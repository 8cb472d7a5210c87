// The small file-system layer over the standard library: directory listing with sizes and
// attributes, closing with a deferred flush to the medium (the "sync" thread), end-of-file and
// file-size queries, and removal with an immediate flush.
//
// Paths are host paths: those built by the U_FILE_ functions and the data directory already are;
// any other absolute system path goes through HOST_PATH_sMap first.
#pragma once

#include <cstddef>
#include <cstdio>
#include <dirent.h>

#include "common/pelmor_types.h"

typedef FILE FS_FILE;

// Size of the path and name buffers of a listing.
constexpr size_t FS_NAME_LENGTH = 256;

// Attribute byte of a directory.
constexpr U8 FS_ATTR_DIRECTORY = 16;

// One entry of a listing.
typedef struct tagPELMOR_DIRENT {
    char full_name[FS_NAME_LENGTH];  // the directory path, a slash and the entry name
    struct dirent *pDirent;          // the standard library's entry; d_name is the bare name
    U32 size;                        // file size in bytes (0xFFFFFFFF for larger files)
    U8 attr;                         // FS_ATTR_DIRECTORY for a directory, 0 otherwise
} PELMOR_DIRENT;

// An open listing: one block from the memory pools, the caller's until FS_CloseDir.
typedef struct tagPELMOR_DIR {
    char name[FS_NAME_LENGTH];  // the directory path as opened
    DIR *pDir;
    PELMOR_DIRENT mdirent;      // the current entry
} PELMOR_DIR;
typedef PELMOR_DIR FS_DIR;

// Opens a listing; NULL when the directory cannot be opened or its path does not leave room for
// an entry name in the listing's buffers (logged).
FS_DIR *FS_OpenDir(const char *ps8Dirname);

// The next entry, "." and ".." skipped (other names beginning with a dot are listed), in the
// handle's own record (overwritten by the next call). NULL at the end, for a NULL handle, or when
// an entry cannot be examined (a size too large for the system's stat is accepted). An entry
// whose full path does not fit the listing's buffer is skipped (logged), so the listing never
// hands out a cut path.
PELMOR_DIRENT *FS_ReadDir(FS_DIR *pMDir);

// Starts the listing again.
void FS_RewindDir(FS_DIR *pMDir);

// Closes the listing and frees the handle; NULL is ignored.
void FS_CloseDir(FS_DIR *pMDir);

// Copies the entry's bare name into the buffer, cut to nBufferSize - 1 characters; always
// terminated (nothing is written when nBufferSize is 0).
void FS_DirEnt2Name(const PELMOR_DIRENT *pMDirent, char *ps8Buffer, size_t nBufferSize);
template <size_t N>
inline void FS_DirEnt2Name(const PELMOR_DIRENT *pMDirent, char (&ps8Buffer)[N])
{
    FS_DirEnt2Name(pMDirent, ps8Buffer, N);
}

U32 FS_DirEnt2Size(const PELMOR_DIRENT *pMDirent);
void FS_DirEnt2Attr(const PELMOR_DIRENT *pMDirent, U8 *pu8Attribute);

// FS_ATTR_DIRECTORY for a directory, 0 for anything else, 255 when the path cannot be examined.
U8 FS_GetFileAttributes(const char *pFilename);

// Length of an open stream, leaving its position where it was; 0xFFFFFFFF when the stream cannot
// be sought (or is NULL).
U32 FS_GetFileSize(FS_FILE *pFile);

// 1 when the next read would meet the end of the file (or the stream is NULL); otherwise 0, with
// the position unchanged (one character is read and the stream sought back by one).
int LS_feof(FS_FILE *fptr);

// Closes the stream (the result of fclose; EOF for NULL) and asks the "sync" thread for a flush.
// Never waits for the medium.
int LS_fclose(FS_FILE *fptr);

// Asks the "sync" thread for a flush.
void LS_sync(void);

// Starts the "sync" thread once: it flushes the media at most once every 6 seconds, within about a
// second after a flush has been asked for, however many were asked for meanwhile.
void LS_sync_vInit(void);

// Deletes the file and flushes the media at once; 0.
int FS_Remove(const char *filename);
