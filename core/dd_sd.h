// SD-card slots 0 and 1: finding, mounting and unmounting a slot's card, and the watcher thread
// ("sd") that wakes the card task (semaphore SEMA_TIMER_MMC) when a card goes in or comes out.
//
// Slot state is kept by the card task (and by the platform set-up at start); the watcher only
// logs, waits and signals. On the PC the slots, their device nodes and the mount calls come from
// the host card layer (Platform/host/host_cards.h), which also describes the card events tests
// raise.
#pragma once

#include <cstddef>

#include "common/pelmor_types.h"

constexpr int DD_SD_SLOTS = 2;

typedef enum {
    NO_CARD_PRESENT = 1,
    MMC_CARD_PRESENT = 2,
    SD_CARD_PRESENT = 3,
    HCSD_CARD_PRESENT = 4,
    CARD_ERROR = 5,
    CHART_CARD_PRESENT = 6,
} CARD_PRESENT;

// One slot.
typedef struct {
    char cDeviceName[12];  // the slot's card host: "mmc1" for slot 0, "mmc2" for slot 1
    char cFullName[12];    // the card's entry under its host: host name, ":" and card address
    char dir_name[256];    // the card's directory in the kernel's device tree
    int nLogicalID;        // N of the card's block device /dev/mmcblkN
    CARD_PRESENT eCardPresent;
    BOOLEAN bReadOnly;
} SD_STATUS;

// Starts the watcher thread (once), names the slots' hosts, marks both slots NO_CARD_PRESENT and
// read-only, and unmounts both mount points. Called by the platform set-up.
void DD_SD_vInit(void);

// TRUE when a card is in the slot; refreshes cFullName, dir_name and nLogicalID.
BOOLEAN DD_SD_bIsCardPresent(int nSlot);

// Finds the card (FALSE when absent), mounts it at "/mnt/mmcN" (FALSE when every attempt fails),
// reads and logs its type and records the slot as SD_CARD_PRESENT.
BOOLEAN DD_SD_bInitCard(int nSlot);

// Mounts block device N at slot s's mount point: the first partition (3 attempts), then the whole
// device (3 attempts); a write-protected card is mounted read-only. Marks the slot writable or
// read-only. FALSE when every attempt failed (about 6 s).
BOOLEAN DD_SD_bMount(int nBlockDevice, int nSlot);

// Unmounts the slot's mount point (up to 5 attempts while busy); the slot is NO_CARD_PRESENT and
// read-only afterwards, whatever the outcome.
void DD_SD_vUmount(int nSlot);

// The recorded state of the slot (NO_CARD_PRESENT for a slot outside 0 and 1).
CARD_PRESENT DD_SD_eReadCardType(int nSlot);

// TRUE when the slot is not marked read-only.
BOOLEAN DD_SD_bIsHardwareWriteEnabled(int nSlot);

// Read-only view of a slot's record (NULL for a slot outside 0 and 1).
const SD_STATUS *DD_SD_psGetStatus(int nSlot);

// No effect on this platform.
void DD_SD_vSetCallback(void *pvCallback);
void DD_SD_vWriteProtect(int nSlot, U32 u32Flags);
int FS__MMC_Init(int nSlot);          // -1
int FS__MMC_CheckStatus(int nSlot);   // -1
