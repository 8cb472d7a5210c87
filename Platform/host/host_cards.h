// SD-card slots on the PC.
//
// A card is a directory: slot N's files live in the mapped "/mnt/mmcN" (N = 0 or 1), which a test
// fills before it inserts the card. Nothing is ever mounted; the layer keeps, per slot, whether a
// card is in, whether its write-protect switch is on, whether it has a partition table and whether
// it is full, and stands in for the kernel's side of a card: the device nodes "/dev/mmcblkB" and
// "/dev/mmcblkBp1" (B = N + 1) that come and go with the card, the mount and unmount calls, and
// the free space of the volume.
//
// Card events are text lines, one per event:
//
//   insert N [ro] [raw]   a card goes into slot N (write-protected with "ro"; formatted without a
//                         partition table with "raw")
//   remove N              the card of slot N comes out
//   readonly N on|off     the card's write-protect switch; like the real switch it is sensed when
//                         the card is mounted, so it takes effect at the next mount
//   full N on|off         the card's volume reports no free space while on
//
// Blank lines and lines beginning with "#" are ignored; any other line is logged and dropped.
// In-process tests call HOST_CARDS_bCommand. A test of the real binary writes the lines into the
// FIFO at the mapped "/dev/mmc_events" (HOST_CARDS_sEventPath), which the unit creates in its run
// root when its card watcher starts (a test may create it first with mkfifo), for example
//   printf 'insert 0\n' > "$PELMOR_ROOT/dev/mmc_events"
//
// An insertion raises device-node events in the order the kernel makes the nodes (the disk, then
// its first partition unless "raw"); a removal raises them in the reverse order.
//
// Timing: the watcher lets a new device settle for 2 s and a failed mount waits 1 s before it is
// tried again. With the environment variable PELMOR_CARD_DELAY_MS set, every such pause lasts
// that many milliseconds instead (tests use a few milliseconds).
#pragma once

#include <string>
#include <sys/statvfs.h>

#include "common/pelmor_types.h"

constexpr int HOST_CARDS_SLOTS = 2;

// Kinds of device-node event (the values of the kernel's file-created and file-deleted events).
constexpr U32 HOST_CARDS_NODE_CREATED = 0x100;
constexpr U32 HOST_CARDS_NODE_DELETED = 0x200;

// One device node that appeared or went.
typedef struct {
    char acName[16];  // "mmcblk1", "mmcblk1p1", ...
    U32 u32Mask;      // HOST_CARDS_NODE_CREATED or HOST_CARDS_NODE_DELETED
} HOST_CARDS_NODE_EVENT;

// Applies one event line (see above). FALSE, logged, for a line that is not an event.
BOOLEAN HOST_CARDS_bCommand(const char *pcLine);

// The event FIFO's path (mapped "/dev/mmc_events").
std::string HOST_CARDS_sEventPath(void);

// Creates the event FIFO when missing (its directories with mode 0755) and opens it. 0 on
// success; 1 when it cannot be created (or a file that is not a FIFO is in its place); 2 when it
// cannot be opened; 3 when it is missing and there is no run root (PELMOR_ROOT) to make it in:
// the unit never adds a file to the machine's own /dev. Once open it stays open for the rest of
// the run; further calls return 0.
int HOST_CARDS_nOpenEvents(void);

// Waits for the next device-node event, applying the lines that arrive on the FIFO meanwhile.
// FALSE when the FIFO fails (the event source has ended) or was never opened.
BOOLEAN HOST_CARDS_bWaitNodeEvent(HOST_CARDS_NODE_EVENT *pEvent);

// State of a slot (FALSE for a slot outside 0 and 1).
BOOLEAN HOST_CARDS_bInserted(int nSlot);
BOOLEAN HOST_CARDS_bWriteProtected(int nSlot);
BOOLEAN HOST_CARDS_bFull(int nSlot);

// The card's block device number B (its nodes are "/dev/mmcblkB" and "/dev/mmcblkBp1").
int HOST_CARDS_nBlockDevice(int nSlot);

// The card's kind as its sysfs "type" file gives it ("SD"); FALSE when no card is in the slot.
BOOLEAN HOST_CARDS_bReadType(int nSlot, char *pcBuffer, size_t nSize);

// Stands in for mount(2) of a card: source "/dev/mmcblkB" or "/dev/mmcblkBp1", target
// "/mnt/mmcN" (unit paths, not mapped). Logged as a host operation. Returns 0, or the errno the
// kernel would give: ENOENT when the source node does not exist (no card, or a partition of a
// card without a partition table), EROFS when a write-protected card is mounted for writing,
// EBUSY when the target is already mounted, EINVAL for a path that is neither. On success the
// mapped target directory exists: inside a run root it is created (mode 0755) when missing;
// without a run root a missing "/mnt/mmcN" gives ENOENT.
int HOST_CARDS_nMount(const char *pcSource, const char *pcTarget, BOOLEAN bReadOnly);

// Stands in for umount(2) of "/mnt/mmcN": 0, or EINVAL when nothing is mounted there. Logged as a
// host operation.
int HOST_CARDS_nUnmount(const char *pcTarget);

// TRUE while "/mnt/mmcN" is mounted (nSlot = N).
BOOLEAN HOST_CARDS_bMounted(int nSlot);

// statvfs of a host path; for a path in a full card's directory the free block counts read 0.
// 0, or -1 with errno.
int HOST_CARDS_nStatVfs(const char *pcPath, struct statvfs *pStat);

// The flush of the unit's media that stands in for sync(): the file systems that hold the data
// directory and the two card directories are written out, and no other file system of the
// machine. Counts the flushes.
void HOST_CARDS_vSync(void);
U32 HOST_CARDS_u32SyncCount(void);

// A pause of the board's u32BoardMillis, or of PELMOR_CARD_DELAY_MS when that is set.
U32 HOST_CARDS_u32Delay(U32 u32BoardMillis);

// The run root's prefix of host paths (PELMOR_ROOT without trailing slashes; "" when unset).
std::string HOST_CARDS_sRootPrefix(void);
