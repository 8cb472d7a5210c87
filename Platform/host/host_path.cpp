// Host path mapping and directory creation.
#include "Platform/host/host_path.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

std::string HOST_PATH_sMap(const char *pcPath)
{
    if (pcPath == nullptr) return std::string();
    const char *pcRoot = std::getenv("PELMOR_ROOT");
    if (pcRoot == nullptr || pcPath[0] != '/') return std::string(pcPath);

    std::string sRoot(pcRoot);
    while (sRoot.size() > 1 && sRoot.back() == '/') sRoot.pop_back();
    if (sRoot == "/") sRoot.clear();
    return sRoot + pcPath;
}

BOOLEAN HOST_PATH_bMakeDirs(const std::string &sPath)
{
    if (sPath.empty()) return FALSE;
    // Create each parent in turn; a component that already exists is fine.
    for (std::string::size_type pos = 1; pos <= sPath.size(); ++pos) {
        if (pos != sPath.size() && sPath[pos] != '/') continue;
        const std::string sPart = sPath.substr(0, pos);
        if (::mkdir(sPart.c_str(), 0755) != 0 && errno != EEXIST) return FALSE;
    }
    struct stat st {};
    return (::stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? TRUE : FALSE;
}
