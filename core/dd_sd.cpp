// SD-card slots: discovery, mounting, unmounting and the card watcher.
#include "core/dd_sd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_cards.h"
#include "core/error.h"
#include "core/u_reset.h"

namespace {

SD_STATUS s_sSDStatus[DD_SD_SLOTS] = {
    {"mmc1", "", "", 0, NO_CARD_PRESENT, TRUE},
    {"mmc2", "", "", 0, NO_CARD_PRESENT, TRUE},
};

std::once_flag s_hwOnce;
pthread_t s_hw_thread = 0;

// The board runs the watcher at real-time priority 98; here it stays in the normal class.
constexpr int SD_WATCHER_PRIORITY = 98;

constexpr int MOUNT_ATTEMPTS = 3;
constexpr int UNMOUNT_ATTEMPTS = 5;
constexpr U32 MOUNT_RETRY_MILLIS = 1000;
constexpr U32 UNMOUNT_RETRY_MILLIS = 1000;
constexpr U32 SETTLE_MILLIS = 2000;

bool bValidSlot(int nSlot) { return nSlot >= 0 && nSlot < DD_SD_SLOTS; }

void vPause(U32 u32BoardMillis) { ::usleep(static_cast<useconds_t>(HOST_CARDS_u32Delay(u32BoardMillis)) * 1000u); }

void vTarget(int nSlot, char (&acTarget)[16]) { std::snprintf(acTarget, sizeof(acTarget), "/mnt/mmc%1d", nSlot); }

// Reads the card's kind and logs it: SD_CARD_PRESENT for a kind beginning "SD", MMC_CARD_PRESENT
// for any other, NO_CARD_PRESENT when it cannot be read.
CARD_PRESENT eReadType(int nSlot)
{
    char acType[6] = "";
    if (!HOST_CARDS_bReadType(nSlot, acType, sizeof(acType))) return NO_CARD_PRESENT;
    log_me("%s:%d type = %s", __FILE__, __LINE__, acType);
    return std::strncmp(acType, "SD", 2) == 0 ? SD_CARD_PRESENT : MMC_CARD_PRESENT;
}

// One mount attempt of a source, with the read-only retry when the card is write-protected.
// 0 for a writable mount, 1 for a read-only one, -1 with the error for a failure.
int nTryMount(const char *pcSource, const char *pcTarget, int *pnError)
{
    *pnError = HOST_CARDS_nMount(pcSource, pcTarget, FALSE);
    if (*pnError == 0) return 0;
    if (*pnError == EROFS) {
        *pnError = HOST_CARDS_nMount(pcSource, pcTarget, TRUE);
        if (*pnError == 0) return 1;
    }
    return -1;
}

void *pvWatcher(void *)
{
    pthread_detach(pthread_self());
    log_me("sd: priority %d kept in the normal scheduling class", SD_WATCHER_PRIORITY);

    const int nOpen = HOST_CARDS_nOpenEvents();
    if (nOpen == 3) {
        // Run without a run root and without an event FIFO: no card ever comes or goes.
        log_me("DD_SD no card events: %s missing", HOST_CARDS_sEventPath().c_str());
        return nullptr;
    }
    if (nOpen == 1) {
        ERROR_error(__FILE__, __LINE__, "DD_SD inotify_init_fail");
        U_RESET_vReset(FALSE, FALSE);
    }
    if (nOpen != 0) {
        ERROR_error(__FILE__, __LINE__, "DD_SD inotify_add_watch fail");
        U_RESET_vReset(FALSE, FALSE);
    }

    // The last event kind seen for block devices 1 and 2: a card's disk and partition nodes come
    // and go together, and only the first of them is reported.
    U32 au32LastMask[3] = {0, 0, 0};
    HOST_CARDS_NODE_EVENT event {};
    while (HOST_CARDS_bWaitNodeEvent(&event)) {
        int nDevice = 0;
        if (std::sscanf(event.acName, "mmcblk%d", &nDevice) != 1 || nDevice < 1 || nDevice > 2) continue;
        if (event.u32Mask == au32LastMask[nDevice]) continue;
        if (event.u32Mask == HOST_CARDS_NODE_CREATED) {
            log_me("DD_SD inserting MMC %d", nDevice);
        } else {
            log_me("DD_SD removing MMC %d", nDevice);
        }
        au32LastMask[nDevice] = event.u32Mask;
        vPause(SETTLE_MILLIS);
        L_SEMA_Signal(SEMA_TIMER_MMC);
    }
    log_me("DD_SD card events ended");
    return nullptr;
}

}  // namespace

void DD_SD_vInit(void)
{
    std::call_once(s_hwOnce, [] { s_hw_thread = L_UTILS_threadCreateSimpleThread("sd", pvWatcher, nullptr); });
    for (int nSlot = 0; nSlot < DD_SD_SLOTS; ++nSlot) {
        SD_STATUS &rStatus = s_sSDStatus[nSlot];
        std::snprintf(rStatus.cDeviceName, sizeof(rStatus.cDeviceName), "mmc%d", nSlot + 1);
        rStatus.eCardPresent = NO_CARD_PRESENT;
        rStatus.bReadOnly = TRUE;
        DD_SD_vUmount(nSlot);
    }
}

