// SD-card slots on the PC: card state, device-node events, mount stand-ins and the media flush.
#include "Platform/host/host_cards.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LSVC/l_log.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_ops.h"
#include "Platform/host/host_path.h"

namespace {

// Everything below is trivially destructible: the watcher thread may still wait in poll() while
// the process ends.
struct SLOT {
    bool bInserted;
    bool bWriteProtected;
    bool bRaw;          // no partition table: only the disk node exists
    bool bFull;
    bool bMounted;      // "/mnt/mmcN" of this slot is mounted
    bool bMountedReadOnly;
};

pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;
SLOT s_aSlots[HOST_CARDS_SLOTS];

// Device-node events not yet taken by the watcher. When nobody takes them the oldest go.
constexpr size_t NODE_QUEUE_LENGTH = 64;
HOST_CARDS_NODE_EVENT s_aQueue[NODE_QUEUE_LENGTH];
size_t s_nQueueHead = 0;
size_t s_nQueued = 0;

// The event FIFO and the descriptor that wakes the watcher for in-process commands.
int s_iFifo = -1;
int s_iWake = -1;

// Line being read from the FIFO (the watcher thread's own).
constexpr size_t LINE_LENGTH = 128;
char s_acLine[LINE_LENGTH];
size_t s_nLine = 0;
bool s_bLineTooLong = false;

std::atomic<U32> s_u32SyncCount{0};

struct LOCK {
    LOCK() { pthread_mutex_lock(&s_mutex); }
    ~LOCK() { pthread_mutex_unlock(&s_mutex); }
    LOCK(const LOCK &) = delete;
    LOCK &operator=(const LOCK &) = delete;
};

bool bValidSlot(int nSlot) { return nSlot >= 0 && nSlot < HOST_CARDS_SLOTS; }

// Called with the lock held.
void vQueueNode(int nSlot, bool bPartition, U32 u32Mask)
{
    if (s_nQueued == NODE_QUEUE_LENGTH) {
        s_nQueueHead = (s_nQueueHead + 1) % NODE_QUEUE_LENGTH;
        --s_nQueued;
        log_me("card events: queue full, oldest event dropped");
    }
    HOST_CARDS_NODE_EVENT &rEvent = s_aQueue[(s_nQueueHead + s_nQueued) % NODE_QUEUE_LENGTH];
    std::snprintf(rEvent.acName, sizeof(rEvent.acName), bPartition ? "mmcblk%dp1" : "mmcblk%d",
                  HOST_CARDS_nBlockDevice(nSlot));
    rEvent.u32Mask = u32Mask;
    ++s_nQueued;
}

void vWake(void)
{
    if (s_iWake >= 0) {
        const uint64_t u64One = 1;
        (void)!::write(s_iWake, &u64One, sizeof(u64One));
    }
}

// A slot number token: exactly one digit of a valid slot.
int nParseSlot(const char *pcToken)
{
    if (pcToken == nullptr || pcToken[0] < '0' || pcToken[0] > '9' || pcToken[1] != '\0') return -1;
    const int nSlot = pcToken[0] - '0';
    return bValidSlot(nSlot) ? nSlot : -1;
}

// "on" 1, "off" 0, anything else -1.
int nParseSwitch(const char *pcToken)
{
    if (pcToken == nullptr) return -1;
    if (std::strcmp(pcToken, "on") == 0) return 1;
    if (std::strcmp(pcToken, "off") == 0) return 0;
    return -1;
}

// Applies a line split into tokens. Called with the lock held; TRUE when it was an event.
bool bApply(char *apcTokens[], int nTokens)
{
    const char *pcVerb = apcTokens[0];
    const int nSlot = nTokens > 1 ? nParseSlot(apcTokens[1]) : -1;
    if (nSlot < 0) return false;
    SLOT &rSlot = s_aSlots[nSlot];

    if (std::strcmp(pcVerb, "insert") == 0) {
        bool bReadOnly = false;
        bool bRaw = false;
        for (int i = 2; i < nTokens; ++i) {
            if (std::strcmp(apcTokens[i], "ro") == 0) {
                bReadOnly = true;
            } else if (std::strcmp(apcTokens[i], "raw") == 0) {
                bRaw = true;
            } else {
                return false;
            }
        }
        if (rSlot.bInserted) {
            log_me("card events: slot %d already holds a card", nSlot);
            return true;
        }
        rSlot.bInserted = true;
        rSlot.bWriteProtected = bReadOnly;
        rSlot.bRaw = bRaw;
        rSlot.bFull = false;
        vQueueNode(nSlot, false, HOST_CARDS_NODE_CREATED);
        if (!bRaw) vQueueNode(nSlot, true, HOST_CARDS_NODE_CREATED);
        return true;
    }
    if (std::strcmp(pcVerb, "remove") == 0) {
        if (nTokens != 2) return false;
        if (!rSlot.bInserted) {
            log_me("card events: slot %d holds no card", nSlot);
            return true;
        }
        if (!rSlot.bRaw) vQueueNode(nSlot, true, HOST_CARDS_NODE_DELETED);
        vQueueNode(nSlot, false, HOST_CARDS_NODE_DELETED);
        rSlot.bInserted = false;
        rSlot.bWriteProtected = false;
        rSlot.bRaw = false;
        rSlot.bFull = false;
        return true;
    }
    const bool bReadOnlyVerb = std::strcmp(pcVerb, "readonly") == 0;
    if (bReadOnlyVerb || std::strcmp(pcVerb, "full") == 0) {
        const int nOn = nTokens == 3 ? nParseSwitch(apcTokens[2]) : -1;
        if (nOn < 0) return false;
        if (!rSlot.bInserted) {
            log_me("card events: slot %d holds no card", nSlot);
            return true;
        }
        (bReadOnlyVerb ? rSlot.bWriteProtected : rSlot.bFull) = nOn != 0;
        return true;
    }
    return false;
}

// Mount point number of a unit path "/mnt/mmcN"; -1 for anything else.
int nParseTarget(const char *pcTarget)
{
    if (pcTarget == nullptr) return -1;
    int nSlot = -1;
    int nEnd = 0;
    if (std::sscanf(pcTarget, "/mnt/mmc%1d%n", &nSlot, &nEnd) != 1 || pcTarget[nEnd] != '\0') return -1;
    return bValidSlot(nSlot) ? nSlot : -1;
}

// Slot of a device node "/dev/mmcblkB" (*pbPartition FALSE) or "/dev/mmcblkBp1" (TRUE), whether
// or not a card is in; -1 for anything else.
int nParseSource(const char *pcSource, bool *pbPartition)
{
    if (pcSource == nullptr) return -1;
    int nBlock = -1;
    int nEnd = 0;
    if (std::sscanf(pcSource, "/dev/mmcblk%1d%n", &nBlock, &nEnd) != 1) return -1;
    if (pcSource[nEnd] == '\0') {
        *pbPartition = false;
    } else if (std::strcmp(pcSource + nEnd, "p1") == 0) {
        *pbPartition = true;
    } else {
        return -1;
    }
    const int nSlot = nBlock - 1;
    return bValidSlot(nSlot) ? nSlot : -1;
}

std::string sCardDirectory(int nSlot)
{
    char acPath[16];
    std::snprintf(acPath, sizeof(acPath), "/mnt/mmc%d", nSlot);
    return HOST_PATH_sMap(acPath);
}

// TRUE when sPath is sDir or lies below it.
bool bIsWithin(const std::string &sPath, const std::string &sDir)
{
    return sPath.compare(0, sDir.size(), sDir) == 0 && (sPath.size() == sDir.size() || sPath[sDir.size()] == '/');
}

}  // namespace

