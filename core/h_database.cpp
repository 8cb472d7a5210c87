// The data store: values under four-character ids, source priorities, time-outs and change
// notification (see h_database.h).
#include "core/h_database.h"

#include <array>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "core/error.h"
#include "core/h_memory.h"
#include "core/model.h"
#include "core/u_reset.h"

namespace {

constexpr U32 s_u32NumberOfBuckets = 512;
constexpr U32 s_u32NumberOfLanguages = 22;
constexpr PRIORITY s_NotificationPriority = MSG_PRIORITY_NORMAL;
constexpr U32 s_u32SettingPriority = 2;

struct REGISTERED_MBOX {
    DB_CONDITION_FLAGS Condition;  // which events the mailbox wants
    MBOX Mailbox;
};

struct MAILBOX_LIST_NODE {
    REGISTERED_MBOX RegisteredMbox;
    MAILBOX_LIST_NODE *pNext;
};

struct DATABASE_ELEMENT {
    FOURCHARID Id;
    DB_DATA_TYPE dbValue;
    DB_ATTRIBUTES ExtraData;
    time_t TimeStamp;               // monotonic seconds since start, at the last accepted write
    U32 u32Priority;                // of the last accepted writer, smaller is stronger
    MAILBOX_LIST_NODE *pMboxList;   // newest registration first
    DB_CONDITION_FLAGS Condition;   // bChanged/bUpdated: the write in progress; bInvalid: sticky
    BOOLEAN bCreated;               // FALSE: counts as absent for every read
};

struct DATABASE_LIST_NODE {
    DATABASE_ELEMENT Element;
    DATABASE_LIST_NODE *pNext;
};

// Template of a new item. The creating call then sets the id, the value 0, the time and any
// attributes it gives.
const DATABASE_ELEMENT DefaultDatabaseElement = {
    0, {0xFFFFFFFFu}, {D_UNKNOWN, nullptr, DB_NO_TIMEOUT}, 0, DB_WEAKEST_PRIORITY, nullptr, {FALSE, FALSE, TRUE}, FALSE,
};

// Bucket heads; each list in creation order. Nodes are never freed while the table lives
// (cursors of the multi-item iterator keep pointing at them between calls); H_DATABASE_vInit
// gives a whole table back.
std::array<DATABASE_LIST_NODE *, s_u32NumberOfBuckets> s_pDataBase{};

// Resource 1 keeps tasks apart, but every thread that is not a task is the same owner (task 70),
// so the store also takes a mutex of its own that keeps every pair of threads apart.
std::mutex s_mtxStore;

time_t tNowSeconds() { return static_cast<time_t>(L_CLOCK_qwGetTimeInMillis() / 1000u); }

U64 u64SecondsSince(const DATABASE_ELEMENT &Element) {
    const time_t tNow = tNowSeconds();
    return tNow > Element.TimeStamp ? static_cast<U64>(tNow - Element.TimeStamp) : 0u;
}

// Valid on fetch: no time-out, or fewer than time-out seconds since the last accepted write.
BOOLEAN bIsFresh(const DATABASE_ELEMENT &Element) {
    return (Element.ExtraData.u32TimeOut == DB_NO_TIMEOUT || u64SecondsSince(Element) < Element.ExtraData.u32TimeOut)
               ? TRUE
               : FALSE;
}

BOOLEAN bHolderSilent(const DATABASE_ELEMENT &Element) {
    return (Element.ExtraData.u32TimeOut != DB_NO_TIMEOUT && u64SecondsSince(Element) >= Element.ExtraData.u32TimeOut)
               ? TRUE
               : FALSE;
}

// ---- Blocks. Nodes of items are carved from larger pool blocks (they are never freed, and one
// pool block per item would use up the small pools); registrations and notifications take one
// pool block each.

enum BLOCK_KIND { BK_NODE_SLAB, BK_REGISTRATION, BK_MESSAGE, BK_COUNT };

// A slab: the link to the previous slab (16 bytes, keeping the nodes 16-byte aligned), then nodes.
constexpr U32 s_u32SlabSize = 4096;
constexpr U32 s_u32SlabHeader = 16;
constexpr U32 s_u32NodesPerSlab = (s_u32SlabSize - s_u32SlabHeader) / sizeof(DATABASE_LIST_NODE);
static_assert(alignof(DATABASE_LIST_NODE) <= 16, "pool payloads are 16-byte aligned");

constexpr std::array<U32, BK_COUNT> s_au32BlockSize = {s_u32SlabSize, sizeof(MAILBOX_LIST_NODE),
                                                       sizeof(MESSAGE_NEW_DATA)};

// The slab nodes are currently carved from, which links to the earlier ones (under the store's
// lock).
U8 *s_pu8Slab = nullptr;
U32 s_u32SlabUsed = s_u32NodesPerSlab;

// A set of blocks in hand. Blocks obtained while the store's lock was let go wait here for the
// call's next attempt; whatever is left when the call ends goes back to the pools.
class BLOCK_STOCK {
   public:
    BLOCK_STOCK() = default;
    BLOCK_STOCK(const BLOCK_STOCK &) = delete;
    BLOCK_STOCK &operator=(const BLOCK_STOCK &) = delete;
    ~BLOCK_STOCK() {
        for (int k = 0; k < BK_COUNT; ++k) {
            while (void *pv = pvPop(static_cast<BLOCK_KIND>(k))) {
                H_MEMORY_vFree(pv);
            }
        }
    }

    void vPut(BLOCK_KIND eKind, void *pvBlock) {
        std::memcpy(pvBlock, &m_apvHead[eKind], sizeof(void *));
        m_apvHead[eKind] = pvBlock;
    }

