// A unit around the real keyboard and menu tasks: a root of its own, the keypad FIFO written as the
// kernel's input layer does, and waits on the menu state (read under RES_MENU) with short limits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_mutex.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "common/cmd_id.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "keypad_fixture.h"
#include "keypad_writer.h"
#include "ui/t_menu.h"
#include "ui/t_menu_activate.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

namespace menu_harness {

using namespace std::chrono_literals;

constexpr LAYER_ID TEST_VIEW = CHART_VIEW_PRIORITY;

class MenuTask : public KeypadRootTest {
protected:
    void SetUp() override {
        KeypadRootTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU), 0);
        H_DATABASE_bUpdateValueU32(FCID("CVEW"), static_cast<U32>(TEST_VIEW), 2);
        H_DATABASE_bUpdateValueU32(FCID("CVAS"), static_cast<U32>(SPLIT_FULL_WINDOW), 2);
        vBeforeStart();
        ASSERT_EQ(L_TASK_Start(KBDTASK), 0);
        vAwaitId(FCID("TKBD"));
        ASSERT_NO_FATAL_FAILURE(vOpenKeypad());
        ASSERT_EQ(L_TASK_Start(MENUTASK), 0);
        vAwaitId(FCID("TMNU"));
        vSendCommand(CMD_ID_RUN_SYSTEM);
        vSync();
    }

    // Settings a case wants in place before the tasks start.
    virtual void vBeforeStart() {}

    static void vAwaitId(FOURCHARID fcid) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        U32 u32 = 0;
        BOOLEAN bValid = FALSE;
        while (!(H_DATABASE_bFetchU32(fcid, &u32, &bValid, nullptr) && bValid)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "id never published";
            std::this_thread::sleep_for(1ms);
        }
    }

    // A header-only command to the menu task.
    static void vSendCommand(CMD_ID cmd) {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = cmd;
        ASSERT_EQ(L_MBOX_Send(M_MENU, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0), 0);
    }

    // Any whole message to the menu task (it frees it).
    template <typename MSG> static void vSendMessage(CMD_ID cmd, const MSG &msg) {
        auto *pMsg = static_cast<MSG *>(H_MEMORY_pvCalloc(1, sizeof(MSG)));
        *pMsg = msg;
        auto *pHeader = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
        pHeader->Cmd = cmd;
        ASSERT_EQ(L_MBOX_Send(M_MENU, &pHeader->msghdr, MSG_PRIORITY_NORMAL, 0), 0);
    }

    // Returns once the menu task has handled every message sent to it before.
    static void vSync() {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_INVALID_ID;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_MENU, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 5000), 0);
        H_MEMORY_vFree(pMsg);
    }

    // Returns once the keyboard task has handled every message sent to it before (the key
    // registrations the menu task made so far).
    static void vSyncKeys() {
        auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        pMsg->Cmd = CMD_ID_INVALID_ID;
        ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &pMsg->msghdr, MSG_PRIORITY_NORMAL, SEMA_TEST_PARAMS, 5000), 0);
        H_MEMORY_vFree(pMsg);
    }

    // Reads the menu state under its resource.
    template <typename F> static auto read(F f) {
        L_MUTEX_LockWait(RES_MENU);
        auto r = f();
        L_MUTEX_Unlock(RES_MENU);
        return r;
    }

    // Waits until the condition holds on the menu state; false after 3 s.
    static bool bWaitFor(const std::function<bool()> &cond) {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        for (;;) {
            if (read([&] { return cond(); })) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
    }

    static U32 u32Menu() {
        U32 u32 = 0;
        H_DATABASE_bFetchU32(FCID("CMNU"), &u32, nullptr, nullptr);
        return u32;
    }

    static bool bWaitMenu(ACTIVE_MENU e) {
        return bWaitFor([e] { return s_activeMenu == e && u32Menu() == static_cast<U32>(e); });
    }

    // A press and release for a key that gives no click: each held over a keypad scan (40 ms).
    void vTap(U16 u16Code) {
        vSyncKeys();
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, true));
        std::this_thread::sleep_for(60ms);
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, false));
        std::this_thread::sleep_for(60ms);
    }
    void vPress(U16 u16Code) {
        vSyncKeys();
        ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, true));
    }
    void vRelease(U16 u16Code) { ASSERT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, false)); }

    // A tap that the menu task answers with a click: true for the accepted one, false for the
    // refused one. Fails when neither comes.
    bool bTapClick(U16 u16Code) {
        vSyncKeys();
        L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
        L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
        EXPECT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, true));
        bool bGood = false;
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        for (;;) {
            if (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == 0) {
                bGood = true;
                break;
            }
            if (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == 0) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no key click for key code " << u16Code;
                break;
            }
        }
        EXPECT_TRUE(keypad_writer::bKey(m_iFifo, u16Code, false));
        // The keypad is scanned every 40 ms: let the release be seen before the next press.
        std::this_thread::sleep_for(60ms);
        return bGood;
    }

};

}  // namespace menu_harness
