// Serial ports on the PC: pseudo-terminals at the mapped device paths.
#include "Platform/host/host_serial.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "LSVC/l_log.h"
#include "Platform/host/host_path.h"

namespace {

// Linux numbers the slaves of the Unix 98 pseudo-terminals with majors 136 to 143.
constexpr unsigned PTY_SLAVE_MAJOR_FIRST = 136;
constexpr unsigned PTY_SLAVE_MAJOR_LAST = 143;

BOOLEAN bIsPtySlave(const struct stat &st) {
    if (!S_ISCHR(st.st_mode)) return FALSE;
    const unsigned uMajor = major(st.st_rdev);
    return (uMajor >= PTY_SLAVE_MAJOR_FIRST && uMajor <= PTY_SLAVE_MAJOR_LAST) ? TRUE : FALSE;
}

// Moves a descriptor above the standard streams (a closed stdin must not make the port fd 0,
// which the driver reads as "closed").
int iAboveStdStreams(int iFd) {
    if (iFd < 0 || iFd > 2) return iFd;
    const int iNew = ::fcntl(iFd, F_DUPFD_CLOEXEC, 3);
    ::close(iFd);
    return iNew;
}

std::string sParentOf(const std::string &sPath) {
    const std::string::size_type pos = sPath.rfind('/');
    if (pos == std::string::npos || pos == 0) return std::string();
    return sPath.substr(0, pos);
}

}  // namespace

BOOLEAN HOST_SERIAL_bIsPseudoTerminal(int iFd) {
    struct stat st {};
    if (iFd < 0 || ::fstat(iFd, &st) != 0) return FALSE;
    return bIsPtySlave(st);
}

int HOST_SERIAL_iOpen(const char *pcDevice, int iFlags) {
    const std::string sPath = HOST_PATH_sMap(pcDevice);
    if (sPath.empty()) return -1;
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0) {
        log_me("serial port %s: %s", sPath.c_str(), std::strerror(errno));
        return -1;
    }
    // Checked before the open: opening a real serial port already changes its modem lines.
    if (!bIsPtySlave(st)) {
        log_me("serial port %s: not a pseudo-terminal, left closed", sPath.c_str());
        return -1;
    }
    int iFd = ::open(sPath.c_str(), (iFlags & O_ACCMODE) | O_NOCTTY | O_CLOEXEC);
    if (iFd < 0) {
        log_me("serial port %s: %s", sPath.c_str(), std::strerror(errno));
        return -1;
    }
    if (!HOST_SERIAL_bIsPseudoTerminal(iFd)) {  // the link changed between the checks
        ::close(iFd);
        log_me("serial port %s: not a pseudo-terminal, left closed", sPath.c_str());
        return -1;
    }
    iFd = iAboveStdStreams(iFd);
    if (iFd < 0) log_me("serial port %s: %s", sPath.c_str(), std::strerror(errno));
    return iFd;
}

BOOLEAN HOST_SERIAL_bCreatePty(const char *pcDevice, HOST_SERIAL_PTY *pPty) {
    if (pPty == nullptr) return FALSE;
    pPty->iMaster = pPty->iSlave = -1;
    const std::string sPath = HOST_PATH_sMap(pcDevice);
    if (sPath.empty()) return FALSE;

    int iMaster = -1;
    int iSlave = -1;
    char acName[128] = "";
    if (::openpty(&iMaster, &iSlave, acName, nullptr, nullptr) != 0) {
        log_me("pty for %s: %s", sPath.c_str(), std::strerror(errno));
        return FALSE;
    }
    ::fcntl(iMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(iSlave, F_SETFD, FD_CLOEXEC);
    // Raw from the start: no echo or line editing before the unit sets the line up itself.
    struct termios tio {};
    if (::tcgetattr(iSlave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(iSlave, TCSANOW, &tio);
    }

    const std::string sParent = sParentOf(sPath);
    BOOLEAN bOk = sParent.empty() || HOST_PATH_bMakeDirs(sParent);
    if (bOk) {
        ::unlink(sPath.c_str());
        bOk = ::symlink(acName, sPath.c_str()) == 0 ? TRUE : FALSE;
    }
    if (!bOk) {
        log_me("pty link %s -> %s: %s", sPath.c_str(), acName, std::strerror(errno));
        ::close(iMaster);
        ::close(iSlave);
        return FALSE;
    }
    pPty->iMaster = iMaster;
    pPty->iSlave = iSlave;
    return TRUE;
}

void HOST_SERIAL_vClosePty(const char *pcDevice, HOST_SERIAL_PTY *pPty) {
    if (pPty == nullptr) return;
    if (pPty->iSlave >= 0) {
        // Only our own link goes: another pair may have taken the path meanwhile.
        const std::string sPath = HOST_PATH_sMap(pcDevice);
        struct stat stLink {};
        struct stat stOurs {};
        if (!sPath.empty() && ::stat(sPath.c_str(), &stLink) == 0 && ::fstat(pPty->iSlave, &stOurs) == 0 &&
            stLink.st_rdev == stOurs.st_rdev) {
            ::unlink(sPath.c_str());
        }
        ::close(pPty->iSlave);
    }
    if (pPty->iMaster >= 0) ::close(pPty->iMaster);
    pPty->iMaster = pPty->iSlave = -1;
}