    void *pvPop(BLOCK_KIND eKind) {
        void *pvBlock = m_apvHead[eKind];
        if (pvBlock != nullptr) {
            std::memcpy(&m_apvHead[eKind], pvBlock, sizeof(void *));
        }
        return pvBlock;
    }

    // A block from the stock, else from the pools without waiting; NULL when neither has one.
    void *pvTake(BLOCK_KIND eKind) {
        void *pvBlock = pvPop(eKind);
        return pvBlock != nullptr ? pvBlock : H_MEMORY_pvMallocNoWait(s_au32BlockSize[eKind]);
    }

   private:
    std::array<void *, BK_COUNT> m_apvHead{};
};

// One call's hold on the store: resource 1 and the store's mutex, in that order. When the pools
// are empty the call lets go of both, waits for a block, and takes them again.
class DB_SESSION {
   public:
    DB_SESSION() { vLock(); }
    DB_SESSION(const DB_SESSION &) = delete;
    DB_SESSION &operator=(const DB_SESSION &) = delete;
    ~DB_SESSION() {
        if (m_bHeld) {
            vUnlock();
        }
    }

    void vLock() {
        (void)L_MUTEX_LockWait(RES_DATABASE);  // 0 or -23 (nested): held either way
        s_mtxStore.lock();
        m_bHeld = true;
    }

    void vUnlock() {
        m_bHeld = false;
        s_mtxStore.unlock();
        (void)L_MUTEX_Unlock(RES_DATABASE);
    }

    // Waits, without the store, until the pools give a block of that kind; the caller then
    // starts its work again from the top (the store may have changed meanwhile).
    void vWaitForBlock(BLOCK_KIND eKind) {
        vUnlock();
        m_Stock.vPut(eKind, H_MEMORY_pvMalloc(s_au32BlockSize[eKind]));
        vLock();
    }

    BLOCK_STOCK &Stock() { return m_Stock; }

