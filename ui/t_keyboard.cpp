// The keyboard task: key delivery to registered mailboxes, registrant lists and long presses.
#include "ui/t_keyboard.h"
#include "ui/t_menu.h"

#include <array>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_sema.h"
#include "LSVC/l_task_entries.h"
#include "LSVC/l_timer.h"
#include "core/error.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/h_tick.h"
#include "core/u_reset.h"
#include "graphics/u_view.h"
#include "stubs/stub_22_view_select.h"

namespace {

constexpr U32 KEYBOARD_PRIORITY = 2;  // source priority of the task's own items

// Registrant lists, one per key; each ordered by descending usage, newest first among equals.
KEY_USER *s_pKeyPower = nullptr;
KEY_USER *s_pKeyMenu = nullptr;
KEY_USER *s_pKeyExit = nullptr;
KEY_USER *s_pKeyView = nullptr;
KEY_USER *s_pKeyCursor = nullptr;
KEY_USER *s_pKeyZoomIn = nullptr;
KEY_USER *s_pKeyZoomOut = nullptr;
KEY_USER *s_pKeyMark = nullptr;
KEY_USER *s_pKeyGoto = nullptr;
KEY_USER *s_pKeyInfo = nullptr;
KEY_USER *s_pKeySoftKey1 = nullptr;
KEY_USER *s_pKeySoftKey2 = nullptr;
KEY_USER *s_pKeySoftKey3 = nullptr;

// The key table, in this order (POWER first, then MENU, EXIT, VIEW, ...).
const std::array<KEY_CROSS_REFERENCE, HKEY_NUM_KEYS> s_crossKey = {{
    {HKEY_POWER, KEY_BIT_POWER, &s_pKeyPower},
    {HKEY_MENU, KEY_BIT_MENU, &s_pKeyMenu},
    {HKEY_EXIT, KEY_BIT_EXIT, &s_pKeyExit},
    {HKEY_VIEW, KEY_BIT_VIEW, &s_pKeyView},
    {HKEY_CURSOR, KEY_BIT_CURSOR, &s_pKeyCursor},
    {HKEY_ZOOM_IN, KEY_BIT_ZOOM_IN, &s_pKeyZoomIn},
    {HKEY_ZOOM_OUT, KEY_BIT_ZOOM_OUT, &s_pKeyZoomOut},
    {HKEY_MARK, KEY_BIT_MARK, &s_pKeyMark},
    {HKEY_GOTO, KEY_BIT_GOTO, &s_pKeyGoto},
    {HKEY_INFO, KEY_BIT_INFO, &s_pKeyInfo},
    {HKEY_SOFT_KEY_1, KEY_BIT_SOFT_KEY_1, &s_pKeySoftKey1},
    {HKEY_SOFT_KEY_2, KEY_BIT_SOFT_KEY_2, &s_pKeySoftKey2},
    {HKEY_SOFT_KEY_3, KEY_BIT_SOFT_KEY_3, &s_pKeySoftKey3},
}};

// Order in which the bits of a registration take their keys (POWER only alone).
constexpr std::array<U32, 12> s_au32RegisterOrder = {
    KEY_BIT_MENU,  KEY_BIT_VIEW, KEY_BIT_EXIT, KEY_BIT_CURSOR,     KEY_BIT_ZOOM_IN,    KEY_BIT_ZOOM_OUT,
    KEY_BIT_MARK,  KEY_BIT_GOTO, KEY_BIT_INFO, KEY_BIT_SOFT_KEY_1, KEY_BIT_SOFT_KEY_2, KEY_BIT_SOFT_KEY_3,
};
// Order in which an unregistration visits the keys.
constexpr std::array<U32, 13> s_au32UnregisterOrder = {
    KEY_BIT_POWER, KEY_BIT_VIEW, KEY_BIT_MENU, KEY_BIT_EXIT,       KEY_BIT_CURSOR,     KEY_BIT_ZOOM_IN,   KEY_BIT_ZOOM_OUT,
    KEY_BIT_MARK,  KEY_BIT_GOTO, KEY_BIT_INFO, KEY_BIT_SOFT_KEY_1, KEY_BIT_SOFT_KEY_2, KEY_BIT_SOFT_KEY_3,
};

// The head each key had when the scan layer was last configured for it (POWER is never).
std::array<const KEY_USER *, HKEY_NUM_KEYS> s_apOldHead{};

// Long presses. A press is timed from the event that took the key down; repeats do not restart it.
struct LONG_PRESS {
    BOOLEAN bDown;    // the key is down (as of its last event)
    U32 u32Pressed;   // millisecond clock at the press
    BOOLEAN bDone;    // the long press has acted for this press
};
LONG_PRESS s_gotoPress{};
LONG_PRESS s_powerPress{};
LONG_PRESS s_viewPress{};

// VIEW is reported when it ends: the state its last event left (KEY_UP at start).
KEY_STATE s_eViewLastState = KEY_UP;

TIMER_INFO *s_pPollTimer = nullptr;

const KEY_CROSS_REFERENCE *pRowOfKey(HKEY_ID hKey) {
    for (const KEY_CROSS_REFERENCE &row : s_crossKey) {
        if (row.hKey == hKey) return &row;
    }
    return nullptr;
}

const KEY_CROSS_REFERENCE *pRowOfBit(U32 u32Bit) {
    for (const KEY_CROSS_REFERENCE &row : s_crossKey) {
        if (row.KeyName == u32Bit) return &row;
    }
    return nullptr;
}

[[noreturn]] void vFatal(const char *pcFile, U32 u32Line, const char *pcText) {
    ERROR_error(pcFile, u32Line, pcText);
    U_RESET_vReset(FALSE, FALSE);
}

// ---- Registrant lists.

// Adds one entry for the key: before the first entry whose usage is not above its own.
void vAddEntry(KEY_USER **ppHead, U32 u32Bit, const MSG_REGISTER_FOR_KEYS &msg) {
    auto *pEntry = static_cast<KEY_USER *>(H_MEMORY_pvCalloc(1, sizeof(KEY_USER)));
    pEntry->key_ID = u32Bit;
    pEntry->usage = msg.usage;
    pEntry->state = msg.state;
    pEntry->cursor_mode = msg.cursor_mode;
    pEntry->repeat = msg.repeat;
    pEntry->accelerate = msg.accelerate;
    pEntry->mailbox = msg.mailbox;
    pEntry->flag = msg.flag;
    KEY_USER **ppLink = ppHead;
    while (*ppLink != nullptr && (*ppLink)->usage > pEntry->usage) ppLink = &(*ppLink)->next;
    pEntry->next = *ppLink;
    *ppLink = pEntry;
}

void T_KEYBOARD_vRegister(MSG_REGISTER_FOR_KEYS &msg) {
    if (msg.keys == KEY_BIT_POWER) {
        vAddEntry(&s_pKeyPower, KEY_BIT_POWER, msg);
        msg.pass = TRUE;
    } else {
        // POWER inside a larger mask registers nothing.
        for (U32 u32Bit : s_au32RegisterOrder) {
            if ((msg.keys & u32Bit) == 0) continue;
            vAddEntry(pRowOfBit(u32Bit)->pListHead, u32Bit, msg);
            msg.pass = TRUE;
        }
    }
    T_KEYBOARD_vReConfigure();
}

void T_KEYBOARD_vUnregister(const MSG_UNREGISTER_FOR_KEYS &msg) {
    for (U32 u32Bit : s_au32UnregisterOrder) {
        if ((msg.keys & u32Bit) == 0) continue;
        // The strongest entry of the mailbox, at most one per key.
        for (KEY_USER **ppLink = pRowOfBit(u32Bit)->pListHead; *ppLink != nullptr; ppLink = &(*ppLink)->next) {
            if ((*ppLink)->mailbox != msg.mailbox) continue;
            KEY_USER *pGone = *ppLink;
            *ppLink = pGone->next;
            H_MEMORY_vFree(pGone);
            break;
        }
    }
    T_KEYBOARD_vReConfigure();
}

// ---- Key delivery.

void vMailKey(const KEY_USER &head, KEY_STATE state, U32 u32Count, CURSOR_POSITION cursor) {
    auto *pMsg = static_cast<MSG_KEY_CHANGE *>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    pMsg->header.Cmd = CMD_ID_KEY_CHANGE;
    pMsg->key = head.key_ID;
    pMsg->state = state;
    pMsg->count = u32Count;
    pMsg->cursor = cursor;
    pMsg->flag = head.flag;
    // Keys go ahead of the receiver's ordinary traffic. A registration with a mailbox that does not
    // exist leaves the message with us.
    if (L_MBOX_Send(head.mailbox, &pMsg->header.msghdr, MSG_PRIORITY_KEY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

BOOLEAN bWants(KEY_STATE filter, KEY_STATE state) { return filter == state || filter == KEY_CHANGE; }

void vTrackPress(LONG_PRESS &press, KEY_STATE state, U32 u32Now) {
    if (state == KEY_DOWN) {
        if (!press.bDown) press = {TRUE, u32Now, FALSE};
    } else {
        press.bDown = FALSE;
    }
}

void T_KEYBOARD_vHandleKeyEvent(HKEY_ID hKey, KEY_STATE state, U32 u32Count, CURSOR_POSITION cursor) {
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (hKey == HKEY_GOTO) vTrackPress(s_gotoPress, state, u32Now);
    if (hKey == HKEY_VIEW) vTrackPress(s_viewPress, state, u32Now);
    if (hKey == HKEY_POWER) {
        vTrackPress(s_powerPress, state, u32Now);
        if (state != KEY_DOWN) T_KEYBOARD_vPowerCountDownCancel();
    }

    const KEY_CROSS_REFERENCE *pRow = pRowOfKey(hKey);
    const KEY_USER *pHead = pRow != nullptr ? *pRow->pListHead : nullptr;
    if (pHead == nullptr) {
        // Nobody owns the key: the error click on press.
        if (state == KEY_DOWN) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }

    if (hKey == HKEY_VIEW) {
        // A press is reported when it ends, so that a long press can open the view selection.
        if (state == KEY_DOWN) {
            s_eViewLastState = KEY_DOWN;  // repeats are not delivered
            return;
        }
        if (s_eViewLastState == KEY_DOWN && bWants(pHead->state, KEY_DOWN)) vMailKey(*pHead, KEY_DOWN, u32Count, cursor);
        if (bWants(pHead->state, KEY_UP)) vMailKey(*pHead, KEY_UP, u32Count, cursor);
        s_eViewLastState = KEY_UP;
        return;
    }

    if (bWants(pHead->state, state)) vMailKey(*pHead, state, u32Count, cursor);
}

// Long presses, examined on every poll after the events.
void T_KEYBOARD_vCheckHeldKeys(void) {
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_gotoPress.bDown) {
        if (!s_gotoPress.bDone && H_TICK_u32ElapsedTime(s_gotoPress.u32Pressed, u32Now) > T_KEYBOARD_LONG_GOTO_MS) {
            s_gotoPress.bDone = TRUE;
            L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
        }
    } else if (s_powerPress.bDown) {
        // GOTO and POWER are not both timed in one poll.
        T_KEYBOARD_vPowerCountDown(H_TICK_u32ElapsedTime(s_powerPress.u32Pressed, u32Now));
    }

    if (s_viewPress.bDown) {
        if (H_TICK_u32ElapsedTime(s_viewPress.u32Pressed, u32Now) > T_KEYBOARD_LONG_VIEW_MS) {
            if (!s_viewPress.bDone) {
                s_viewPress.bDone = TRUE;
                GUI_vUnRegisterSelectViewMenu();
                GUI_vRegisterSelectViewMenu();
                T_MENU_vActivateSpecifiedHotMenu(static_cast<U32>(VIRTUAL_DISPLAY_VIEW_LAYER));
            }
        } else {
            s_viewPress.bDone = FALSE;
        }
    }
}

void T_KEYBOARD_vPoll(void) {
    if (H_KEYBOARD_bProcessKeys()) {
        HKEY_ID hKey = HKEY_POWER;
        KEY_STATE state = KEY_UP;
        U32 u32Count = 0;
        CURSOR_POSITION cursor = CURSOR_UP;
        while (H_KEYBOARD_bFetchKeyEvent(&hKey, &state, &u32Count, &cursor))
            T_KEYBOARD_vHandleKeyEvent(hKey, state, u32Count, cursor);
    }
    T_KEYBOARD_vCheckHeldKeys();
}

// ---- Mailbox.

void T_KEYBOARD_vHandleMessage(RTXCMSG *pMsg) {
    auto *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
    switch (pGeneric->Cmd) {
    case CMD_ID_REGISTER_FOR_KEYS:
        T_KEYBOARD_vRegister(*reinterpret_cast<MSG_REGISTER_FOR_KEYS *>(pMsg));
        break;
    case CMD_ID_UNREGISTER_FOR_KEYS:
        T_KEYBOARD_vUnregister(*reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS *>(pMsg));
        break;
    case CMD_ID_SHUTDOWN:
        // From the supply-voltage monitor: power down. The message is finished first, since the
        // stop does not return.
        H_MEMORY_vDumpMail(pMsg);
        T_KEYBOARD_vShutdown(POWER_DOWN);
        return;
    case CMD_ID_INITIATE_SHUTDOWN: {
        const auto *pInitiate = reinterpret_cast<const MSG_INITIATE_SHUTDOWN *>(pMsg);
        const BOOLEAN bReset = pInitiate->bReset ? TRUE : FALSE;
        const BOOLEAN bPowerOff = pInitiate->bPowerOff ? TRUE : FALSE;
        H_MEMORY_vDumpMail(pMsg);
        if (bReset != bPowerOff) T_KEYBOARD_vShutdown(bReset ? RESET : POWER_DOWN);
        return;
    }
    default:
        // Model changes, the store demonstration's keys and the system start are handled by the
        // parts of this task that come with them; everything else is released unread.
        break;
    }
    H_MEMORY_vDumpMail(pMsg);
}

void T_KEYBOARD_vDrainMailbox(void) {
    while (RTXCMSG *pMsg = L_MBOX_Receive(M_KEYB)) T_KEYBOARD_vHandleMessage(pMsg);
}

}  // namespace

void T_KEYBOARD_vReConfigure(void) {
    for (const KEY_CROSS_REFERENCE &row : s_crossKey) {
        if (row.hKey == HKEY_POWER) continue;  // never configured: it never repeats
        const KEY_USER *pHead = *row.pListHead;
        const KEY_USER *&pOld = s_apOldHead[static_cast<size_t>(row.hKey)];
        if (pHead == pOld) continue;
        pOld = pHead;
        if (pHead != nullptr)
            H_KEYBOARD_vSetupKey(row.hKey, pHead->repeat, pHead->accelerate, pHead->cursor_mode);
        else
            H_KEYBOARD_vSetupKey(row.hKey, FALSE, FALSE, CURSOR_4);
    }
}

void T_KEYBOARD_vMain(void) {
    if (H_DATABASE_bUpdateEverythingU32(FCID("TKBD"), static_cast<U32>(M_KEYB), KEYBOARD_PRIORITY, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT))
        vFatal(__FILE__, __LINE__, "Somebody else registered the Keyboard Task Maibox");
    // A change of model resets every task (handled with the shutdown and factory reset).
    H_DATABASE_bRegisterForDataWithConditions(FCID("SMDL"), M_KEYB, TRUE, FALSE, FALSE);

    H_KEYBOARD_vInit();
    H_DATABASE_bUpdateEverythingBoolean(FCID("CKCK"), TRUE, KEYBOARD_PRIORITY, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);

    s_pPollTimer = L_TIMER_Start(L_TIMER_Allocate(), T_KEYBOARD_POLL_FIRST, T_KEYBOARD_POLL_PERIOD, SEMA_TIMER_KEYB);
    if (s_pPollTimer == nullptr) vFatal(__FILE__, __LINE__, "No keyboard poll timer");

    H_DATABASE_bUpdateEverythingBoolean(FCID("CDSM"), FALSE, KEYBOARD_PRIORITY, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);

    static constexpr SEMA s_asWait[] = {SEMA_MBOX_KEYB, SEMA_TIMER_KEYB, SEMA_TIMER_POS, SEMA_SERIAL_KEYBOARD_DISABLE,
                                        0};
    for (;;) {
        const S32 s32Fired = L_SEMA_WaitMultiple(s_asWait);
        switch (s32Fired) {
        case SEMA_MBOX_KEYB: T_KEYBOARD_vDrainMailbox(); break;
        case SEMA_TIMER_KEYB: T_KEYBOARD_vPoll(); break;
        case SEMA_TIMER_POS: break;                // the store demonstration's step comes with it
        case SEMA_SERIAL_KEYBOARD_DISABLE: break;  // only wakes the task
        default:
            if (s32Fired < 0) vFatal(__FILE__, __LINE__, "Keyboard task semaphore wait failed");
            break;
        }
    }
}