BOOLEAN DD_SD_bIsCardPresent(int nSlot)
{
    if (!bValidSlot(nSlot) || !HOST_CARDS_bInserted(nSlot)) return FALSE;
    SD_STATUS &rStatus = s_sSDStatus[nSlot];
    char acHost[sizeof(rStatus.cDeviceName)];
    std::memcpy(acHost, rStatus.cDeviceName, sizeof(acHost));
    acHost[sizeof(acHost) - 1] = '\0';
    char acCard[sizeof(rStatus.cFullName)];
    std::snprintf(acCard, sizeof(acCard), "%.6s:0001", acHost);
    std::memcpy(rStatus.cFullName, acCard, sizeof(acCard));
    std::snprintf(rStatus.dir_name, sizeof(rStatus.dir_name), "/sys/class/mmc_host/%s/%s", acHost, acCard);
    rStatus.nLogicalID = HOST_CARDS_nBlockDevice(nSlot);
    return TRUE;
}

BOOLEAN DD_SD_bInitCard(int nSlot)
{
    if (!DD_SD_bIsCardPresent(nSlot)) return FALSE;
    if (!DD_SD_bMount(s_sSDStatus[nSlot].nLogicalID, nSlot)) return FALSE;
    s_sSDStatus[nSlot].eCardPresent = eReadType(nSlot);
    // A mounted card counts as an SD card whatever its type says.
    s_sSDStatus[nSlot].eCardPresent = SD_CARD_PRESENT;
    return TRUE;
}

BOOLEAN DD_SD_bMount(int nBlockDevice, int nSlot)
{
    if (!bValidSlot(nSlot)) return FALSE;
    SD_STATUS &rStatus = s_sSDStatus[nSlot];
    HOST_CARDS_vSync();

    char acTarget[16];
    vTarget(nSlot, acTarget);
    char acSource[32];
    int nError = 0;

    // The first partition.
    std::snprintf(acSource, sizeof(acSource), "/dev/mmcblk%1dp1", nBlockDevice);
    for (int nRetry = MOUNT_ATTEMPTS; nRetry > 0; --nRetry) {
        const int nResult = nTryMount(acSource, acTarget, &nError);
        if (nResult >= 0) {
            log_me(nResult == 0 ? "FOUND %s, retry = %d" : "FOUND RO %s, retry = %d", acTarget, nRetry);
            rStatus.bReadOnly = nResult == 0 ? FALSE : TRUE;
            return TRUE;
        }
        vPause(MOUNT_RETRY_MILLIS);
    }

    // The whole device, for cards formatted without a partition table.
    std::snprintf(acSource, sizeof(acSource), "/dev/mmcblk%1d", nBlockDevice);
    for (int nRetry = MOUNT_ATTEMPTS; nRetry > 0; --nRetry) {
        const int nResult = nTryMount(acSource, acTarget, &nError);
        if (nResult >= 0) {
            log_me(nResult == 0 ? "FOUND RAW %s, retry = %d" : "FOUND RAW RO %s, retry = %d", acTarget, nRetry);
            rStatus.bReadOnly = nResult == 0 ? FALSE : TRUE;
            return TRUE;
        }
        log_me("mount failed %d, %s", nError, std::strerror(nError));
        vPause(MOUNT_RETRY_MILLIS);
    }
    return FALSE;
}

void DD_SD_vUmount(int nSlot)
{
    if (!bValidSlot(nSlot)) return;
    char acTarget[16];
    vTarget(nSlot, acTarget);
    for (int nRetry = UNMOUNT_ATTEMPTS; nRetry > 0; --nRetry) {
        const int nError = HOST_CARDS_nUnmount(acTarget);
        log_me("Unmounting %s, retry = %d, result = %d, error = %d, %s", acTarget, nRetry, nError == 0 ? 0 : -1,
               nError, std::strerror(nError));
        if (nError != EBUSY) break;
        vPause(UNMOUNT_RETRY_MILLIS);
    }
    s_sSDStatus[nSlot].eCardPresent = NO_CARD_PRESENT;
    s_sSDStatus[nSlot].bReadOnly = TRUE;
}

CARD_PRESENT DD_SD_eReadCardType(int nSlot)
{
    return bValidSlot(nSlot) ? s_sSDStatus[nSlot].eCardPresent : NO_CARD_PRESENT;
}

BOOLEAN DD_SD_bIsHardwareWriteEnabled(int nSlot)
{
    return (bValidSlot(nSlot) && !s_sSDStatus[nSlot].bReadOnly) ? TRUE : FALSE;
}

const SD_STATUS *DD_SD_psGetStatus(int nSlot) { return bValidSlot(nSlot) ? &s_sSDStatus[nSlot] : nullptr; }

void DD_SD_vSetCallback(void *) {}
void DD_SD_vWriteProtect(int, U32) {}
int FS__MMC_Init(int) { return -1; }
int FS__MMC_CheckStatus(int) { return -1; }