   private:
    BLOCK_STOCK m_Stock;  // destroyed after the unlock in ~DB_SESSION
    bool m_bHeld = false;
};

// Result of one attempt under the lock: done, or a block of some kind is missing.
struct ATTEMPT {
    bool bDone;
    BLOCK_KIND eMissing;
};
constexpr ATTEMPT s_Done = {true, BK_COUNT};
constexpr ATTEMPT Missing(BLOCK_KIND eKind) { return {false, eKind}; }

// Runs the attempt until it is done, waiting for memory between attempts.
template <typename F>
void vRunWithMemory(DB_SESSION &Session, F &&fAttempt) {
    for (;;) {
        const ATTEMPT Result = fAttempt();
        if (Result.bDone) {
            return;
        }
        Session.vWaitForBlock(Result.eMissing);
    }
}

// ---- Table.

DATABASE_LIST_NODE *pFindNode(FOURCHARID FourCharId) {
    for (DATABASE_LIST_NODE *pNode = s_pDataBase[H_DATABASE_u32HashIndex(FourCharId)]; pNode != nullptr;
         pNode = pNode->pNext) {
        if (pNode->Element.Id == FourCharId) {
            return pNode;
        }
    }
    return nullptr;
}

DATABASE_ELEMENT *pFindWritten(FOURCHARID FourCharId) {
    DATABASE_LIST_NODE *pNode = pFindNode(FourCharId);
    return (pNode != nullptr && pNode->Element.bCreated) ? &pNode->Element : nullptr;
}

// The item, created (unwritten, with the template's attributes or the given ones) when absent.
// NULL when a node cannot be had without waiting.
DATABASE_ELEMENT *pFindOrCreate(BLOCK_STOCK &Stock, FOURCHARID FourCharId, const DB_ATTRIBUTES *pAttributes) {
    if (DATABASE_LIST_NODE *pNode = pFindNode(FourCharId)) {
        return &pNode->Element;
    }
    if (s_u32SlabUsed >= s_u32NodesPerSlab) {
        void *pvSlab = Stock.pvTake(BK_NODE_SLAB);
        if (pvSlab == nullptr) {
            return nullptr;
        }
        std::memcpy(pvSlab, &s_pu8Slab, sizeof(s_pu8Slab));
        s_pu8Slab = static_cast<U8 *>(pvSlab);
        s_u32SlabUsed = 0;
    }
    auto *pNew = new (s_pu8Slab + s_u32SlabHeader + s_u32SlabUsed * sizeof(DATABASE_LIST_NODE)) DATABASE_LIST_NODE{};
    ++s_u32SlabUsed;
    pNew->Element = DefaultDatabaseElement;
    pNew->Element.Id = FourCharId;
    pNew->Element.dbValue.RawData64 = 0;
    pNew->Element.TimeStamp = tNowSeconds();
    if (pAttributes != nullptr) {
        pNew->Element.ExtraData = *pAttributes;
    }
    pNew->pNext = nullptr;
    DATABASE_LIST_NODE **ppLink = &s_pDataBase[H_DATABASE_u32HashIndex(FourCharId)];
    while (*ppLink != nullptr) {
        ppLink = &(*ppLink)->pNext;
    }
    *ppLink = pNew;
    return &pNew->Element;
}

// ---- Notification.

MESSAGE_NEW_DATA *pPopMessage(MESSAGE_NEW_DATA *&pList) {
    MESSAGE_NEW_DATA *pMsg = pList;
    pList = reinterpret_cast<MESSAGE_NEW_DATA *>(pMsg->Header.msghdr.MsgNext);
    return pMsg;
}

void vPushMessage(MESSAGE_NEW_DATA *&pList, void *pvBlock) {
    auto *pMsg = static_cast<MESSAGE_NEW_DATA *>(pvBlock);
    pMsg->Header.msghdr.MsgNext = reinterpret_cast<MSGHEADER *>(pList);
    pList = pMsg;
}

// Takes u32Count message blocks into pList. When the pools run dry the blocks taken go back
// into the stock (kept for the next attempt) and FALSE is returned.
bool bTakeMessages(BLOCK_STOCK &Stock, U32 u32Count, MESSAGE_NEW_DATA *&pList) {
    pList = nullptr;
    for (U32 i = 0; i < u32Count; ++i) {
        void *pvBlock = Stock.pvTake(BK_MESSAGE);
        if (pvBlock == nullptr) {
            while (pList != nullptr) {
                Stock.vPut(BK_MESSAGE, pPopMessage(pList));
            }
            return false;
        }
        vPushMessage(pList, pvBlock);
    }
    return true;
}

// Sends one notification of the item's current value; an undeliverable one is freed.
void vSendNotification(MESSAGE_NEW_DATA *pMsg, const DATABASE_ELEMENT &Element, MBOX Mailbox, BOOLEAN bValid) {
    std::memset(static_cast<void *>(pMsg), 0, sizeof(*pMsg));
    pMsg->Header.Cmd = CMD_ID_NEW_DATA;
    pMsg->FourCharId = Element.Id;
    pMsg->dbValue = Element.dbValue;
    pMsg->bValid = bValid;
    if (L_MBOX_Send(Mailbox, &pMsg->Header.msghdr, s_NotificationPriority, 0) != 0) {
        H_MEMORY_vFree(pMsg);
    }
}

bool bWants(const REGISTERED_MBOX &Registered, const DB_CONDITION_FLAGS &Flags, MBOX exceptThisOne) {
    if (Registered.Mailbox == 0 || Registered.Mailbox == exceptThisOne) {
        return false;
    }
    return (Registered.Condition.bChanged && Flags.bChanged) || (Registered.Condition.bUpdated && Flags.bUpdated) ||
           (Registered.Condition.bInvalid && Flags.bInvalid);
}

U32 u32CountRecipients(const DATABASE_ELEMENT &Element, const DB_CONDITION_FLAGS &Flags, MBOX exceptThisOne) {
    U32 u32Count = 0;
    for (const MAILBOX_LIST_NODE *p = Element.pMboxList; p != nullptr; p = p->pNext) {
        u32Count += bWants(p->RegisteredMbox, Flags, exceptThisOne) ? 1u : 0u;
    }
    return u32Count;
}

// The notification pass: one message to every registrant (newest first) whose conditions meet
// the item's flags, then bChanged and bUpdated are cleared. pMessages holds exactly as many
// blocks as u32CountRecipients gave for these flags.
void vNotify(DATABASE_ELEMENT &Element, MBOX exceptThisOne, MESSAGE_NEW_DATA *pMessages) {
    const BOOLEAN bValid = Element.Condition.bInvalid ? FALSE : TRUE;
    for (const MAILBOX_LIST_NODE *p = Element.pMboxList; p != nullptr; p = p->pNext) {
        if (bWants(p->RegisteredMbox, Element.Condition, exceptThisOne)) {
            vSendNotification(pPopMessage(pMessages), Element, p->RegisteredMbox.Mailbox, bValid);
        }
    }
    Element.Condition.bChanged = FALSE;
    Element.Condition.bUpdated = FALSE;
}

// ---- Writing.

enum ATTRIBUTE_MODE { AM_NONE, AM_EVERYTHING };

struct WRITE_REQUEST {
    FOURCHARID FourCharId;
    DB_DATA_TYPE dbValue;
    U32 u32Priority;
    ATTRIBUTE_MODE eAttributes;
    DB_ATTRIBUTES Attributes;  // AM_EVERYTHING
    MBOX exceptThisOne;        // 0: none
};

bool bHasNoAttributes(const DB_ATTRIBUTES &Attributes) {
    return Attributes.DataType == D_UNKNOWN && Attributes.ppcText == nullptr &&
           Attributes.u32TimeOut == DB_NO_TIMEOUT;
}

void vSetAttributes(DB_ATTRIBUTES &Target, const DB_ATTRIBUTES &Source) {
    Target.DataType = Source.DataType;
    Target.ppcText = Source.ppcText;
    if (Source.u32TimeOut != 0) {  // 0 keeps the time-out
        Target.u32TimeOut = Source.u32TimeOut;
    }
}

bool bAccepts(const DATABASE_ELEMENT &Element, U32 u32Priority) {
    return u32Priority <= Element.u32Priority || !Element.bCreated || bHolderSilent(Element);
}

void vAcceptWrite(DATABASE_ELEMENT &Element, DB_DATA_TYPE dbValue, U32 u32Priority) {
    Element.u32Priority = u32Priority;
    Element.TimeStamp = tNowSeconds();
    Element.Condition.bUpdated = TRUE;
    Element.Condition.bChanged =
        (Element.Condition.bInvalid || Element.dbValue.RawData64 != dbValue.RawData64) ? TRUE : FALSE;
    Element.dbValue = dbValue;
    Element.Condition.bInvalid = FALSE;
    Element.bCreated = TRUE;
}

BOOLEAN bWrite(const WRITE_REQUEST &Request) {
    DB_SESSION Session;
    BOOLEAN bHeldOther = FALSE;
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        DATABASE_ELEMENT *pElement = pFindOrCreate(
            Session.Stock(), Request.FourCharId, Request.eAttributes == AM_EVERYTHING ? &Request.Attributes : nullptr);
        if (pElement == nullptr) {
            return Missing(BK_NODE_SLAB);
        }
        DATABASE_ELEMENT &Element = *pElement;
        const bool bAccepted = bAccepts(Element, Request.u32Priority);

        // The flags this write leaves for the notification pass, worked out before anything
        // changes, so that the messages can be had first.
        DB_CONDITION_FLAGS Flags = Element.Condition;
        if (bAccepted) {
            Flags.bUpdated = TRUE;
            Flags.bChanged =
                (Element.Condition.bInvalid || Element.dbValue.RawData64 != Request.dbValue.RawData64) ? TRUE : FALSE;
            Flags.bInvalid = FALSE;
        }
        MESSAGE_NEW_DATA *pMessages = nullptr;
        if (!bTakeMessages(Session.Stock(), u32CountRecipients(Element, Flags, Request.exceptThisOne), pMessages)) {
            return Missing(BK_MESSAGE);
        }

        if (bAccepted) {
            vAcceptWrite(Element, Request.dbValue, Request.u32Priority);
            if (Request.eAttributes == AM_EVERYTHING) {
                vSetAttributes(Element.ExtraData, Request.Attributes);
            }
        } else if (Request.eAttributes == AM_EVERYTHING && bHasNoAttributes(Element.ExtraData)) {
            vSetAttributes(Element.ExtraData, Request.Attributes);
        }
        vNotify(Element, Request.exceptThisOne, pMessages);
        bHeldOther = Element.dbValue.RawData64 != Request.dbValue.RawData64 ? TRUE : FALSE;
        return s_Done;
    });
    return bHeldOther;
}