BOOLEAN HOST_CARDS_bCommand(const char *pcLine)
{
    if (pcLine == nullptr) return FALSE;
    char acCopy[LINE_LENGTH];
    if (std::strlen(pcLine) >= sizeof(acCopy)) {
        log_me("card events: line too long, dropped");
        return FALSE;
    }
    std::strcpy(acCopy, pcLine);

    constexpr int MAX_TOKENS = 5;
    char *apcTokens[MAX_TOKENS];
    int nTokens = 0;
    char *pcSave = nullptr;
    for (char *pcToken = strtok_r(acCopy, " \t\r\n", &pcSave); pcToken != nullptr;
         pcToken = strtok_r(nullptr, " \t\r\n", &pcSave)) {
        if (nTokens == MAX_TOKENS) {
            nTokens = MAX_TOKENS + 1;
            break;
        }
        apcTokens[nTokens++] = pcToken;
    }
    if (nTokens == 0 || apcTokens[0][0] == '#') return TRUE;

    bool bDone = false;
    if (nTokens <= MAX_TOKENS) {
        LOCK lock;
        const size_t nBefore = s_nQueued;
        bDone = bApply(apcTokens, nTokens);
        if (s_nQueued != nBefore) vWake();
    }
    if (!bDone) {
        log_me("card events: not an event: %.60s", pcLine);
        return FALSE;
    }
    return TRUE;
}

std::string HOST_CARDS_sEventPath(void) { return HOST_PATH_sMap("/dev/mmc_events"); }

