// The data store: the unit's shared memory of current values.
//
// Every setting, every value that more than one task needs and every task's mailbox number is
// kept as one value under a four-character id, in a 512-bucket hash table behind resource 1
// (RES_DATABASE). Writers compete through source priorities (smaller is stronger): a write is
// accepted when the item was never written, when the writer is at least as strong as the
// holder, or when the holder has been silent for the item's time-out. Mailboxes registered for
// an item receive a MESSAGE_NEW_DATA (priority 3, no acknowledgement; the receiver frees it)
// when the item changes, is written, or becomes invalid.
//
// Time stamps are whole seconds of the monotonic clock since the process started, so setting
// the wall clock (from GPS, from the user) never makes items stale. Being whole seconds, an item
// with a time-out of T seconds goes stale between T - 1 and T seconds after its last write.
//
// No allocation waits while the store's lock is held: when the pools are empty, the call lets
// go of the lock, waits for memory, takes the lock again and starts its work afresh.
#pragma once

#include "common/cmd_id.h"
#include "common/pelmor_types.h"
#include "core/u_convert.h"

// A stored value. Writers set the whole 64 bits: start from DB_DATA_TYPE v{} (all zero) and set
// one member, or use the typed calls; the store compares and copies all 64 bits.
typedef union {
    U64 RawData64;
    U32 RawData;
    U32 u32Val;
    S32 s32Val;
    float fVal;
    void *vpPointer;
} DB_DATA_TYPE;
static_assert(sizeof(DB_DATA_TYPE) == 8, "data-store value is 64 bits");

// How a kind of value is to be read.
typedef enum {
    DF_ERROR = 0,
    DF_FLOAT = 1,
    DF_UNSIGNED32 = 2,
    DF_SIGNED32 = 3,
    DF_VOID_POINTER = 4,
    DF_ENUMERATED = 5
} DATA_FORMAT;

constexpr U32 DB_NO_TIMEOUT = 0xFFFFFFFFu;  // an item that never goes stale
constexpr U32 DB_WEAKEST_PRIORITY = 15;

// Attributes of an item. ppcText points to a table of 22 texts (one per language, indexed by
// "SLNG"; NULL or empty entries fall back to English), or is NULL.
typedef struct {
    DATA_TYPE DataType;
    const char *const *ppcText;
    U32 u32TimeOut;  // seconds after the last accepted write; DB_NO_TIMEOUT: never stale
} DB_ATTRIBUTES;

typedef struct {
    BOOLEAN bChanged;
    BOOLEAN bUpdated;
    BOOLEAN bInvalid;
} DB_CONDITION_FLAGS;

// Change notification; the receiver frees it (H_MEMORY_vDumpMail).
typedef struct {
    GENERIC_MESSAGE Header;  // Cmd = CMD_ID_NEW_DATA
    FOURCHARID FourCharId;
    DB_DATA_TYPE dbValue;    // the item's value after the call
    BOOLEAN bValid;          // FALSE when the item is invalid
} MESSAGE_NEW_DATA;

// Cursor of H_DATABASE_bFetchNextBeginningWith: zero it, set cMatch, then call until FALSE.
typedef struct {
    FOURCHARID id;         // results
    DB_DATA_TYPE data;
    DB_ATTRIBUTES extras;
    BOOLEAN bValid;
    BYTE cMatch;           // input: first character to match (an upper-case letter)
    BOOLEAN __bNotFirst;   // private
    U32 __index;
    void *__pItem;
    BYTE __cMatch;
} MULTI_FETCH_CONTROL_STRUCTURE;

// Bucket of an id.
constexpr U32 H_DATABASE_u32HashIndex(FOURCHARID id) { return (id ^ (id >> 10) ^ (id >> 5)) & 511u; }

// ---- Writing. Every update call returns TRUE when, after the call, the item holds a value
// other than the one written (the write was refused and another writer holds the id), FALSE
// when the item now holds the written value.
BOOLEAN H_DATABASE_bUpdateValue(const FOURCHARID FourCharId, const DB_DATA_TYPE dbValue, const U32 u32Priority);
BOOLEAN H_DATABASE_bUpdateValueU32(const FOURCHARID FourCharId, const U32 u32Value, const U32 u32Priority);
BOOLEAN H_DATABASE_bUpdateValueS32(const FOURCHARID FourCharId, const S32 s32Value, const U32 u32Priority);
BOOLEAN H_DATABASE_bUpdateValueFloat(const FOURCHARID FourCharId, const float fValue, const U32 u32Priority);
BOOLEAN H_DATABASE_bUpdateValueBoolean(const FOURCHARID FourCharId, const BOOLEAN bValue, const U32 u32Priority);
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(const FOURCHARID FourCharId, void *const pvValue, const U32 u32Priority);