BOOLEAN bWriteValue(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 u32Priority, MBOX exceptThisOne = 0) {
    return bWrite({FourCharId, dbValue, u32Priority, AM_NONE, {D_UNKNOWN, nullptr, 0}, exceptThisOne});
}

BOOLEAN bWriteEverything(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 u32Priority, DATA_TYPE DataType,
                         const char *const *pString, U32 u32TimeOut) {
    return bWrite({FourCharId, dbValue, u32Priority, AM_EVERYTHING, {DataType, pString, u32TimeOut}, 0});
}

// Typed values: the whole 64 bits are set, the member on top of zeros.
DB_DATA_TYPE dbFromU32(U32 u32Value) {
    DB_DATA_TYPE dbValue{};
    dbValue.u32Val = u32Value;
    return dbValue;
}
DB_DATA_TYPE dbFromS32(S32 s32Value) {
    DB_DATA_TYPE dbValue{};
    dbValue.s32Val = s32Value;
    return dbValue;
}
DB_DATA_TYPE dbFromFloat(float fValue) {
    DB_DATA_TYPE dbValue{};
    dbValue.fVal = fValue;
    return dbValue;
}
DB_DATA_TYPE dbFromBoolean(BOOLEAN bValue) { return dbFromU32(bValue ? 1u : 0u); }
DB_DATA_TYPE dbFromPointer(void *pvValue) {
    DB_DATA_TYPE dbValue{};
    dbValue.vpPointer = pvValue;
    return dbValue;
}

// ---- Walks that send one message per item, resumable where they stopped: the table only grows
// and nodes stay put, so after waiting for memory the walk goes on from the item it was at.
template <typename SELECT>
void vSendMatching(MBOX cmMailbox, SELECT &&bSelect) {
    DB_SESSION Session;
    U32 u32Bucket = 0;
    DATABASE_LIST_NODE *pNode = s_pDataBase[0];
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        for (;;) {
            while (pNode == nullptr) {
                if (++u32Bucket >= s_u32NumberOfBuckets) {
                    return s_Done;
                }
                pNode = s_pDataBase[u32Bucket];
            }
            const DATABASE_ELEMENT &Element = pNode->Element;
            if (Element.bCreated && bSelect(Element)) {
                void *pvBlock = Session.Stock().pvTake(BK_MESSAGE);
                if (pvBlock == nullptr) {
                    return Missing(BK_MESSAGE);
                }
                vSendNotification(static_cast<MESSAGE_NEW_DATA *>(pvBlock), Element, cmMailbox,
                                  Element.Condition.bInvalid ? FALSE : TRUE);
            }
            pNode = pNode->pNext;
        }
    });
}