int HOST_CARDS_nOpenEvents(void)
{
    LOCK lock;
    if (s_iFifo >= 0) return 0;

    const std::string sPath = HOST_CARDS_sEventPath();
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0) {
        // Only inside a run root does the unit make the FIFO: without one it would be a new file
        // in the machine's own /dev.
        if (HOST_CARDS_sRootPrefix().empty()) return 3;
        const std::string::size_type nSlash = sPath.rfind('/');
        if (nSlash != std::string::npos && nSlash > 0 && !HOST_PATH_bMakeDirs(sPath.substr(0, nSlash))) return 1;
        if (::mkfifo(sPath.c_str(), 0600) != 0 && errno != EEXIST) return 1;
        if (::stat(sPath.c_str(), &st) != 0) return 1;
    }
    if (!S_ISFIFO(st.st_mode)) return 1;

    // Read and write: the FIFO then always has a writer of its own, so writers that come and go
    // never end the reading, and opening does not wait for one.
    const int iFifo = ::open(sPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (iFifo < 0) return 2;
    const int iWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (iWake < 0) {
        ::close(iFifo);
        return 2;
    }
    s_iFifo = iFifo;
    s_iWake = iWake;
    return 0;
}

BOOLEAN HOST_CARDS_bWaitNodeEvent(HOST_CARDS_NODE_EVENT *pEvent)
{
    for (;;) {
        int iFifo = -1;
        int iWake = -1;
        {
            LOCK lock;
            if (s_nQueued > 0) {
                if (pEvent != nullptr) *pEvent = s_aQueue[s_nQueueHead];
                s_nQueueHead = (s_nQueueHead + 1) % NODE_QUEUE_LENGTH;
                --s_nQueued;
                return TRUE;
            }
            iFifo = s_iFifo;
            iWake = s_iWake;
        }
        if (iFifo < 0) return FALSE;

        struct pollfd aPoll[2] = {{iFifo, POLLIN, 0}, {iWake, POLLIN, 0}};
        if (::poll(aPoll, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return FALSE;
        }
        if ((aPoll[1].revents & POLLIN) != 0) {
            uint64_t u64Count = 0;
            (void)!::read(iWake, &u64Count, sizeof(u64Count));
        }
        if ((aPoll[0].revents & (POLLERR | POLLNVAL)) != 0) return FALSE;
        if ((aPoll[0].revents & (POLLIN | POLLHUP)) == 0) continue;

        char acBuffer[256];
        const ssize_t nRead = ::read(iFifo, acBuffer, sizeof(acBuffer));
        if (nRead < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return FALSE;
        }
        if (nRead == 0) return FALSE;
        for (ssize_t i = 0; i < nRead; ++i) {
            const char c = acBuffer[i];
            if (c == '\n') {
                if (s_bLineTooLong) {
                    log_me("card events: line too long, dropped");
                } else {
                    s_acLine[s_nLine] = '\0';
                    (void)HOST_CARDS_bCommand(s_acLine);
                }
                s_nLine = 0;
                s_bLineTooLong = false;
            } else if (s_nLine + 1 < LINE_LENGTH) {
                s_acLine[s_nLine++] = c == '\0' ? ' ' : c;
            } else {
                s_bLineTooLong = true;
            }
        }
    }
}

BOOLEAN HOST_CARDS_bInserted(int nSlot)
{
    if (!bValidSlot(nSlot)) return FALSE;
    LOCK lock;
    return s_aSlots[nSlot].bInserted ? TRUE : FALSE;
}

BOOLEAN HOST_CARDS_bWriteProtected(int nSlot)
{
    if (!bValidSlot(nSlot)) return FALSE;
    LOCK lock;
    return s_aSlots[nSlot].bWriteProtected ? TRUE : FALSE;
}

BOOLEAN HOST_CARDS_bFull(int nSlot)
{
    if (!bValidSlot(nSlot)) return FALSE;
    LOCK lock;
    return s_aSlots[nSlot].bFull ? TRUE : FALSE;
}

int HOST_CARDS_nBlockDevice(int nSlot) { return nSlot + 1; }

BOOLEAN HOST_CARDS_bReadType(int nSlot, char *pcBuffer, size_t nSize)
{
    if (!HOST_CARDS_bInserted(nSlot) || pcBuffer == nullptr || nSize == 0) return FALSE;
    std::snprintf(pcBuffer, nSize, "SD");
    return TRUE;
}

int HOST_CARDS_nMount(const char *pcSource, const char *pcTarget, BOOLEAN bReadOnly)
{
    char acCommand[160];
    std::snprintf(acCommand, sizeof(acCommand), "mount -t msdos -o %scheck=r %.40s %.40s", bReadOnly ? "ro," : "",
                  pcSource != nullptr ? pcSource : "", pcTarget != nullptr ? pcTarget : "");
    HOST_OPS_vRun(acCommand);

    bool bPartition = false;
    const int nCard = nParseSource(pcSource, &bPartition);
    const int nTarget = nParseTarget(pcTarget);
    if (nCard < 0 || nTarget < 0) return EINVAL;
    {
        LOCK lock;
        const SLOT &rCard = s_aSlots[nCard];
        if (s_aSlots[nTarget].bMounted) return EBUSY;
        if (!rCard.bInserted || (bPartition && rCard.bRaw)) return ENOENT;
        if (!bPartition && !rCard.bRaw) return EINVAL;  // the disk of a partitioned card holds no file system
        if (rCard.bWriteProtected && !bReadOnly) return EROFS;
    }
    // The card's directory is its file system; an empty card may not have one yet. Only a run
    // root gets it made: the machine's own /mnt is left alone.
    const std::string sCard = sCardDirectory(nTarget);
    struct stat st {};
    if (::stat(sCard.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (HOST_CARDS_sRootPrefix().empty()) return ENOENT;
        if (!HOST_PATH_bMakeDirs(sCard)) return EIO;
    }
    LOCK lock;
    s_aSlots[nTarget].bMounted = true;
    s_aSlots[nTarget].bMountedReadOnly = bReadOnly != FALSE;
    return 0;
}

int HOST_CARDS_nUnmount(const char *pcTarget)
{
    char acCommand[64];
    std::snprintf(acCommand, sizeof(acCommand), "umount %.40s", pcTarget != nullptr ? pcTarget : "");
    HOST_OPS_vRun(acCommand);

    const int nTarget = nParseTarget(pcTarget);
    if (nTarget < 0) return EINVAL;
    LOCK lock;
    if (!s_aSlots[nTarget].bMounted) return EINVAL;
    s_aSlots[nTarget].bMounted = false;
    s_aSlots[nTarget].bMountedReadOnly = false;
    return 0;
}

BOOLEAN HOST_CARDS_bMounted(int nSlot)
{
    if (!bValidSlot(nSlot)) return FALSE;
    LOCK lock;
    return s_aSlots[nSlot].bMounted ? TRUE : FALSE;
}

int HOST_CARDS_nStatVfs(const char *pcPath, struct statvfs *pStat)
{
    if (pcPath == nullptr || pStat == nullptr) {
        errno = EFAULT;
        return -1;
    }
    if (::statvfs(pcPath, pStat) != 0) return -1;
    const std::string sPath(pcPath);
    for (int nSlot = 0; nSlot < HOST_CARDS_SLOTS; ++nSlot) {
        if (HOST_CARDS_bFull(nSlot) && bIsWithin(sPath, sCardDirectory(nSlot))) {
            pStat->f_bfree = 0;
            pStat->f_bavail = 0;
        }
    }
    return 0;
}

void HOST_CARDS_vSync(void)
{
    const std::string asPaths[] = {L_UTILS_cpGetPathnamePtr(), sCardDirectory(0), sCardDirectory(1)};
    dev_t aDone[3];
    size_t nDone = 0;
    for (const std::string &sPath : asPaths) {
        const int iFd = ::open(sPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (iFd < 0) continue;
        struct stat st {};
        bool bSeen = ::fstat(iFd, &st) != 0;
        for (size_t i = 0; i < nDone && !bSeen; ++i) bSeen = aDone[i] == st.st_dev;
        if (!bSeen) {
            aDone[nDone++] = st.st_dev;
            (void)::syncfs(iFd);
        }
        ::close(iFd);
    }
    s_u32SyncCount.fetch_add(1, std::memory_order_acq_rel);
}

U32 HOST_CARDS_u32SyncCount(void) { return s_u32SyncCount.load(std::memory_order_acquire); }

U32 HOST_CARDS_u32Delay(U32 u32BoardMillis)
{
    const char *pcDelay = std::getenv("PELMOR_CARD_DELAY_MS");
    if (pcDelay == nullptr || *pcDelay == '\0') return u32BoardMillis;
    char *pcEnd = nullptr;
    const unsigned long ulDelay = std::strtoul(pcDelay, &pcEnd, 10);
    if (*pcEnd != '\0' || ulDelay > 60000ul) return u32BoardMillis;
    return static_cast<U32>(ulDelay);
}

std::string HOST_CARDS_sRootPrefix(void)
{
    std::string sRoot = HOST_PATH_sMap("/");
    while (!sRoot.empty() && sRoot.back() == '/') sRoot.pop_back();
    return sRoot;
}
