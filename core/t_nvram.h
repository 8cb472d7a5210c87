// Settings persistence: the settings files in the data directory and the NVRAM task.
//
// The unit keeps its settings (data-store items whose ids begin with "S" or "F", and the
// unit-header items) in "nvr_entries.dat" and "nvr_statbit.dat", and two fixed-size blocks owned
// by their users in "sonar.dat" and "personal.dat". The NVRAM task (task 14, mailbox 14, published
// as "TNVR") loads the settings into the data store at start, saves changed settings every
// 10 minutes, on request and at shutdown, and writes the unit-header items the moment they change.
//
// Slots. Every storable id has a slot:
//   - "S" followed by three characters c1 c2 c3 from "0"-"9" and "A"-"Z": slot
//     1296 x d(c1) + 36 x d(c2) + d(c3), d being 0-9 for the digits and 10-35 for the letters
//     ("S000" slot 0, "SZZZ" slot 46655, "SLNG" slot 28060);
//   - "NVER" slot 46656, "CREV" slot 46657, "FFST" slot 46658.
//   Every other id that begins with "S" or "F" is an extra id: it is kept in a table of extra
//   entries, by its id, in the order of its first write (at most NVR_MAX_EXTRA_IDS). So each id
//   has a place of its own, and the fixed slots are those the unit has always used.
//   No other id can be stored.
//
// Files. Each file is written whole and replaced atomically: the new contents go to
// "<name>.tmp" in the data directory, which is forced to the device and then renamed over the
// file (and the directory is forced too). A stop at any moment leaves the old or the new file;
// a temporary file found at start is a stop in the middle of a save and is removed. The entries
// file is replaced before the bitmap file, so that a stop between the two leaves every setting
// with its old or its new value (a setting first written by the lost save then counts as
// unwritten).
//
// Every number is little-endian; a file is a 16-byte header and a payload:
//   header:  0  4 bytes  "PNVR"
//            4  U16      layout version, 1
//            6  U16      file index (0 "sonar.dat", 1 "personal.dat", 2 "nvr_statbit.dat",
//                        3 "nvr_entries.dat")
//            8  U32      payload length in bytes; the file is exactly 16 + this long
//           12  U32      CRC-32 of the payload (IEEE 802.3: reflected polynomial 0xEDB88320,
//                        initial value and final XOR 0xFFFFFFFF)
//   "sonar.dat"        254 U16 (508 bytes), the SONAR_DATA_BLOCK word by word.
//   "personal.dat"     126 U16 (252 bytes), the PERSONALIZATION_DATA_BLOCK word by word.
//   "nvr_statbit.dat"  1459 U32 words (5836 bytes): bit (slot mod 32) of word (slot / 32) is set
//                      once the slot has been written; bits above slot 46658 are clear, and the
//                      bit of "NVER" is always set.
//   "nvr_entries.dat"  46659 U32, the value of each slot in slot order (0 for a slot never
//                      written); U32 n, the number of extra entries (at most NVR_MAX_EXTRA_IDS);
//                      n pairs {U32 id (its four characters in memory order), U32 value}, no id
//                      twice and none with a slot of its own.
// A file that is empty, cut short, too long, or wrong in any field is damaged: it is logged and
// its contents are not used. A damaged bitmap or entries file puts the settings back to their
// defaults (the next start stores a fresh set); a damaged "sonar.dat" or "personal.dat" reads as
// missing, and its owner uses its defaults.
//
// The file layer keeps the settings files in memory and is safe to call from any thread; only
// the NVRAM task calls it while the unit runs (the factory tests run the settings erase after the
// tasks have been shut down).
//
// Developer option: PELMOR_NVR_SET="ID=VALUE[,ID=VALUE...]" (four-character ids of settings,
// decimal or 0x-hexadecimal values) makes the NVRAM task, once it has loaded the settings, write
// each value into the data store at priority 2, as a menu edit would, and then save. Each write is
// logged with the value it replaced. Entries that cannot be read are logged and skipped.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/h_database.h"