[[noreturn]] void vFatal(const char *pcFile, U32 u32Line, const char *pcText) {
    ERROR_error(pcFile, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

// ---- Unit texts: 22 languages each, English first; missing translations read as English.
typedef const char *UNIT_TEXTS[s_u32NumberOfLanguages];

const UNIT_TEXTS s_pcNoUnits = {""};
const UNIT_TEXTS s_pcStatMiles = {"sm"};
const UNIT_TEXTS s_pcKm = {"km"};
const UNIT_TEXTS s_pcKnots = {"kts"};
const UNIT_TEXTS s_pcMph = {"mph"};
const UNIT_TEXTS s_pcKph = {"kph"};
const UNIT_TEXTS s_pcMetres = {"m"};
const UNIT_TEXTS s_pcFeet = {"ft"};
const UNIT_TEXTS s_pcFathoms = {"fthm"};
const UNIT_TEXTS s_pcSeconds = {"seconds"};
const UNIT_TEXTS s_pcInchesHg = {"In.Hg"};
const UNIT_TEXTS s_pcMmHg = {"mmHg"};
const UNIT_TEXTS s_pcMillibar = {"mb"};
const UNIT_TEXTS s_pcHectopascals = {"hPa"};
const UNIT_TEXTS s_pcUsGallons = {"U.S. Gallons"};
const UNIT_TEXTS s_pcUkGallons = {"Imp. Gallons"};
const UNIT_TEXTS s_pcLitres = {"Liters"};
const UNIT_TEXTS s_pcVolts = {"V"};
const UNIT_TEXTS s_pcCelsius = {"\xBA" "C"};  // 0xBA: the fonts' degree sign
const UNIT_TEXTS s_pcFahrenheit = {"\xBA" "F"};
const UNIT_TEXTS s_pcDegTrue = {"\xBA" "t"};
const UNIT_TEXTS s_pcDegMagnetic = {"\xBA" "m"};
const UNIT_TEXTS s_pcNautMiles = {"nm"};
const UNIT_TEXTS s_pcDegGeometric = {"\xBA"};
const UNIT_TEXTS s_pcPsi = {"PSI"};
const UNIT_TEXTS s_pcKpa = {"kpa"};

// By UNIT_TYPE; NULL for U_MINUTES, which has no text.
const std::array<const UNIT_TEXTS *, NUMBER_OF_UNIT_TYPES> s_apUnitTexts = {
    &s_pcNoUnits,      // U_NONE
    &s_pcNoUnits,      // U_MPS
    &s_pcStatMiles,    // U_STAT_MILES
    &s_pcNoUnits,      // U_NAUT_MILES
    &s_pcKm,           // U_KM
    &s_pcKnots,        // U_KNOTS
    &s_pcMph,          // U_MPH
    &s_pcKph,          // U_KPH
    &s_pcNoUnits,      // U_LATLON
    &s_pcNoUnits,      // U_INCH
    &s_pcMetres,       // U_METRES
    &s_pcFeet,         // U_FEET
    &s_pcFathoms,      // U_FATHOMS
    &s_pcSeconds,      // U_SECONDS
    nullptr,           // U_MINUTES
    &s_pcInchesHg,     // U_INCHESHG
    &s_pcMmHg,         // U_MMHG
    &s_pcMillibar,     // U_MILLIBAR
    &s_pcHectopascals, // U_HECTOPASCALS
    &s_pcUsGallons,    // U_USGALLONS
    &s_pcUkGallons,    // U_UKGALLONS
    &s_pcLitres,       // U_LITRES
    &s_pcNoUnits,      // U_M3
    &s_pcNoUnits,      // U_PPMO2
    &s_pcNoUnits,      // U_MOLPERM3
    &s_pcVolts,        // U_VOLTS
    &s_pcNoUnits,      // U_AMPERES
    &s_pcNoUnits,      // U_MILLIAMPERES
    &s_pcCelsius,      // U_CELSIUS
    &s_pcFahrenheit,   // U_FAHRENHEIT
    &s_pcDegTrue,      // U_DEG_TRUE
    &s_pcDegMagnetic,  // U_DEG_MAGNETIC
    &s_pcNautMiles,    // U_NAUT_MILES_FT
    &s_pcNautMiles,    // U_NAUT_MILES_M
    &s_pcDegGeometric, // U_DEG_GEOMETRIC
    &s_pcPsi,          // U_PSI
    &s_pcKpa,          // U_KPA
};

}  // namespace

// ---------------------------------------------------------------- writing

BOOLEAN H_DATABASE_bUpdateValue(const FOURCHARID FourCharId, const DB_DATA_TYPE dbValue, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbValue, u32Priority);
}
BOOLEAN H_DATABASE_bUpdateValueU32(const FOURCHARID FourCharId, const U32 u32Value, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbFromU32(u32Value), u32Priority);
}
BOOLEAN H_DATABASE_bUpdateValueS32(const FOURCHARID FourCharId, const S32 s32Value, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbFromS32(s32Value), u32Priority);
}
BOOLEAN H_DATABASE_bUpdateValueFloat(const FOURCHARID FourCharId, const float fValue, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbFromFloat(fValue), u32Priority);
}
BOOLEAN H_DATABASE_bUpdateValueBoolean(const FOURCHARID FourCharId, const BOOLEAN bValue, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbFromBoolean(bValue), u32Priority);
}
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(const FOURCHARID FourCharId, void *const pvValue, const U32 u32Priority) {
    return bWriteValue(FourCharId, dbFromPointer(pvValue), u32Priority);
}

