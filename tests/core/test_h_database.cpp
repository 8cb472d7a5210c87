// The data store: acceptance by priority and time-out, notifications, registration, iteration,
// the staleness sweep, unit texts and kinds, 64-bit values, and the store under contention and
// with the memory pools exhausted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "core/h_database.h"
#include "core/h_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr MBOX kMbox1 = M_NAV;
constexpr MBOX kMbox2 = M_INFO;
constexpr MBOX kMbox3 = M_ALARM;
constexpr MBOX kMbox4 = M_MENU;

struct NOTE {
    FOURCHARID id;
    U64 u64Raw;
    BOOLEAN bValid;
};

// Takes every notification waiting in the mailbox.
std::vector<NOTE> vecDrain(MBOX mbox) {
    std::vector<NOTE> notes;
    while (RTXCMSG *pMsg = L_MBOX_Receive(mbox)) {
        const auto *pNew = reinterpret_cast<const MESSAGE_NEW_DATA *>(pMsg);
        EXPECT_EQ(pNew->Header.Cmd, CMD_ID_NEW_DATA);
        EXPECT_EQ(pMsg->MsgPriority, 3);
        EXPECT_EQ(pMsg->sema, 0);
        notes.push_back({pNew->FourCharId, pNew->dbValue.RawData64, pNew->bValid});
        H_MEMORY_vDumpMail(pMsg);
    }
    return notes;
}

bool bWaitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    while (!cond()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string sReadFile(const std::string &sPath) {
    std::ifstream in(sPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every case starts from an empty store, with its own data directory for "FATAL.LOG".
class Database : public ::testing::Test {
   protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor-db-XXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_sDir = acTemplate;
        setenv("PELMOR_CWD", m_sDir.c_str(), 1);
        H_DATABASE_vInit();
    }
    void TearDown() override {
        std::remove((m_sDir + "/FATAL.LOG").c_str());
        rmdir(m_sDir.c_str());
    }
    // The fatal path: "FATAL.LOG" holds the text and the process ends with the reset status.
    void vExpectFatal(const std::function<void()> &f, const std::string &sText) {
        EXPECT_EXIT(f(), ::testing::ExitedWithCode(10), "");
        EXPECT_NE(sReadFile(m_sDir + "/FATAL.LOG").find("error: " + sText + " in "), std::string::npos);
    }
    std::string m_sDir;
};

// Blocks the pools can give right now (taken and given back).
size_t nFreeBlocks() {
    std::vector<void *> blocks;
    while (void *pv = H_MEMORY_pvMallocNoWait(1)) blocks.push_back(pv);
    for (void *pv : blocks) H_MEMORY_vFree(pv);
    return blocks.size();
}

U32 u32Fetch(FOURCHARID id, BOOLEAN *pbValid = nullptr) {
    U32 u32 = 0xDEADBEEF;
    EXPECT_TRUE(H_DATABASE_bFetchU32(id, &u32, pbValid, nullptr));
    return u32;
}

}  // namespace

// ---------------------------------------------------------------- acceptance

TEST_F(Database, UpdateReturnsWhetherAnotherValueIsHeld) {
    const FOURCHARID id = FCID("IDEP");
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, 10, 5));  // first write: accepted
    struct Case {
        U32 u32Value;
        U32 u32Priority;
        BOOLEAN bResult;
        U32 u32Held;
    };
    const Case cases[] = {
        {11, 6, TRUE, 10},   // weaker: refused, another value held
        {10, 6, FALSE, 10},  // weaker: refused, but the same value is held
        {12, 5, FALSE, 12},  // equal: accepted
        {13, 1, FALSE, 13},  // stronger: accepted
        {14, 2, TRUE, 13},   // the holder is now priority 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.u32Value);
        EXPECT_EQ(H_DATABASE_bUpdateValueU32(id, c.u32Value, c.u32Priority), c.bResult);
        EXPECT_EQ(u32Fetch(id), c.u32Held);
    }
}

// A weaker writer is refused while the holder writes, and taken once the holder has been silent
// for the time-out. Time stamps are whole seconds: a 2 s time-out runs out 1 to 2 s after the
// holder's last write.
TEST_F(Database, WeakerWriterTakesOverAfterHolderFallsSilent) {
    const FOURCHARID id = FCID("IPOS");
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(id, 1, 2, D_UNSIGNED32, nullptr, 2));
    auto tLastHolderWrite = Clock::now();
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(id, 99, 3));

    bool bHolderWroteAgain = false;
    Clock::time_point tAccepted{};
    ASSERT_TRUE(bWaitFor(
        [&] {
            if (!bHolderWroteAgain && Clock::now() - tLastHolderWrite > 500ms) {
                EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, 2, 2));
                tLastHolderWrite = Clock::now();
                bHolderWroteAgain = true;
            }
            if (!H_DATABASE_bUpdateValueU32(id, 99, 3)) {
                tAccepted = Clock::now();
                return true;
            }
            return false;
        },
        4000ms));
    EXPECT_TRUE(bHolderWroteAgain);
    EXPECT_GE(tAccepted - tLastHolderWrite, 900ms);
    EXPECT_LE(tAccepted - tLastHolderWrite, 2200ms);
    // The new holder is priority 3: a weaker writer (4) is refused, a stronger one (2) wins.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(id, 4, 4));
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, 5, 2));
}