// Index of each settings file.
typedef enum {
    nfSONAR_DATA = 0,
    nfPERSONAL_DATA = 1,
    nfFCID_STATBIT = 2,
    nfFCID_ENTRIES = 3,
} NVR_FILE_INDEX;
constexpr U32 NVR_NUMBER_OF_FILES = 4;

typedef enum {
    STATE_ACTIVE = 1,            // the settings files are there and sound
    STATE_HARDWARE_FAILURE = 2,  // the data directory is not a usable directory
    STATE_VIRGIN = 3,            // no settings yet (or damaged ones, now dropped)
} NVR_STATE;

// One item as exchanged with the settings files; the files keep the low 32 bits of data.
typedef struct {
    FOURCHARID id;
    DB_DATA_TYPE data;
} NVR_ENTRY;

// The blocks of "sonar.dat" and "personal.dat"; their contents belong to their owners.
typedef struct {
    U16 au16Data[254];
} SONAR_DATA_BLOCK;
typedef struct {
    U16 au16Data[126];
} PERSONALIZATION_DATA_BLOCK;

constexpr U32 NVR_NUMBER_OF_SLOTS = 46659;
constexpr U32 NVR_NUMBER_OF_S_SLOTS = 46656;  // "S000" .. "SZZZ"
constexpr U32 NVR_SLOT_NVER = 46656;
constexpr U32 NVR_SLOT_CREV = 46657;
constexpr U32 NVR_SLOT_FFST = 46658;
constexpr U32 NVR_STATBIT_WORDS = 1459;
constexpr U32 NVR_MAX_EXTRA_IDS = 256;
constexpr U32 NVR_NO_SLOT = 0xFFFFFFFFu;
constexpr U32 NVR_FORMAT_VERSION = 0xFFFFFFF8u;  // the value of "NVER"

// The unit header: 20 slots of ids written to the files the moment they change.
constexpr U32 NVR_HEADER_SLOTS = 20;
constexpr FOURCHARID NVR_SPARE_HEADER_ID = 0xFFFFFFF0u;

// The two confirmation codes of the settings erase.
constexpr U32 NVR_SCRATCH_CODE_1 = 0x5CA7C4E5u;
constexpr U32 NVR_SCRATCH_CODE_2 = 0x0E2A5ED1u;

// Period of the save (milliseconds).
constexpr TICKS NVR_SAVE_PERIOD_TICKS = 600000;

// ---- Messages to the NVRAM task (mailbox 14).
typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_WRITE_TO_HEADER
    FOURCHARID id;
} MSG_NVRAM_WRITE_TO_HEADER;
typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_WRITE_TO_NVR
    FOURCHARID id;
} MSG_NVRAM_WRITE_TO_NVR;
// Read and write requests are sent with an acknowledge semaphore; the sender reads bSuccess
// after the acknowledgement.
typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_READ_SONAR_DATA or CMD_ID_WRITE_SONAR_DATA
    SONAR_DATA_BLOCK *pSonarData;
    BOOLEAN bSuccess;
} MSG_READ_SONAR_DATA;
typedef MSG_READ_SONAR_DATA MSG_WRITE_SONAR_DATA;
typedef struct {
    GENERIC_MESSAGE Header;  // CMD_ID_READ_PERSONALIZED or CMD_ID_WRITE_PERSONALIZED
    PERSONALIZATION_DATA_BLOCK *pPersonData;
    BOOLEAN bSuccess;
} MSG_READ_PERSONALIZED;
typedef MSG_READ_PERSONALIZED MSG_WRITE_PERSONALIZED;

// ---- Slots.
// The fixed slot of an id (see above), NVR_NO_SLOT for an id without one.
U32 H_NVRAM_u32FcidToNumber(FOURCHARID fcid);
// The id of a fixed slot: 0-46655 "S" and three base-36 digits, 46656-46658 the special ids,
// 0xFFFFFFFF for larger numbers.
FOURCHARID H_NVRAM_fcidXlatNumber(U32 u32Number);