BOOLEAN H_DATABASE_bUpdateEverything(const FOURCHARID FourCharId, const DB_DATA_TYPE dbValue, const U32 u32Priority,
                                     const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbValue, u32Priority, DataType, pString, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingU32(const FOURCHARID FourCharId, const U32 u32Value, const U32 u32Priority,
                                        const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbFromU32(u32Value), u32Priority, DataType, pString, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingS32(const FOURCHARID FourCharId, const S32 s32Value, const U32 u32Priority,
                                        const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbFromS32(s32Value), u32Priority, DataType, pString, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingFloat(const FOURCHARID FourCharId, const float fValue, const U32 u32Priority,
                                          const DATA_TYPE DataType, const char *const *pString, const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbFromFloat(fValue), u32Priority, DataType, pString, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(const FOURCHARID FourCharId, const BOOLEAN bValue, const U32 u32Priority,
                                            const DATA_TYPE DataType, const char *const *pString,
                                            const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbFromBoolean(bValue), u32Priority, DataType, pString, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(const FOURCHARID FourCharId, void *const pvValue,
                                                const U32 u32Priority, const DATA_TYPE DataType,
                                                const char *const *pString, const U32 u32TimeOut) {
    return bWriteEverything(FourCharId, dbFromPointer(pvValue), u32Priority, DataType, pString, u32TimeOut);
}

BOOLEAN H_DATABASE_bUpdateValueU32Except(const FOURCHARID FourCharId, const U32 Value, const U32 u32Priority,
                                         MBOX exceptThisOne) {
    return bWriteValue(FourCharId, dbFromU32(Value), u32Priority, exceptThisOne);
}

void H_DATABASE_vReadOrSetDefault(FOURCHARID FourCharId, DB_DATA_TYPE *dbValue, U32 u32Priority,
                                  const DB_ATTRIBUTES *pExtraData) {
    if (dbValue == nullptr) {
        return;
    }
    DB_SESSION Session;
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        if (DATABASE_ELEMENT *pWritten = pFindWritten(FourCharId)) {
            if (pExtraData != nullptr) {
                vSetAttributes(pWritten->ExtraData, *pExtraData);
            }
            *dbValue = pWritten->dbValue;
            return s_Done;
        }
        DATABASE_ELEMENT *pElement = pFindOrCreate(Session.Stock(), FourCharId, nullptr);
        if (pElement == nullptr) {
            return Missing(BK_NODE_SLAB);
        }
        // Never written, so the default is accepted.
        vAcceptWrite(*pElement, *dbValue, u32Priority);
        if (pExtraData != nullptr) {
            vSetAttributes(pElement->ExtraData, *pExtraData);
        }
        pElement->Condition.bChanged = FALSE;
        pElement->Condition.bUpdated = FALSE;
        return s_Done;
    });
}

void H_DATABASE_vDeleteEntry(FOURCHARID FourCharId) {
    DB_SESSION Session;
    if (DATABASE_LIST_NODE *pNode = pFindNode(FourCharId)) {
        pNode->Element.bCreated = FALSE;
    }
}

void H_DATABASE_vRelinquishOwnership(FOURCHARID FourCharId) {
    DB_SESSION Session;
    bool bFound = true;
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        DATABASE_ELEMENT *pElement = pFindWritten(FourCharId);
        if (pElement == nullptr) {
            bFound = false;
            return s_Done;
        }
        const DB_CONDITION_FLAGS Flags = {TRUE, TRUE, TRUE};
        MESSAGE_NEW_DATA *pMessages = nullptr;
        if (!bTakeMessages(Session.Stock(), u32CountRecipients(*pElement, Flags, 0), pMessages)) {
            return Missing(BK_MESSAGE);
        }
        pElement->u32Priority = DB_WEAKEST_PRIORITY;
        pElement->Condition = Flags;
        vNotify(*pElement, 0, pMessages);
        return s_Done;
    });
    if (!bFound) {
        Session.vUnlock();
        vFatal(__FILE__, __LINE__, "Requested ID not found");
    }
}

void H_DATABASE_vInit(void) {
    DB_SESSION Session;
    // Whatever an earlier table held goes back to the pools.
    for (DATABASE_LIST_NODE *pNode : s_pDataBase) {
        for (; pNode != nullptr; pNode = pNode->pNext) {
            while (MAILBOX_LIST_NODE *p = pNode->Element.pMboxList) {
                pNode->Element.pMboxList = p->pNext;
                H_MEMORY_vFree(p);
            }
        }
    }
    while (s_pu8Slab != nullptr) {
        U8 *pu8Previous = nullptr;
        std::memcpy(&pu8Previous, s_pu8Slab, sizeof(pu8Previous));
        H_MEMORY_vFree(s_pu8Slab);
        s_pu8Slab = pu8Previous;
    }
    s_pDataBase.fill(nullptr);
    s_u32SlabUsed = s_u32NodesPerSlab;
}

// ---------------------------------------------------------------- reading

BOOLEAN H_DATABASE_bFetch(const FOURCHARID FourCharId, DB_DATA_TYPE *pdbDestination, BOOLEAN *pbValid,
                          DB_ATTRIBUTES *pExtra) {
    DB_SESSION Session;
    const DATABASE_ELEMENT *pElement = pFindWritten(FourCharId);
    if (pElement == nullptr) {
        if (pbValid != nullptr) {
            *pbValid = FALSE;
        }
        return FALSE;
    }
    if (pdbDestination != nullptr) {
        *pdbDestination = pElement->dbValue;
    }
    if (pbValid != nullptr) {
        *pbValid = bIsFresh(*pElement);
    }
    if (pExtra != nullptr) {
        *pExtra = pElement->ExtraData;
    }
    return TRUE;
}

BOOLEAN H_DATABASE_bFetchU32(const FOURCHARID FourCharId, U32 *pu32Value, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra) {
    DB_DATA_TYPE dbValue{};
    const BOOLEAN bFound = H_DATABASE_bFetch(FourCharId, &dbValue, pbValid, pExtra);
    if (bFound && pu32Value != nullptr) {
        *pu32Value = dbValue.u32Val;
    }
    return bFound;
}

BOOLEAN H_DATABASE_bFetchS32(const FOURCHARID FourCharId, S32 *ps32Value, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra) {
    DB_DATA_TYPE dbValue{};
    const BOOLEAN bFound = H_DATABASE_bFetch(FourCharId, &dbValue, pbValid, pExtra);
    if (bFound && ps32Value != nullptr) {
        *ps32Value = dbValue.s32Val;
    }
    return bFound;
}

BOOLEAN H_DATABASE_bFetchFloat(const FOURCHARID FourCharId, float *pfValue, BOOLEAN *pbValid, DB_ATTRIBUTES *pExtra) {
    DB_DATA_TYPE dbValue{};
    const BOOLEAN bFound = H_DATABASE_bFetch(FourCharId, &dbValue, pbValid, pExtra);
    if (bFound && pfValue != nullptr) {
        *pfValue = dbValue.fVal;
    }
    return bFound;
}

BOOLEAN H_DATABASE_bFetchBoolean(const FOURCHARID FourCharId, BOOLEAN *pbValue, BOOLEAN *pbValid,
                                 DB_ATTRIBUTES *pExtra) {
    DB_DATA_TYPE dbValue{};
    const BOOLEAN bFound = H_DATABASE_bFetch(FourCharId, &dbValue, pbValid, pExtra);
    if (bFound && pbValue != nullptr) {
        *pbValue = static_cast<BOOLEAN>(dbValue.u32Val & 0xFFu);
    }
    return bFound;
}

BOOLEAN H_DATABASE_bFetchVoidPointer(const FOURCHARID FourCharId, void **ppvValue, BOOLEAN *pbValid,
                                     DB_ATTRIBUTES *pExtra) {
    DB_DATA_TYPE dbValue{};
    const BOOLEAN bFound = H_DATABASE_bFetch(FourCharId, &dbValue, pbValid, pExtra);
    if (bFound && ppvValue != nullptr) {
        *ppvValue = dbValue.vpPointer;
    }
    return bFound;
}

BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE *pControl) {
    if (pControl == nullptr) {
        return FALSE;
    }
    if (!pControl->__bNotFirst) {
        if (pControl->cMatch < 'A' || pControl->cMatch > 'Z') {
            return FALSE;
        }
        pControl->__bNotFirst = TRUE;
        pControl->__cMatch = pControl->cMatch;
        pControl->__index = 0;
        pControl->__pItem = nullptr;
    }
    DB_SESSION Session;
    U32 u32Bucket = pControl->__index;
    DATABASE_LIST_NODE *pNode = nullptr;
    if (pControl->__pItem != nullptr) {
        pNode = static_cast<DATABASE_LIST_NODE *>(pControl->__pItem)->pNext;
    } else if (u32Bucket < s_u32NumberOfBuckets) {
        pNode = s_pDataBase[u32Bucket];
    }
    for (;;) {
        while (pNode == nullptr) {
            if (++u32Bucket >= s_u32NumberOfBuckets) {
                pControl->__index = s_u32NumberOfBuckets;
                pControl->__pItem = nullptr;
                return FALSE;
            }
            pNode = s_pDataBase[u32Bucket];
        }
        const DATABASE_ELEMENT &Element = pNode->Element;
        if (Element.bCreated && (Element.Id & 0xFFu) == pControl->__cMatch) {
            pControl->__index = u32Bucket;
            pControl->__pItem = pNode;
            pControl->id = Element.Id;
            pControl->data = Element.dbValue;
            pControl->extras = Element.ExtraData;
            pControl->bValid = bIsFresh(Element);
            return TRUE;
        }
        pNode = pNode->pNext;
    }
}