TEST_F(Database, ItemWithTimeOutZeroIsNeverValidAndAcceptsEveryWriter) {
    const FOURCHARID id = FCID("BTMP");
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(id, 12.5f, 1, D_TEMPERATURE, nullptr, 0));
    BOOLEAN bValid = TRUE;
    float f = 0;
    EXPECT_TRUE(H_DATABASE_bFetchFloat(id, &f, &bValid, nullptr));
    EXPECT_EQ(f, 12.5f);
    EXPECT_FALSE(bValid);
    EXPECT_FALSE(H_DATABASE_bUpdateValueFloat(id, 7.0f, 14));
    EXPECT_TRUE(H_DATABASE_bFetchFloat(id, &f, &bValid, nullptr));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(bValid);
}

TEST_F(Database, UnwrittenAndDeletedItemsReadAsAbsent) {
    const FOURCHARID id = FCID("CABC");
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, TRUE, TRUE));
    DB_DATA_TYPE db{};
    db.RawData64 = 0x1234;
    BOOLEAN bValid = TRUE;
    EXPECT_FALSE(H_DATABASE_bFetch(id, &db, &bValid, nullptr));
    EXPECT_FALSE(bValid);
    EXPECT_EQ(db.RawData64, 0x1234u);  // untouched

    // A deleted entry reads as absent but keeps its registrations, and its next write is
    // accepted whatever its priority.
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 5, 1));
    H_DATABASE_vDeleteEntry(id);
    bValid = TRUE;
    EXPECT_FALSE(H_DATABASE_bFetchU32(id, nullptr, &bValid, nullptr));
    EXPECT_FALSE(bValid);
    vecDrain(kMbox1);
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, 6, 15));
    EXPECT_EQ(u32Fetch(id), 6u);
    EXPECT_EQ(vecDrain(kMbox1).size(), 1u);
    H_DATABASE_vDeleteEntry(FCID("CNON"));  // absent: nothing happens
    EXPECT_FALSE(H_DATABASE_bFetch(FCID("CNON"), nullptr, nullptr, nullptr));
}

// ---------------------------------------------------------------- notifications

// Changed, updated and invalid registrants through writes, the sweep and the first write after
// it; a registrant that wants nothing hears nothing.
TEST_F(Database, NotificationsFollowTheRegisteredConditions) {
    const FOURCHARID id = FCID("ISPD");
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, FALSE, FALSE);  // changed
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox2, FALSE, FALSE, TRUE);  // updated
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox3, FALSE, TRUE, FALSE);  // invalid
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox4, FALSE, FALSE, FALSE); // nothing
    EXPECT_TRUE(vecDrain(kMbox1).empty());  // registering sends nothing

    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(id, 5, 2, D_SPEED, nullptr, 1));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 5, 2));
    auto changed = vecDrain(kMbox1);
    auto updated = vecDrain(kMbox2);
    ASSERT_EQ(changed.size(), 1u);  // the first write (the item was invalid), not the second
    EXPECT_EQ(changed[0].id, id);
    EXPECT_EQ(changed[0].u64Raw, 5u);
    EXPECT_TRUE(changed[0].bValid);
    EXPECT_EQ(updated.size(), 2u);
    EXPECT_TRUE(vecDrain(kMbox3).empty());

    // A refused write tells nobody while the item is valid.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(id, 6, 9));
    EXPECT_TRUE(vecDrain(kMbox2).empty());

    // The sweep finds it stale (1 s time-out) and tells every registrant that wants anything.
    ASSERT_TRUE(bWaitFor([&] {
        H_DATABASE_vSendAllInvalidData();
        return !vecDrain(kMbox3).empty();
    }));
    for (MBOX m : {kMbox1, kMbox2}) {
        auto notes = vecDrain(m);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_FALSE(notes[0].bValid);
    }
    H_DATABASE_vSendAllInvalidData();  // already invalid: told once only
    EXPECT_TRUE(vecDrain(kMbox1).empty());

    // The first write after the sweep is a change even with the same value.
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 5, 2));
    changed = vecDrain(kMbox1);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0].bValid);
    EXPECT_EQ(vecDrain(kMbox2).size(), 1u);
    EXPECT_TRUE(vecDrain(kMbox3).empty());
    EXPECT_TRUE(vecDrain(kMbox4).empty());
}

