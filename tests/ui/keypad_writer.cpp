// Keypad FIFO writer for the key-path tests (kept apart from the unit's key headers, whose
// KEY_UP and KEY_DOWN collide with the Linux input header's).
#include "keypad_writer.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace keypad_writer {

size_t sizRecord(void) { return sizeof(struct input_event); }

std::vector<unsigned char> vecRecords(const std::vector<Event> &events) {
    std::vector<unsigned char> bytes;
    for (const Event &e : events) {
        struct input_event ev;
        std::memset(&ev, 0, sizeof(ev));
        gettimeofday(&ev.time, nullptr);
        ev.type = e.u16Type;
        ev.code = e.u16Code;
        ev.value = e.s32Value;
        const auto *p = reinterpret_cast<const unsigned char *>(&ev);
        bytes.insert(bytes.end(), p, p + sizeof(ev));
    }
    return bytes;
}

bool bMakeFifo(const std::string &sPath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path(), ec);
    return mkfifo(sPath.c_str(), 0600) == 0;
}

int iOpenWriter(const std::string &sPath) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // Without a reader a non-blocking open for writing fails with ENXIO.
        const int iFd = open(sPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (iFd >= 0) {
            fcntl(iFd, F_SETFL, fcntl(iFd, F_GETFL) & ~O_NONBLOCK);
            return iFd;
        }
        if (errno != ENXIO || std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool bWriteAll(int iFd, const std::vector<unsigned char> &bytes) {
    return write(iFd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool bKey(int iFd, U16 u16Code, bool bDown) {
    return bWriteAll(iFd, vecRecords({{EV_TYPE_KEY, u16Code, bDown ? 1 : 0}, {EV_TYPE_SYN, 0, 0}}));
}

}  // namespace keypad_writer