// ---------------------------------------------------------------- registration

BOOLEAN H_DATABASE_bRegisterForDataWithConditions(const FOURCHARID FourCharId, const MBOX Mailbox,
                                                  const BOOLEAN bChanged, const BOOLEAN bInvalid,
                                                  const BOOLEAN bUpdated) {
    const DB_CONDITION_FLAGS Condition = {static_cast<BOOLEAN>(bChanged != FALSE), static_cast<BOOLEAN>(bUpdated != FALSE),
                                         static_cast<BOOLEAN>(bInvalid != FALSE)};
    DB_SESSION Session;
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        DATABASE_ELEMENT *pElement = pFindOrCreate(Session.Stock(), FourCharId, nullptr);
        if (pElement == nullptr) {
            return Missing(BK_NODE_SLAB);
        }
        for (MAILBOX_LIST_NODE *p = pElement->pMboxList; p != nullptr; p = p->pNext) {
            if (p->RegisteredMbox.Mailbox == Mailbox) {
                p->RegisteredMbox.Condition = Condition;
                return s_Done;
            }
        }
        void *pvBlock = Session.Stock().pvTake(BK_REGISTRATION);
        if (pvBlock == nullptr) {
            return Missing(BK_REGISTRATION);
        }
        pElement->pMboxList = new (pvBlock) MAILBOX_LIST_NODE{{Condition, Mailbox}, pElement->pMboxList};
        return s_Done;
    });
    return TRUE;
}

void H_DATABASE_vUnregisterMailbox(FOURCHARID FourCharId, MBOX Mailbox) {
    DB_SESSION Session;
    // Written or not: a registration made before the first write is removed as well.
    DATABASE_LIST_NODE *pNode = pFindNode(FourCharId);
    if (pNode == nullptr) {
        return;
    }
    MAILBOX_LIST_NODE **ppLink = &pNode->Element.pMboxList;
    while (*ppLink != nullptr) {
        MAILBOX_LIST_NODE *p = *ppLink;
        if (p->RegisteredMbox.Mailbox == Mailbox) {
            *ppLink = p->pNext;
            H_MEMORY_vFree(p);
        } else {
            ppLink = &p->pNext;
        }
    }
}

void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX cmMailbox) {
    vSendMatching(cmMailbox, [cmMailbox](const DATABASE_ELEMENT &Element) {
        for (const MAILBOX_LIST_NODE *p = Element.pMboxList; p != nullptr; p = p->pNext) {
            if (p->RegisteredMbox.Mailbox == cmMailbox) {
                return true;
            }
        }
        return false;
    });
}