TEST_F(Database, RegisteringAgainReplacesConditionsAndUnregisterRemoves) {
    const FOURCHARID id = FCID("IHDG");
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, FALSE, FALSE, TRUE);
    H_DATABASE_bUpdateValueU32(id, 1, 2);
    H_DATABASE_bUpdateValueU32(id, 1, 2);
    EXPECT_EQ(vecDrain(kMbox1).size(), 2u);  // updated twice, one message per write

    H_DATABASE_vUnregisterMailbox(id, kMbox1);
    H_DATABASE_bUpdateValueU32(id, 2, 2);
    EXPECT_TRUE(vecDrain(kMbox1).empty());

    // A registration made before the item's first write can be taken back as well.
    const FOURCHARID idNew = FCID("INEW");
    H_DATABASE_bRegisterForDataWithConditions(idNew, kMbox2, TRUE, TRUE, TRUE);
    H_DATABASE_vUnregisterMailbox(idNew, kMbox2);
    H_DATABASE_bUpdateValueU32(idNew, 2, 2);
    EXPECT_TRUE(vecDrain(kMbox2).empty());
}

TEST_F(Database, ExceptedMailboxIsNotNotified) {
    const FOURCHARID id = FCID("NREL");
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, TRUE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox2, TRUE, TRUE, TRUE);
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32Except(id, 3, 2, kMbox1));
    EXPECT_TRUE(vecDrain(kMbox1).empty());
    EXPECT_EQ(vecDrain(kMbox2).size(), 1u);
}

// Registrations for mailbox 0 or an invalid number cost nothing: no message is queued and no
// block is kept.
TEST_F(Database, UndeliverableNotificationsAreFreed) {
    const FOURCHARID id = FCID("IUND");
    H_DATABASE_bRegisterForDataWithConditions(id, 0, TRUE, TRUE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(id, 99, TRUE, TRUE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, FALSE, FALSE, TRUE);
    const size_t nBefore = nFreeBlocks();
    for (U32 i = 0; i < 50; ++i) H_DATABASE_bUpdateValueU32(id, i, 2);
    const auto notes = vecDrain(kMbox1);
    ASSERT_EQ(notes.size(), 50u);
    for (U32 i = 0; i < 50; ++i) EXPECT_EQ(notes[i].u64Raw, i);
    EXPECT_EQ(nFreeBlocks(), nBefore);
}

TEST_F(Database, InitGivesAnEarlierTableBack) {
    const size_t nBefore = nFreeBlocks();
    for (U32 i = 0; i < 500; ++i) {
        const char name[5] = {'I', char('A' + i / 100), char('0' + (i / 10) % 10), char('0' + i % 10), 0};
        H_DATABASE_bRegisterForDataWithConditions(FCID(name), kMbox1, TRUE, TRUE, TRUE);
        H_DATABASE_bRegisterForDataWithConditions(FCID(name), kMbox2, TRUE, TRUE, TRUE);
    }
    EXPECT_LT(nFreeBlocks(), nBefore);
    H_DATABASE_vInit();
    EXPECT_EQ(nFreeBlocks(), nBefore);
    EXPECT_FALSE(H_DATABASE_bFetch(FCID("IA00"), nullptr, nullptr, nullptr));
    H_DATABASE_bUpdateValueU32(FCID("IA00"), 1, 2);
    EXPECT_TRUE(vecDrain(kMbox1).empty());  // the registrations went with the table
}

TEST_F(Database, RelinquishInvalidatesWeakensAndTellsRegistrants) {
    const FOURCHARID id = FCID("IGPS");
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 42, 2));
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox2, FALSE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox3, FALSE, TRUE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox4, FALSE, FALSE, FALSE);
    H_DATABASE_vRelinquishOwnership(id);
    for (MBOX m : {kMbox1, kMbox2, kMbox3}) {
        auto notes = vecDrain(m);
        ASSERT_EQ(notes.size(), 1u) << m;
        EXPECT_EQ(notes[0].u64Raw, 42u);
        EXPECT_FALSE(notes[0].bValid);
    }
    EXPECT_TRUE(vecDrain(kMbox4).empty());
    EXPECT_EQ(u32Fetch(id), 42u);  // still readable

    // Priority 15 now: the weakest writer is accepted, and it is a change.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, 42, 15));
    auto notes = vecDrain(kMbox1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].bValid);
}

