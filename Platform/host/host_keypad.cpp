// Host keypad: Linux input-event records from the mapped keypad device, and keys of the host
// window.
#include "Platform/host/host_keypad.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "Platform/host/host_display.h"
#include "Platform/host/host_path.h"

namespace {

// The record as the host's kernel lays it out (16-byte time stamp on a 64-bit host).
static_assert(sizeof(struct input_event) == sizeof(struct timeval) + 8, "input_event layout");

std::atomic<HOST_KEYPAD_HANDLER> s_pfHandler{nullptr};

// PC keys of the host window and the unit's keys they stand for.
struct WINDOW_KEY {
    U16 u16PcKey;
    U16 u16UnitKey;
};
constexpr WINDOW_KEY s_aWindowKeys[] = {
    {KEY_UP, HOST_KEYPAD_CODE_CURSOR_UP},      {KEY_DOWN, HOST_KEYPAD_CODE_CURSOR_DOWN},
    {KEY_LEFT, HOST_KEYPAD_CODE_CURSOR_LEFT},  {KEY_RIGHT, HOST_KEYPAD_CODE_CURSOR_RIGHT},
    {KEY_ESC, HOST_KEYPAD_CODE_EXIT},          {KEY_BACKSPACE, HOST_KEYPAD_CODE_EXIT},
    {KEY_ENTER, HOST_KEYPAD_CODE_VIEW},        {KEY_KPENTER, HOST_KEYPAD_CODE_VIEW},
    {KEY_V, HOST_KEYPAD_CODE_VIEW},            {KEY_M, HOST_KEYPAD_CODE_MENU},
    {KEY_EQUAL, HOST_KEYPAD_CODE_ZOOM_IN},     {KEY_KPPLUS, HOST_KEYPAD_CODE_ZOOM_IN},
    {KEY_PAGEUP, HOST_KEYPAD_CODE_ZOOM_IN},    {KEY_MINUS, HOST_KEYPAD_CODE_ZOOM_OUT},
    {KEY_KPMINUS, HOST_KEYPAD_CODE_ZOOM_OUT},  {KEY_PAGEDOWN, HOST_KEYPAD_CODE_ZOOM_OUT},
    {KEY_SPACE, HOST_KEYPAD_CODE_MARK},        {KEY_G, HOST_KEYPAD_CODE_GOTO},
    {KEY_I, HOST_KEYPAD_CODE_INFO},            {KEY_P, HOST_KEYPAD_CODE_POWER},
    {KEY_F12, HOST_KEYPAD_CODE_POWER},         {KEY_F1, HOST_KEYPAD_CODE_SOFT_KEY_1},
    {KEY_F2, HOST_KEYPAD_CODE_SOFT_KEY_2},     {KEY_F3, HOST_KEYPAD_CODE_SOFT_KEY_3},
};

// Write ends this layer holds open on FIFOs it opened, by read descriptor (a FIFO whose last
// writer closes reads as ended; holding a write end of our own keeps it open for the next one).
struct FIFO_HOLD {
    int iReadFd;
    int iWriteFd;
};
constexpr size_t HOST_KEYPAD_MAX_HOLDS = 4;
FIFO_HOLD s_aHolds[HOST_KEYPAD_MAX_HOLDS] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
std::mutex s_holdsMutex;

void vHoldFifo(int iReadFd, const std::string &sPath) {
    const int iWriteFd = open(sPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (iWriteFd < 0) return;
    std::lock_guard<std::mutex> lock(s_holdsMutex);
    for (FIFO_HOLD &hold : s_aHolds) {
        if (hold.iReadFd < 0) {
            hold = {iReadFd, iWriteFd};
            return;
        }
    }
    close(iWriteFd);  // no place: the FIFO then ends with its last writer
}

}  // namespace

U32 HOST_KEYPAD_u32RecordSize(void) { return static_cast<U32>(sizeof(struct input_event)); }

const char *HOST_KEYPAD_pcDevicePath(void) {
    static const std::string s_sPath = HOST_PATH_sMap("/dev/input/event0");
    return s_sPath.c_str();
}

int HOST_KEYPAD_iOpen(void) {
    const std::string sPath = HOST_KEYPAD_pcDevicePath();
    // Non-blocking for the open only: opening a FIFO read-only would otherwise wait for a writer.
    const int iFd = open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0) return -1;
    const int iFlags = fcntl(iFd, F_GETFL);
    if (iFlags < 0 || fcntl(iFd, F_SETFL, iFlags & ~O_NONBLOCK) < 0) {
        const int iErr = errno;
        close(iFd);
        errno = iErr;
        return -1;
    }
    struct stat st {};
    if (fstat(iFd, &st) == 0 && S_ISFIFO(st.st_mode)) vHoldFifo(iFd, sPath);
    return iFd;
}

