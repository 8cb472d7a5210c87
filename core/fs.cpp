// The file-system layer: listings, deferred flush, end-of-file and size queries.
#include "core/fs.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LSVC/l_log.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_cards.h"
#include "core/h_memory.h"

namespace {

// TRUE when a flush of the media is wanted. Written by any task, cleared by the "sync" thread.
std::atomic<BOOLEAN> s_bSync{FALSE};
std::once_flag s_syncOnce;
pthread_t s_sync_thread = 0;

// Polling period while no flush is wanted, and the rest after a flush.
constexpr unsigned SYNC_POLL_SECONDS = 1;
constexpr unsigned SYNC_REST_SECONDS = 5;

void *pvSyncThread(void *)
{
    pthread_detach(pthread_self());
    for (;;) {
        while (!s_bSync.load(std::memory_order_acquire)) ::sleep(SYNC_POLL_SECONDS);
        s_bSync.store(FALSE, std::memory_order_release);
        HOST_CARDS_vSync();
        ::sleep(SYNC_REST_SECONDS);
    }
    return nullptr;
}

U32 u32ClampSize(long long llSize)
{
    if (llSize < 0) return 0;
    return llSize > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<U32>(llSize);
}

}  // namespace

FS_DIR *FS_OpenDir(const char *ps8Dirname)
{
    if (ps8Dirname == nullptr) return nullptr;
    // The path, a slash, at least one character of a name and the terminator must fit.
    if (std::strlen(ps8Dirname) + 3 > FS_NAME_LENGTH) {
        log_me("FS_OpenDir: path too long: %.60s...", ps8Dirname);
        return nullptr;
    }
    DIR *pDir = ::opendir(ps8Dirname);
    if (pDir == nullptr) return nullptr;

    auto *pMDir = static_cast<FS_DIR *>(H_MEMORY_pvMalloc(sizeof(FS_DIR)));
    std::memset(pMDir, 0, sizeof(*pMDir));
    std::strcpy(pMDir->name, ps8Dirname);
    pMDir->pDir = pDir;
    return pMDir;
}

PELMOR_DIRENT *FS_ReadDir(FS_DIR *pMDir)
{
    if (pMDir == nullptr || pMDir->pDir == nullptr) return nullptr;
    PELMOR_DIRENT &rEntry = pMDir->mdirent;
    for (;;) {
        struct dirent *pDirent = ::readdir(pMDir->pDir);
        if (pDirent == nullptr) return nullptr;
        if (std::strcmp(pDirent->d_name, ".") == 0 || std::strcmp(pDirent->d_name, "..") == 0) continue;

        const int nLength =
            std::snprintf(rEntry.full_name, sizeof(rEntry.full_name), "%s/%s", pMDir->name, pDirent->d_name);
        if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof(rEntry.full_name)) {
            log_me("FS_ReadDir: name too long, skipped: %.60s...", pDirent->d_name);
            continue;
        }
        rEntry.pDirent = pDirent;
        struct stat st {};
        if (::stat(rEntry.full_name, &st) != 0) {
            if (errno != EOVERFLOW) return nullptr;
            rEntry.size = 0xFFFFFFFFu;
            rEntry.attr = 0;
            return &rEntry;
        }
        rEntry.attr = S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
        rEntry.size = u32ClampSize(static_cast<long long>(st.st_size));
        return &rEntry;
    }
}

void FS_RewindDir(FS_DIR *pMDir)
{
    if (pMDir != nullptr && pMDir->pDir != nullptr) ::rewinddir(pMDir->pDir);
}

void FS_CloseDir(FS_DIR *pMDir)
{
    if (pMDir == nullptr) return;
    if (pMDir->pDir != nullptr) ::closedir(pMDir->pDir);
    H_MEMORY_vFree(pMDir);
}

void FS_DirEnt2Name(const PELMOR_DIRENT *pMDirent, char *ps8Buffer, size_t nBufferSize)
{
    if (ps8Buffer == nullptr || nBufferSize == 0) return;
    const char *pcName = (pMDirent != nullptr && pMDirent->pDirent != nullptr) ? pMDirent->pDirent->d_name : "";
    std::snprintf(ps8Buffer, nBufferSize, "%s", pcName);
}

U32 FS_DirEnt2Size(const PELMOR_DIRENT *pMDirent) { return pMDirent != nullptr ? pMDirent->size : 0; }

void FS_DirEnt2Attr(const PELMOR_DIRENT *pMDirent, U8 *pu8Attribute)
{
    if (pu8Attribute != nullptr) *pu8Attribute = pMDirent != nullptr ? pMDirent->attr : 0;
}

U8 FS_GetFileAttributes(const char *pFilename)
{
    struct stat st {};
    if (pFilename == nullptr || ::stat(pFilename, &st) != 0) return 255;
    return S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
}

U32 FS_GetFileSize(FS_FILE *pFile)
{
    if (pFile == nullptr) return 0xFFFFFFFFu;
    const off_t llWhere = ::ftello(pFile);
    if (::fseeko(pFile, 0, SEEK_END) != 0) return 0xFFFFFFFFu;
    const off_t llSize = ::ftello(pFile);
    if (llWhere != llSize) (void)::fseeko(pFile, llWhere, SEEK_SET);
    if (llSize < 0) return 0xFFFFFFFFu;
    return u32ClampSize(static_cast<long long>(llSize));
}

int LS_feof(FS_FILE *fptr)
{
    if (fptr == nullptr) return 1;
    if (std::fgetc(fptr) == EOF) return 1;
    (void)std::fseek(fptr, -1, SEEK_CUR);
    return 0;
}

int LS_fclose(FS_FILE *fptr)
{
    if (fptr == nullptr) return EOF;
    const int nResult = std::fclose(fptr);
    LS_sync();
    return nResult;
}

void LS_sync(void) { s_bSync.store(TRUE, std::memory_order_release); }

void LS_sync_vInit(void)
{
    std::call_once(s_syncOnce, [] { s_sync_thread = L_UTILS_threadCreateSimpleThread("sync", pvSyncThread, nullptr); });
}

int FS_Remove(const char *filename)
{
    if (filename != nullptr) (void)::unlink(filename);
    HOST_CARDS_vSync();
    return 0;
}