TEST_F(Database, RelinquishingAnAbsentOrUnwrittenItemIsFatal) {
    vExpectFatal([] { H_DATABASE_vRelinquishOwnership(FCID("IXXX")); }, "Requested ID not found");
    H_DATABASE_bRegisterForDataWithConditions(FCID("IYYY"), kMbox1, TRUE, TRUE, TRUE);
    vExpectFatal([] { H_DATABASE_vRelinquishOwnership(FCID("IYYY")); }, "Requested ID not found");
}

// ---------------------------------------------------------------- attributes and defaults

TEST_F(Database, UpdateEverythingSetsAttributesByTheRules) {
    static const char *const texts[22] = {"Depth"};
    static const char *const other[22] = {"Other"};
    const FOURCHARID id = FCID("YDPT");
    DB_ATTRIBUTES a{};
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(id, 3.0f, 2, D_DEPTH, texts, 5));
    ASSERT_TRUE(H_DATABASE_bFetch(id, nullptr, nullptr, &a));
    EXPECT_EQ(a.DataType, D_DEPTH);
    EXPECT_EQ(a.ppcText, texts);
    EXPECT_EQ(a.u32TimeOut, 5u);

    // Accepted with time-out 0: type and texts change, the time-out stays.
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(id, 4.0f, 2, D_FLOAT, other, 0));
    ASSERT_TRUE(H_DATABASE_bFetch(id, nullptr, nullptr, &a));
    EXPECT_EQ(a.DataType, D_FLOAT);
    EXPECT_EQ(a.ppcText, other);
    EXPECT_EQ(a.u32TimeOut, 5u);

    // Refused: the attributes stay, unless the item has none yet.
    ASSERT_TRUE(H_DATABASE_bUpdateEverythingFloat(id, 5.0f, 9, D_DEPTH, texts, 7));
    ASSERT_TRUE(H_DATABASE_bFetch(id, nullptr, nullptr, &a));
    EXPECT_EQ(a.DataType, D_FLOAT);
    const FOURCHARID idBare = FCID("YBAR");
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(idBare, 1, 2));
    ASSERT_TRUE(H_DATABASE_bUpdateEverythingU32(idBare, 2, 9, D_MAILBOX, texts, 7));
    ASSERT_TRUE(H_DATABASE_bFetch(idBare, nullptr, nullptr, &a));
    EXPECT_EQ(a.DataType, D_MAILBOX);
    EXPECT_EQ(a.ppcText, texts);
    EXPECT_EQ(a.u32TimeOut, 7u);
}

TEST_F(Database, ReadOrSetDefaultWritesOnceSilentlyThenReads) {
    const FOURCHARID id = FCID("SLNG");
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, FALSE, FALSE);  // changes only
    DB_DATA_TYPE db{};
    db.u32Val = 3;
    const DB_ATTRIBUTES attr = {D_UNITS, nullptr, 0};
    H_DATABASE_vReadOrSetDefault(id, &db, 2, &attr);
    EXPECT_TRUE(vecDrain(kMbox1).empty());
    BOOLEAN bValid = FALSE;
    EXPECT_EQ(u32Fetch(id, &bValid), 3u);
    EXPECT_TRUE(bValid);  // time-out 0 kept the template's "never"

    // The default made the item valid: the same value again is no change, another value is.
    H_DATABASE_bUpdateValueU32(id, 3, 2);
    EXPECT_TRUE(vecDrain(kMbox1).empty());
    H_DATABASE_bUpdateValueU32(id, 7, 2);
    EXPECT_EQ(vecDrain(kMbox1).size(), 1u);

    // Written: the stored value comes back and the attributes are taken.
    DB_DATA_TYPE dbRead{};
    dbRead.u32Val = 99;
    const DB_ATTRIBUTES attr2 = {D_UNITS, nullptr, 30};
    H_DATABASE_vReadOrSetDefault(id, &dbRead, 2, &attr2);
    EXPECT_EQ(dbRead.u32Val, 7u);
    DB_ATTRIBUTES a{};
    ASSERT_TRUE(H_DATABASE_bFetch(id, nullptr, nullptr, &a));
    EXPECT_EQ(a.u32TimeOut, 30u);
    EXPECT_TRUE(vecDrain(kMbox1).empty());
}

// ---------------------------------------------------------------- 64-bit values

