// Card and data-directory paths, and file-name helpers.
#include "core/u_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "LSVC/l_log.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_cards.h"
#include "Platform/host/host_path.h"
#include "core/h_memory.h"

namespace {

// A pool string holding sText: U_FILE_NAME_LENGTH bytes, or more when the text needs them.
char *psNewString(const std::string &sText)
{
    const size_t nSize = sText.size() + 1 > U_FILE_NAME_LENGTH ? sText.size() + 1 : U_FILE_NAME_LENGTH;
    auto *ps = static_cast<char *>(H_MEMORY_pvMalloc(static_cast<U32>(nSize)));
    std::memcpy(ps, sText.c_str(), sText.size() + 1);
    return ps;
}

}  // namespace

char *U_FILE_psCreateDeviceName(const char *psDevice, int numUnit)
{
    const std::string sDevice = psDevice != nullptr ? psDevice : "";
    const char cDigit = static_cast<char>('0' + numUnit);
    std::string sPath;
    if (sDevice == "mmc") {
        sPath = HOST_PATH_sMap("/mnt/mmc") + cDigit + "/";
    } else if (sDevice == "mvn") {
        sPath = std::string(L_UTILS_cpGetPathnamePtr()) + "/";
        if (numUnit != 0) sPath += std::string("data") + cDigit + "/";
    } else {
        sPath = std::string(L_UTILS_cpGetPathnamePtr()) + "/" + sDevice + cDigit + "/";
    }
    return psNewString(sPath);
}

char *U_FILE_psComposeFileName(const char *psDevice, const char *psFileName)
{
    std::string sPath = psDevice != nullptr ? psDevice : "";
    sPath += psFileName != nullptr ? psFileName : "";
    return psNewString(sPath);
}

void U_FILE_vAddExtension(char *pcFileName, const char *pcExtension, size_t nBufferSize)
{
    if (pcFileName == nullptr || pcExtension == nullptr) return;
    const size_t nName = ::strnlen(pcFileName, nBufferSize);
    if (nName + 1 + std::strlen(pcExtension) + 1 > nBufferSize) {
        log_me("U_FILE_vAddExtension: no room for .%.8s after %.*s", pcExtension, static_cast<int>(nName < 60 ? nName : 60),
               pcFileName);
        return;
    }
    pcFileName[nName] = '.';
    std::strcpy(pcFileName + nName + 1, pcExtension);
}

BOOLEAN U_FILE_bCheckExtension(const char *pcFileName, const char *pcExtension)
{
    if (pcFileName == nullptr || pcExtension == nullptr) return FALSE;
    const size_t nName = std::strlen(pcFileName);
    const size_t nExtension = std::strlen(pcExtension);
    if (nExtension == 0 || nName <= nExtension) return FALSE;
    if (::strcasecmp(pcFileName + nName - nExtension, pcExtension) != 0) return FALSE;
    return pcFileName[nName - nExtension - 1] == '.' ? TRUE : FALSE;
}

void U_FILE_vIsolateFileName(const char *pcFullName, char *pShortName, size_t nBufferSize)
{
    if (pShortName == nullptr || nBufferSize == 0) return;
    if (pcFullName == nullptr) {
        pShortName[0] = '\0';
        return;
    }
    const char *pcSlash = std::strrchr(pcFullName, '/');
    std::snprintf(pShortName, nBufferSize, "%s", pcSlash != nullptr ? pcSlash + 1 : pcFullName);
}

void U_FILE_vMarkDeviceName(char *pFileName)
{
    if (pFileName == nullptr) return;
    // Under the run root the unit's own path starts after the root's prefix.
    const std::string sRoot = HOST_CARDS_sRootPrefix();
    char *pcPath = pFileName;
    if (!sRoot.empty() && std::strncmp(pFileName, sRoot.c_str(), sRoot.size()) == 0 && pFileName[sRoot.size()] == '/') {
        pcPath = pFileName + sRoot.size();
    }
    if (pcPath[0] != '/') return;
    if (std::strncmp(pcPath + 1, "mnt", 3) == 0) {
        for (char *pc = pcPath + 1; *pc != '\0'; ++pc) {
            if (*pc >= '0' && *pc <= '9') {
                pc[1] = '\0';
                return;
            }
        }
        return;
    }
    pcPath[1] = '\0';
}