// ---- File layer.
// Creates the data directory and the temporary directory "/tmp/pelmor" (mode 0755), removes
// stray temporary files and loads the settings files. STATE_HARDWARE_FAILURE when the data
// directory is not a usable directory; STATE_VIRGIN when "nvr_statbit.dat" is missing or empty,
// or when the settings files are damaged (logged; their settings are dropped); else STATE_ACTIVE.
NVR_STATE H_NVRAM_eInit(void);

// Stores the value of a storable id (written to the files by the next H_NVRAM_vFlashWriteBack).
// FALSE for an id that cannot be stored, or an extra id when the extra table is full.
BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY *pentry);
// The stored value of pentry->id (ids beginning with "S" or "F" and the unit-header ids). FALSE,
// with id and data set to 0xFFFFFFFF, for any other id and for an id without a stored value.
BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY *pentry);
// The same by fixed slot (only data is filled; 0xFFFFFFFF when FALSE).
BOOLEAN H_NVRAM_bGetItemByNumber(U32 u32Number, NVR_ENTRY *pentry);
// Iterators over the stored entries: index 0 restarts, any other value continues; each call gives
// the next stored entry (id and value), FALSE at the end. The "S" iterator gives the "S" slots in
// slot order, then the extra "S" ids; the "F" iterator the special slots ("NVER", "CREV",
// "FFST"), then the extra "F" ids.
BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY *pentry);
BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY *pentry);
// The stored entry of header slot 0-19; FALSE for a spare slot (id 0xFFFFFFFF), an id without a
// stored value, or a number of 20 or more.
BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 u32ItemNumber, NVR_ENTRY *pentry);
// When the id is storable and has a stored value, writes the value into the data store at
// priority 2.
void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID fcid);

// Whole blocks: the write replaces the file and forces it to the device; TRUE when that
// succeeded. The read is TRUE only when the file holds a sound block of exactly that size.
BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK *pBlock);
BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK *pBlock);
BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK *pBlock);
BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK *pBlock);
// The same for a block of bytes by file index. Only "sonar.dat" and "personal.dat" take blocks:
// the settings files are written through H_NVRAM_bWriteFCID, and FALSE is returned for them.
BOOLEAN H_NVRAM_bWriteBlock(U32 u32Index, const U8 *pData, U32 u32Size);
BOOLEAN H_NVRAM_bReadBlock(U32 u32Index, U8 *pData, U32 u32Size);

// Writes the changed settings files to the device ("nvr_entries.dat", then "nvr_statbit.dat").
// A failure is logged; the files stay marked changed and the next call tries again.
void H_NVRAM_vFlashWriteBack(void);
// The settings erase. Only when both codes are NVR_SCRATCH_CODE_1 and NVR_SCRATCH_CODE_2: deletes
// "sonar.dat", "personal.dat", "nvr_statbit.dat" and "nvr_entries.dat", forgets the settings held
// in memory, recreates the data and temporary directories and returns TRUE; otherwise FALSE.
BOOLEAN H_NVRAM_bScratchNVR(U32 u32Code1, U32 u32Code2);

// ---- The NVRAM task.
// Task entry (task 14).
void T_NVRAM_vMain(void);
// Opens the settings files: "CNVR" becomes TRUE; fresh files get "NVER"; a file format other
// than this one erases the settings, keeping "SMDL" and "SCFO" in the data store. A data
// directory that cannot be used is a fatal error.
void T_NVRAM_vInitHardware(void);
// The save: nothing before "CCST" is written; in the burn-in and point-of-sale states only the
// always-saved ids, otherwise every "F" and "S" item whose value differs from the stored one
// (header items always); then the files are written to the device.
void T_NVRAM_vHandleDataSave(void);
// Header slot (0-19) of an id, or 0xFFFFFFFF.
U32 T_NVRAM_u32FetchItemNumber(FOURCHARID id);