TEST_F(Database, PointersRoundTripAndAllSixtyFourBitsCount) {
    const FOURCHARID id = FCID("CPTR");
    void *const pv = reinterpret_cast<void *>(static_cast<uintptr_t>(0x7FEDCBA987654320ull));
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, TRUE, FALSE, FALSE);
    ASSERT_FALSE(H_DATABASE_bUpdateValueVoidPointer(id, pv, 2));
    void *pvBack = nullptr;
    EXPECT_TRUE(H_DATABASE_bFetchVoidPointer(id, &pvBack, nullptr, nullptr));
    EXPECT_EQ(pvBack, pv);
    EXPECT_TRUE(H_DATABASE_bFetchVoidPointer(id, nullptr, nullptr, nullptr));
    auto notes = vecDrain(kMbox1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].u64Raw, reinterpret_cast<uintptr_t>(pv));

    // The same low 32 bits written as a U32 are another value: a change, zero above.
    const U32 u32Low = static_cast<U32>(reinterpret_cast<uintptr_t>(pv));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, u32Low, 2));
    notes = vecDrain(kMbox1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].u64Raw, u32Low);
    // A refused pointer write that differs only above bit 31 reports another value held.
    EXPECT_TRUE(H_DATABASE_bUpdateValueVoidPointer(id, pv, 9));
}

TEST_F(Database, TypedFormsStoreTheirMemberOverZeros) {
    const FOURCHARID id = FCID("CTYP");
    S32 s32 = 0;
    BOOLEAN b = 0;
    DB_DATA_TYPE db{};
    ASSERT_FALSE(H_DATABASE_bUpdateValueS32(id, -2, 2));
    ASSERT_TRUE(H_DATABASE_bFetch(id, &db, nullptr, nullptr));
    EXPECT_EQ(db.RawData64, 0xFFFFFFFEull);
    EXPECT_TRUE(H_DATABASE_bFetchS32(id, &s32, nullptr, nullptr));
    EXPECT_EQ(s32, -2);
    ASSERT_FALSE(H_DATABASE_bUpdateValueBoolean(id, 7, 2));  // any true is 1
    ASSERT_TRUE(H_DATABASE_bFetch(id, &db, nullptr, nullptr));
    EXPECT_EQ(db.RawData64, 1u);
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 0x1234502, 2));
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(id, &b, nullptr, nullptr));
    EXPECT_EQ(b, 0x02);  // the low byte
}

// ---------------------------------------------------------------- iteration and send-all

TEST_F(Database, FetchNextBeginningWithVisitsWrittenItemsInTableOrder) {
    const FOURCHARID ids[] = {FCID("TNAV"), FCID("TMNU"), FCID("TKBD"), FCID("TALR"), FCID("SLNG")};
    for (FOURCHARID id : ids) H_DATABASE_bUpdateValueU32(id, id, 2);
    H_DATABASE_bRegisterForDataWithConditions(FCID("TZZZ"), kMbox1, TRUE, TRUE, TRUE);  // unwritten

    MULTI_FETCH_CONTROL_STRUCTURE ctl{};
    ctl.cMatch = 'T';
    std::vector<FOURCHARID> seen;
    while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
        EXPECT_EQ(ctl.data.u32Val, ctl.id);
        EXPECT_TRUE(ctl.bValid);
        seen.push_back(ctl.id);
    }
    EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&ctl));  // stays at the end
    std::vector<FOURCHARID> expected = {ids[0], ids[1], ids[2], ids[3]};
    std::stable_sort(expected.begin(), expected.end(), [](FOURCHARID a, FOURCHARID b) {
        return H_DATABASE_u32HashIndex(a) < H_DATABASE_u32HashIndex(b);
    });
    EXPECT_EQ(seen, expected);

    for (BYTE c : {BYTE('t'), BYTE('1'), BYTE(0), BYTE('[')}) {
        MULTI_FETCH_CONTROL_STRUCTURE bad{};
        bad.cMatch = c;
        EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&bad)) << int(c);
    }
}

TEST_F(Database, IdsSharingABucketAreBothFound) {
    static_assert(H_DATABASE_u32HashIndex(FCID("SUTE")) == 236);
    static_assert(H_DATABASE_u32HashIndex(FCID("SUDS")) == 236);
    static_assert(FCID("SLNG") == 0x474E4C53u);
    H_DATABASE_bUpdateValueU32(FCID("SUTE"), U_FAHRENHEIT, 2);
    H_DATABASE_bUpdateValueU32(FCID("SUDS"), U_NAUT_MILES, 2);
    EXPECT_EQ(u32Fetch(FCID("SUTE")), static_cast<U32>(U_FAHRENHEIT));
    EXPECT_EQ(u32Fetch(FCID("SUDS")), static_cast<U32>(U_NAUT_MILES));
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE), U_FAHRENHEIT);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE_OFFSET), U_FAHRENHEIT);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_DISTANCE), U_NAUT_MILES);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_SPEED), U_NONE);  // "SUSP" unwritten
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_VOLTAGE), U_NONE);  // no unit setting
    H_DATABASE_bUpdateValueU32(FCID("YUDP"), 1000, 2);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_DEPTH), U_NONE);  // not a unit
}