int HOST_KEYPAD_iReadEvent(int iFd, HOST_KEYPAD_EVENT *pEvent) {
    struct input_event ev {};
    auto *pbRecord = reinterpret_cast<unsigned char *>(&ev);
    size_t sizHave = 0;
    while (sizHave < sizeof(ev)) {
        const ssize_t n = read(iFd, pbRecord + sizHave, sizeof(ev) - sizHave);
        if (n > 0) {
            sizHave += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return 0;  // the end of the device; a partial record is dropped
        if (errno == EINTR && sizHave > 0) continue;  // finish the record already begun
        return -1;
    }
    if (pEvent != nullptr) {
        pEvent->u16Type = ev.type;
        pEvent->u16Code = ev.code;
        pEvent->s32Value = ev.value;
    }
    return 1;
}

void HOST_KEYPAD_vClose(int iFd) {
    if (iFd < 0) return;
    {
        std::lock_guard<std::mutex> lock(s_holdsMutex);
        for (FIFO_HOLD &hold : s_aHolds) {
            if (hold.iReadFd == iFd) {
                close(hold.iWriteFd);
                hold = {-1, -1};
            }
        }
    }
    close(iFd);
}

BOOLEAN HOST_KEYPAD_bWriteEvent(int iFd, U16 u16Type, U16 u16Code, S32 s32Value) {
    struct input_event ev {};
    gettimeofday(&ev.time, nullptr);
    ev.type = u16Type;
    ev.code = u16Code;
    ev.value = s32Value;
    // One write of the whole record: a FIFO takes records up to PIPE_BUF whole.
    const auto *pbRecord = reinterpret_cast<const unsigned char *>(&ev);
    size_t sizDone = 0;
    while (sizDone < sizeof(ev)) {
        const ssize_t n = write(iFd, pbRecord + sizDone, sizeof(ev) - sizDone);
        if (n > 0) {
            sizDone += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

void HOST_KEYPAD_vSetHandler(HOST_KEYPAD_HANDLER pfHandler) {
    s_pfHandler.store(pfHandler);
    HOST_DISPLAY_vSetKeyCallback(pfHandler != nullptr ? HOST_KEYPAD_vWindowKey : nullptr);
}

void HOST_KEYPAD_vWindowKey(U32 u32Key, BOOLEAN bDown) {
    for (const WINDOW_KEY &key : s_aWindowKeys) {
        if (key.u16PcKey == u32Key) {
            HOST_KEYPAD_vInjectKey(key.u16UnitKey, bDown);
            return;
        }
    }
}

void HOST_KEYPAD_vInjectKey(U32 u32Code, BOOLEAN bDown) {
    const HOST_KEYPAD_HANDLER pfHandler = s_pfHandler.load();
    if (pfHandler == nullptr || u32Code > 0xFFFFu) return;
    const HOST_KEYPAD_EVENT event{HOST_KEYPAD_EV_KEY, static_cast<U16>(u32Code),
                                  bDown ? HOST_KEYPAD_PRESS : HOST_KEYPAD_RELEASE};
    pfHandler(&event);
}