void H_DATABASE_vSendMailboxAllItemsBeginningWith(char cMatch, MBOX cmMailbox) {
    const U32 u32Match = static_cast<U8>(cMatch);
    vSendMatching(cmMailbox, [u32Match](const DATABASE_ELEMENT &Element) {
        return u32Match == 0 || (Element.Id & 0xFFu) == u32Match;
    });
}

void H_DATABASE_vSendAllInvalidData(void) {
    DB_SESSION Session;
    U32 u32Bucket = 0;
    DATABASE_LIST_NODE *pNode = s_pDataBase[0];
    vRunWithMemory(Session, [&]() -> ATTEMPT {
        for (;;) {
            while (pNode == nullptr) {
                if (++u32Bucket >= s_u32NumberOfBuckets) {
                    return s_Done;
                }
                pNode = s_pDataBase[u32Bucket];
            }
            DATABASE_ELEMENT &Element = pNode->Element;
            if (Element.bCreated && !Element.Condition.bInvalid && bHolderSilent(Element)) {
                const DB_CONDITION_FLAGS Flags = {TRUE, TRUE, TRUE};
                MESSAGE_NEW_DATA *pMessages = nullptr;
                if (!bTakeMessages(Session.Stock(), u32CountRecipients(Element, Flags, 0), pMessages)) {
                    return Missing(BK_MESSAGE);
                }
                Element.Condition = Flags;
                vNotify(Element, 0, pMessages);
            }
            pNode = pNode->pNext;
        }
    });
}

// ---------------------------------------------------------------- units and kinds

UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE DataType) {
    FOURCHARID Setting = 0;
    switch (DataType) {
        case D_TEMPERATURE:
        case D_TEMPERATURE_OFFSET: Setting = FCID("SUTE"); break;
        case D_SPEED: Setting = FCID("SUSP"); break;
        case D_DISTANCE: Setting = FCID("SUDS"); break;
        case D_HEADING: Setting = FCID("SUHD"); break;
        case D_DEPTH: Setting = FCID("YUDP"); break;
        case D_PRESSURE: Setting = FCID("SUPR"); break;
        case D_ALTITUDE: Setting = FCID("SUAT"); break;
        default: return U_NONE;
    }
    U32 u32Units = U_NONE;
    if (!H_DATABASE_bFetchU32(Setting, &u32Units, nullptr, nullptr) || u32Units >= NUMBER_OF_UNIT_TYPES) {
        return U_NONE;  // unwritten, or not a unit (the conversions index tables by it)
    }
    return static_cast<UNIT_TYPE>(u32Units);
}

void H_DATABASE_vCheckForValidUnits(FOURCHARID FourCharId, const U32 *pValidUnits, U8 u8NumValidUnitTypes,
                                    UNIT_TYPE defaultUnits) {
    if (!MODEL_bDomesticModel()) {
        return;
    }
    U32 u32Units = 0;
    (void)H_DATABASE_bFetchU32(FourCharId, &u32Units, nullptr, nullptr);
    for (U8 i = 0; pValidUnits != nullptr && i < u8NumValidUnitTypes; ++i) {
        if (pValidUnits[i] == u32Units) {
            return;
        }
    }
    (void)H_DATABASE_bUpdateValueU32(FourCharId, static_cast<U32>(defaultUnits), s_u32SettingPriority);
}

DATA_FORMAT H_DATABASE_DataType(DATA_TYPE DataType) {
    switch (DataType) {
        case D_UNKNOWN:
        case D_DATETIME:
        case D_TIME:
        case D_LONG_TIME:
        case D_MAILBOX:
        case D_FCID:
        case D_SAT_DATA:
        case D_UNSIGNED32: return DF_UNSIGNED32;
        case D_UNITS: return DF_ENUMERATED;
        case D_POINTER: return DF_VOID_POINTER;
        case D_POSITION_LAT_MM:
        case D_POSITION_LON_MM:
        case D_PERCENT:
        case D_SIGNED32:
        case D_ELEVATION_ANGLE: return DF_SIGNED32;
        case D_TEMPERATURE:
        case D_SPEED:
        case D_DISTANCE:
        case D_HEADING:
        case D_DEPTH:
        case D_PRESSURE:
        case D_VOLUME:
        case D_PH:
        case D_CONCENTRATION:
        case D_VOLTAGE:
        case D_CURRENT:
        case D_POSITION_LAT:
        case D_POSITION_LON:
        case D_ALTITUDE:
        case D_FLOAT:
        case D_TEMPERATURE_OFFSET: return DF_FLOAT;
        case D_POSITION:     // structured values: no single format
        case D_WAYPOINT:
        case D_FIXED_POINT:
        default: break;
    }
    vFatal(__FILE__, __LINE__, "Invalid data type");
}

const char *H_DATABASE_pcUnitsString(UNIT_TYPE UnitType, U32 u32Lang) {
    const U32 u32Unit = static_cast<U32>(UnitType);
    if (u32Unit >= NUMBER_OF_UNIT_TYPES || s_apUnitTexts[u32Unit] == nullptr) {
        vFatal(__FILE__, __LINE__, "Unknown units");
    }
    const UNIT_TEXTS &Texts = *s_apUnitTexts[u32Unit];
    const char *pcText = u32Lang < s_u32NumberOfLanguages ? Texts[u32Lang] : nullptr;
    return (pcText != nullptr && pcText[0] != '\0') ? pcText : Texts[0];
}