TEST_F(Database, SendAllGivesOneMessagePerMatchingWrittenItem) {
    H_DATABASE_bUpdateValueU32(FCID("TNAV"), 16, 2);
    H_DATABASE_bUpdateValueU32(FCID("TMNU"), 15, 2);
    H_DATABASE_bUpdateValueU32(FCID("SLNG"), 4, 2);
    H_DATABASE_bRegisterForDataWithConditions(FCID("TNAV"), kMbox1, FALSE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCID("SLNG"), kMbox1, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCID("TUNW"), kMbox1, TRUE, FALSE, FALSE);  // unwritten

    H_DATABASE_vSendMailboxAllRegisteredItems(kMbox1);
    std::map<FOURCHARID, U64> got;
    for (const NOTE &n : vecDrain(kMbox1)) {
        EXPECT_TRUE(n.bValid);
        EXPECT_TRUE(got.emplace(n.id, n.u64Raw).second);
    }
    EXPECT_EQ(got, (std::map<FOURCHARID, U64>{{FCID("TNAV"), 16}, {FCID("SLNG"), 4}}));

    H_DATABASE_vSendMailboxAllItemsBeginningWith('T', kMbox2);
    got.clear();
    for (const NOTE &n : vecDrain(kMbox2)) got.emplace(n.id, n.u64Raw);
    EXPECT_EQ(got, (std::map<FOURCHARID, U64>{{FCID("TNAV"), 16}, {FCID("TMNU"), 15}}));

    H_DATABASE_vSendMailboxAllItemsBeginningWith(0, kMbox2);
    EXPECT_EQ(vecDrain(kMbox2).size(), 3u);
}

// ---------------------------------------------------------------- units and kinds

TEST_F(Database, UnitTextsInEveryLanguage) {
    struct Case {
        UNIT_TYPE eUnit;
        const char *pcText;
    };
    const Case cases[] = {
        {U_NONE, ""},          {U_MPS, ""},           {U_STAT_MILES, "sm"},      {U_NAUT_MILES, ""},
        {U_KM, "km"},          {U_KNOTS, "kts"},      {U_MPH, "mph"},            {U_KPH, "kph"},
        {U_LATLON, ""},        {U_INCH, ""},          {U_METRES, "m"},           {U_FEET, "ft"},
        {U_FATHOMS, "fthm"},   {U_SECONDS, "seconds"}, {U_INCHESHG, "In.Hg"},    {U_MMHG, "mmHg"},
        {U_MILLIBAR, "mb"},    {U_HECTOPASCALS, "hPa"}, {U_USGALLONS, "U.S. Gallons"},
        {U_UKGALLONS, "Imp. Gallons"}, {U_LITRES, "Liters"}, {U_M3, ""},         {U_PPMO2, ""},
        {U_MOLPERM3, ""},      {U_VOLTS, "V"},        {U_AMPERES, ""},           {U_MILLIAMPERES, ""},
        {U_CELSIUS, "\xBA" "C"}, {U_FAHRENHEIT, "\xBA" "F"}, {U_DEG_TRUE, "\xBA" "t"},
        {U_DEG_MAGNETIC, "\xBA" "m"}, {U_NAUT_MILES_FT, "nm"}, {U_NAUT_MILES_M, "nm"},
        {U_DEG_GEOMETRIC, "\xBA"}, {U_PSI, "PSI"},    {U_KPA, "kpa"},
    };
    for (const Case &c : cases) {
        for (U32 u32Lang : {0u, 5u, 21u, 22u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << c.eUnit << " lang " << u32Lang);
            const char *pc = H_DATABASE_pcUnitsString(c.eUnit, u32Lang);
            ASSERT_NE(pc, nullptr);
            EXPECT_STREQ(pc, c.pcText);
        }
    }
}

TEST_F(Database, UnknownUnitsAndInvalidDataTypesAreFatal) {
    vExpectFatal([] { H_DATABASE_pcUnitsString(U_MINUTES, 0); }, "Unknown units");
    vExpectFatal([] { H_DATABASE_pcUnitsString(static_cast<UNIT_TYPE>(37), 0); }, "Unknown units");
    for (int t : {int(D_POSITION), int(D_WAYPOINT), int(D_FIXED_POINT), 34, 63}) {
        SCOPED_TRACE(t);
        vExpectFatal([t] { H_DATABASE_DataType(static_cast<DATA_TYPE>(t)); }, "Invalid data type");
    }
}

