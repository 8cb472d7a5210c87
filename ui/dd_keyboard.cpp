// Keypad device layer.
#include "ui/dd_keyboard.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "LSVC/l_log.h"
#include "LSVC/l_task.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "core/h_main.h"
#include "core/h_tick.h"

namespace {

// Input-event key code of each device key.
constexpr std::array<U16, DKEY_NUM_KEYS> s_au16KeyCodes = {
    HOST_KEYPAD_CODE_POWER,       HOST_KEYPAD_CODE_MENU,        HOST_KEYPAD_CODE_EXIT,
    HOST_KEYPAD_CODE_VIEW,        HOST_KEYPAD_CODE_ZOOM_IN,     HOST_KEYPAD_CODE_ZOOM_OUT,
    HOST_KEYPAD_CODE_MARK,        HOST_KEYPAD_CODE_GOTO,        HOST_KEYPAD_CODE_INFO,
    HOST_KEYPAD_CODE_CURSOR_UP,   HOST_KEYPAD_CODE_CURSOR_DOWN, HOST_KEYPAD_CODE_CURSOR_LEFT,
    HOST_KEYPAD_CODE_CURSOR_RIGHT, HOST_KEYPAD_CODE_SOFT_KEY_1, HOST_KEYPAD_CODE_SOFT_KEY_2,
    HOST_KEYPAD_CODE_SOFT_KEY_3,
};

// Raw key states, TRUE while held. Written by the device thread and the host window, copied by
// the keyboard task; every entry is a byte of its own, so a change shows on the next poll.
std::array<std::atomic<BOOLEAN>, DKEY_NUM_KEYS> s_state{};

// The fake key: the next toggle time on the millisecond clock. Touched only by the keyboard task.
constexpr U32 DD_KEYBOARD_FAKE_FIRST = 200;
constexpr U32 DD_KEYBOARD_FAKE_PRESS_MS = 100;
constexpr U32 DD_KEYBOARD_FAKE_RELEASE_MS = 250;
U32 s_u32FakeNextToggle = DD_KEYBOARD_FAKE_FIRST;

std::once_flag s_initOnce;

// Priority the key thread has in the board's real-time class; on the host it stays in the normal
// class and the value is only reported.
constexpr int DD_KEYBOARD_THREAD_PRIORITY = 98;

// One input event: a key press or release of a mapped code sets its raw state. The driver's
// auto-repeat (value 2), other event types and other codes are ignored.
void DD_KEYBOARD_vHandleEvent(const HOST_KEYPAD_EVENT *pEvent) {
    if (pEvent == nullptr || pEvent->u16Type != HOST_KEYPAD_EV_KEY) return;
    if (pEvent->s32Value != HOST_KEYPAD_PRESS && pEvent->s32Value != HOST_KEYPAD_RELEASE) return;
    const S32 s32Key = DD_KEYBOARD_s32KeyFromCode(pEvent->u16Code);
    if (s32Key < 0) return;
    s_state[static_cast<size_t>(s32Key)].store(pEvent->s32Value == HOST_KEYPAD_PRESS ? TRUE : FALSE,
                                               std::memory_order_relaxed);
}

}  // namespace

S32 DD_KEYBOARD_s32KeyFromCode(U32 u32Code) {
    for (size_t i = 0; i < s_au16KeyCodes.size(); ++i) {
        if (s_au16KeyCodes[i] == u32Code) return static_cast<S32>(i);
    }
    return -1;
}

void DD_KEYBOARD_vInit(void) {
    std::call_once(s_initOnce, [] {
        for (auto &b : s_state) b.store(FALSE, std::memory_order_relaxed);
        // Keys of the host window go straight into the table, device or no device.
        HOST_KEYPAD_vSetHandler(DD_KEYBOARD_vHandleEvent);
        L_UTILS_threadCreateSimpleThread("keyboard", DD_KEYBOARD_vThread, nullptr);
    });
}

void *DD_KEYBOARD_vThread(void *pvArg) {
    (void)pvArg;
    pthread_detach(pthread_self());
    log_me("key thread: priority %d on the board, normal class here", DD_KEYBOARD_THREAD_PRIORITY);
    show_linux_priority("key thread");

    const int iFd = HOST_KEYPAD_iOpen();
    if (iFd < 0) return nullptr;  // no keypad: no keys from the device for the rest of the run
    for (;;) {
        HOST_KEYPAD_EVENT event{};
        const int iResult = HOST_KEYPAD_iReadEvent(iFd, &event);
        if (iResult > 0) {
            DD_KEYBOARD_vHandleEvent(&event);
            continue;
        }
        if (iResult < 0 && errno == EINTR) continue;
        break;
    }
    HOST_KEYPAD_vClose(iFd);
    return nullptr;
}

void DD_KEYBOARD_vGetState(BOOLEAN *pbList) {
    if (opt_fakekey < DKEY_NUM_KEYS) {
        const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        // Wrap-safe "now has passed the toggle time".
        if (static_cast<S32>(u32Now - s_u32FakeNextToggle) > 0) {
            std::atomic<BOOLEAN> &key = s_state[opt_fakekey];
            const BOOLEAN bPressed = key.load(std::memory_order_relaxed) ? FALSE : TRUE;
            key.store(bPressed, std::memory_order_relaxed);
            s_u32FakeNextToggle = u32Now + (bPressed ? DD_KEYBOARD_FAKE_PRESS_MS : DD_KEYBOARD_FAKE_RELEASE_MS);
        }
    }
    if (pbList == nullptr) return;
    for (size_t i = 0; i < s_state.size(); ++i) pbList[i] = s_state[i].load(std::memory_order_relaxed);
}

BOOLEAN DD_KEYBOARD_bRawState(DKEY key) {
    if (key < 0 || key >= DKEY_NUM_KEYS) return FALSE;
    return s_state[static_cast<size_t>(key)].load(std::memory_order_relaxed);
}

void DD_KEYBOARD_vPhasedScan(void) {}