// As H_DATABASE_bUpdateValue, and sets the attributes: a new item takes them; an accepted write
// sets the type and the texts, and the time-out when u32TimeOut is not 0; a refused write sets
// all three when the item has no attributes yet.
BOOLEAN H_DATABASE_bUpdateEverything(const FOURCHARID FourCharId, const DB_DATA_TYPE dbValue, const U32 u32Priority,
                                     const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingU32(const FOURCHARID FourCharId, const U32 u32Value, const U32 u32Priority,
                                        const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingS32(const FOURCHARID FourCharId, const S32 s32Value, const U32 u32Priority,
                                        const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingFloat(const FOURCHARID FourCharId, const float fValue, const U32 u32Priority,
                                          const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(const FOURCHARID FourCharId, const BOOLEAN bValue, const U32 u32Priority,
                                            const DATA_TYPE DataType, const char *const *pString,
                                            const U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(const FOURCHARID FourCharId, void *const pvValue,
                                                const U32 u32Priority, const DATA_TYPE DataType,
                                                const char *const *pString, const U32 u32TimeOut);

// As H_DATABASE_bUpdateValueU32, but exceptThisOne is not notified.
BOOLEAN H_DATABASE_bUpdateValueU32Except(const FOURCHARID FourCharId, const U32 Value, const U32 u32Priority,
                                         MBOX exceptThisOne);

// A written item: takes the attributes from pExtraData (when given) and returns its value in
// *dbValue. Otherwise writes *dbValue as a default at u32Priority with the attributes (a time-out
// of 0 keeps the old one). Notifies nobody.
void H_DATABASE_vReadOrSetDefault(FOURCHARID FourCharId, DB_DATA_TYPE *dbValue, U32 u32Priority,
                                  const DB_ATTRIBUTES *pExtraData);

// Marks the item as never written; value, attributes and registrations stay. Notifies nobody.
void H_DATABASE_vDeleteEntry(FOURCHARID FourCharId);

// The holder gives the item up: weakest priority, item invalid, registrants of any condition
// told with bValid FALSE. An absent or never-written id is a fatal error.
void H_DATABASE_vRelinquishOwnership(FOURCHARID FourCharId);

// Empties the table, giving its memory back to the pools; called once at start, before any other
// call of the store.
void H_DATABASE_vInit(void);

// ---- Reading. A written item: TRUE, and each non-NULL pointer receives the value, the validity
// (no time-out, or fewer than time-out seconds since the last accepted write) and the
// attributes. An absent or never-written item: FALSE, *pbValid FALSE.
BOOLEAN H_DATABASE_bFetch(const FOURCHARID FourCharId, DB_DATA_TYPE *pdbDestination, BOOLEAN *pbValid,
                          DB_ATTRIBUTES *pExtra);
BOOLEAN H_DATABASE_bFetchU32(const FOURCHARID FourCharId, U32 *pu32Value, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra);
BOOLEAN H_DATABASE_bFetchS32(const FOURCHARID FourCharId, S32 *ps32Value, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra);
BOOLEAN H_DATABASE_bFetchFloat(const FOURCHARID FourCharId, float *pfValue, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra);
// Stores the low byte of the value.
BOOLEAN H_DATABASE_bFetchBoolean(const FOURCHARID FourCharId, BOOLEAN *pbValue, BOOLEAN *pbValid,
                                 DB_ATTRIBUTES *pExtra);
BOOLEAN H_DATABASE_bFetchVoidPointer(const FOURCHARID FourCharId, void **ppvValue, BOOLEAN *pbValid,
                                     DB_ATTRIBUTES *pExtra);

// Next written item whose id begins with pControl->cMatch, in table order; FALSE at the end, and
// at once when cMatch is not an upper-case letter on the first call. Items written between calls
// may or may not be visited.
BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE *pControl);

// ---- Registration. Creates the item if absent; replaces the mailbox's conditions when it is
// already registered, else adds it first in the item's list. Sends nothing. Always TRUE.
//   bChanged: a write changes the value, or is the first after the item was invalid;
//   bInvalid: the item becomes invalid;  bUpdated: every accepted write.
BOOLEAN H_DATABASE_bRegisterForDataWithConditions(const FOURCHARID FourCharId, const MBOX Mailbox,
                                                  const BOOLEAN bChanged, const BOOLEAN bInvalid,
                                                  const BOOLEAN bUpdated);
// Removes every registration of the mailbox for the item.
void H_DATABASE_vUnregisterMailbox(FOURCHARID FourCharId, MBOX Mailbox);
// One MESSAGE_NEW_DATA for every written item the mailbox is registered for.
void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX cmMailbox);
// One MESSAGE_NEW_DATA for every written item whose id begins with cMatch (0: every item).
void H_DATABASE_vSendMailboxAllItemsBeginningWith(char cMatch, MBOX cmMailbox);
// The staleness sweep: every written item that is not yet invalid and whose time-out has
// passed becomes invalid, and all its registrants are told (bValid FALSE).
void H_DATABASE_vSendAllInvalidData(void);

// ---- Units and kinds.
// Unit chosen for a kind of value ("SUTE", "SUSP", "SUDS", "SUHD", "YUDP", "SUPR", "SUAT");
// U_NONE when the setting is unwritten or the kind has none.
UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE DataType);
// Domestic models only: when the unit setting's value (0 when unwritten) is none of the listed
// units, writes defaultUnits at priority 2.
void H_DATABASE_vCheckForValidUnits(FOURCHARID FourCharId, const U32 *pValidUnits, U8 u8NumValidUnitTypes,
                                    UNIT_TYPE defaultUnits);
// How a kind of value is read; D_POSITION, D_WAYPOINT, D_UNSIGNED32, D_FIXED_POINT and values
// above 33 are a fatal error.
DATA_FORMAT H_DATABASE_DataType(DATA_TYPE DataType);
// Text of a unit in a language (0-21; others read as English); the empty text for units shown
// without one. U_MINUTES and values above 36 are a fatal error.
const char *H_DATABASE_pcUnitsString(UNIT_TYPE UnitType, U32 u32Lang);