TEST_F(Database, DataFormatOfEveryKind) {
    const std::map<DATA_FORMAT, std::vector<DATA_TYPE>> formats = {
        {DF_UNSIGNED32, {D_UNKNOWN, D_DATETIME, D_TIME, D_LONG_TIME, D_MAILBOX, D_FCID, D_SAT_DATA, D_UNSIGNED32}},
        {DF_ENUMERATED, {D_UNITS}},
        {DF_VOID_POINTER, {D_POINTER}},
        {DF_SIGNED32, {D_POSITION_LAT_MM, D_POSITION_LON_MM, D_PERCENT, D_SIGNED32, D_ELEVATION_ANGLE}},
        {DF_FLOAT, {D_TEMPERATURE, D_SPEED, D_DISTANCE, D_HEADING, D_DEPTH, D_PRESSURE, D_VOLUME, D_PH,
                    D_CONCENTRATION, D_VOLTAGE, D_CURRENT, D_POSITION_LAT, D_POSITION_LON, D_ALTITUDE, D_FLOAT,
                    D_TEMPERATURE_OFFSET}},
    };
    for (const auto &[eFormat, kinds] : formats) {
        for (DATA_TYPE eKind : kinds) EXPECT_EQ(H_DATABASE_DataType(eKind), eFormat) << eKind;
    }
}

TEST_F(Database, ValidUnitsAreEnforcedOnDomesticModelsOnly) {
    const U32 valid[] = {U_FEET, U_METRES};
    const FOURCHARID id = FCID("SUDS");
    struct Case {
        bool bWriteModel;
        U32 u32Model;
        bool bWriteUnits;
        U32 u32Units;
        U32 u32Expected;
    };
    const Case cases[] = {
        {true, 341, true, U_KM, U_METRES},       // domestic: corrected at priority 2
        {true, 341, false, 0, U_METRES},         // domestic, unwritten counts as 0
        {true, 341, true, U_FEET, U_FEET},       // domestic, valid: kept
        {true, 342, true, U_KM, U_KM},           // international: left alone
        {false, 0, true, U_KM, U_KM},            // no model: 342
        {true, 999, true, U_KM, U_METRES},       // no row: domestic
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.u32Model << " " << c.u32Units);
        H_DATABASE_vInit();
        if (c.bWriteModel) H_DATABASE_bUpdateValueU32(FCID("SMDL"), c.u32Model, 2);
        if (c.bWriteUnits) H_DATABASE_bUpdateValueU32(id, c.u32Units, 2);
        H_DATABASE_vCheckForValidUnits(id, valid, 2, U_METRES);
        EXPECT_EQ(u32Fetch(id), c.u32Expected);
    }
}

// ---------------------------------------------------------------- concurrency and memory

// Writers on several threads (all counted as one task by the resources): every accepted write
// reaches the registrant exactly once, in the order the writes took effect.
TEST_F(Database, ConcurrentWritersNotifyInWriteOrder) {
    const FOURCHARID id = FCID("ICON");
    H_DATABASE_bRegisterForDataWithConditions(id, kMbox1, FALSE, FALSE, TRUE);
    constexpr U32 kWrites = 3000;
    std::atomic<int> nRunning{3};
    std::vector<NOTE> notes;
    std::thread reader([&] {
        for (;;) {
            const bool bLast = nRunning.load() == 0;
            auto got = vecDrain(kMbox1);
            notes.insert(notes.end(), got.begin(), got.end());
            if (bLast) break;
            std::this_thread::yield();
        }
    });
    auto writer = [&](U32 u32Base) {
        for (U32 i = 1; i <= kWrites; ++i) H_DATABASE_bUpdateValueU32(id, u32Base + i, 2);
        --nRunning;
    };
    std::thread w1(writer, 0x10000000u), w2(writer, 0x20000000u), w3(writer, 0x30000000u);
    w1.join();
    w2.join();
    w3.join();
    reader.join();
    auto rest = vecDrain(kMbox1);
    notes.insert(notes.end(), rest.begin(), rest.end());

    ASSERT_EQ(notes.size(), 3 * kWrites);
    std::map<U64, U64> lastPerWriter;
    for (const NOTE &n : notes) {
        const U64 u64Writer = n.u64Raw & 0xF0000000u;
        EXPECT_GT(n.u64Raw, lastPerWriter[u64Writer]);
        lastPerWriter[u64Writer] = n.u64Raw;
    }
    EXPECT_EQ(notes.back().u64Raw, u32Fetch(id));
}

namespace {

// Runs a body as task N (its own owner of the resources), through the task table's row.
template <TASK N>
struct DbTestTask {
    static inline std::function<void()> body;
    static inline std::atomic<bool> done{false};
    static void vEntry() {
        body();
        done.store(true);
    }
    static void vStart(std::function<void()> f) {
        body = std::move(f);
        done.store(false);
        TaskParams[N - 1].TParamStartFunction = &vEntry;
        ASSERT_EQ(L_TASK_Start(N), 0);
    }
};

}  // namespace

// What the waiting task does once every pool is empty: each needs a different kind of block.
enum class MEMORY_CASE { Registration, Notification, NewItems, Relinquish };

class DatabaseOutOfMemory : public Database, public ::testing::WithParamInterface<MEMORY_CASE> {};

// A task whose store call needs memory while every pool is empty waits without holding the
// store: another thread goes on reading it, and once memory is freed the call completes.
TEST_P(DatabaseOutOfMemory, WaitingWriterDoesNotHoldTheStore) {
    constexpr FOURCHARID idWatched = FCID("IWAT");
    constexpr FOURCHARID idRead = FCID("IRED");
    H_DATABASE_bUpdateValueU32(idRead, 77, 2);
    H_DATABASE_bUpdateValueU32(idWatched, 0, 2);
    H_DATABASE_bRegisterForDataWithConditions(idWatched, kMbox2, FALSE, FALSE, TRUE);

    std::vector<void *> blocks;
    while (void *pv = H_MEMORY_pvMallocNoWait(1)) blocks.push_back(pv);
    ASSERT_FALSE(blocks.empty());

    constexpr U32 kNewIds = 300;  // more items than fit in the nodes already in hand
    const MEMORY_CASE eCase = GetParam();
    DbTestTask<NAVTASK>::vStart([eCase] {
        switch (eCase) {
            case MEMORY_CASE::Registration:
                H_DATABASE_bRegisterForDataWithConditions(idRead, kMbox3, TRUE, TRUE, TRUE);
                break;
            case MEMORY_CASE::Notification: H_DATABASE_bUpdateValueU32(idWatched, 1, 2); break;
            case MEMORY_CASE::NewItems:
                for (U32 i = 0; i < kNewIds; ++i) {
                    const char name[5] = {'N', char('A' + i / 100), char('0' + (i / 10) % 10), char('0' + i % 10), 0};
                    H_DATABASE_bUpdateValueU32(FCID(name), i, 2);
                }
                break;
            case MEMORY_CASE::Relinquish: H_DATABASE_vRelinquishOwnership(idWatched); break;
        }
    });

    // While the task cannot finish, another thread reads the store; it must not be kept waiting.
    std::atomic<bool> bRead{false};
    std::thread prober([&] {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(u32Fetch(idRead), 77u);
            std::this_thread::sleep_for(5ms);
        }
        bRead.store(true);
    });
    const bool bReadDone = bWaitFor([&] { return bRead.load(); }, 3000ms);
    const bool bStalled = !DbTestTask<NAVTASK>::done.load();
    for (void *pv : blocks) H_MEMORY_vFree(pv);  // let everything finish either way
    prober.join();
    EXPECT_TRUE(bStalled) << "the task did not need memory";
    EXPECT_TRUE(bReadDone) << "the store stayed locked while a task waited for memory";
    ASSERT_TRUE(bWaitFor([] { return DbTestTask<NAVTASK>::done.load(); }));

    switch (eCase) {
        case MEMORY_CASE::Registration:
            H_DATABASE_bUpdateValueU32(idRead, 78, 2);
            EXPECT_EQ(vecDrain(kMbox3).size(), 1u);
            break;
        case MEMORY_CASE::Notification:
        case MEMORY_CASE::Relinquish: {
            const auto notes = vecDrain(kMbox2);
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].bValid, eCase == MEMORY_CASE::Notification ? TRUE : FALSE);
            break;
        }
        case MEMORY_CASE::NewItems: {
            MULTI_FETCH_CONTROL_STRUCTURE ctl{};
            ctl.cMatch = 'N';
            U32 u32Found = 0;
            while (H_DATABASE_bFetchNextBeginningWith(&ctl)) ++u32Found;
            EXPECT_EQ(u32Found, kNewIds);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DatabaseOutOfMemory,
                         ::testing::Values(MEMORY_CASE::Registration, MEMORY_CASE::Notification,
                                           MEMORY_CASE::NewItems, MEMORY_CASE::Relinquish),
                         [](const ::testing::TestParamInfo<MEMORY_CASE> &info) -> std::string {
                             switch (info.param) {
                                 case MEMORY_CASE::Registration: return "Registration";
                                 case MEMORY_CASE::Notification: return "Notification";
                                 case MEMORY_CASE::NewItems: return "NewItems";
                                 case MEMORY_CASE::Relinquish: return "Relinquish";
                             }
                             return "Unknown";
                         });
