// Host path mapping and the data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "LSVC/l_utils.h"
#include "Platform/host/host_path.h"

namespace {

bool IsDirectory(const std::string &sPath)
{
    struct stat st {};
    return ::stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class HostPath : public testing::Test {
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/pelmor_path_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sDir = acTemplate;
        ::unsetenv("PELMOR_ROOT");
        ::unsetenv("PELMOR_CWD");
    }
    void TearDown() override { std::system(("rm -rf '" + m_sDir + "'").c_str()); }

    std::string m_sDir;
};

}  // namespace

TEST_F(HostPath, MappingTable)
{
    struct Case {
        const char *root;  // nullptr: PELMOR_ROOT unset
        const char *path;
        const char *expected;
    };
    const Case cases[] = {
        {nullptr, "/usr/pelmor", "/usr/pelmor"},
        {"/tmp/r", "/usr/pelmor", "/tmp/r/usr/pelmor"},
        {"/tmp/r/", "/dev/input/event0", "/tmp/r/dev/input/event0"},
        {"/tmp/r//", "/etc/network/interfaces", "/tmp/r/etc/network/interfaces"},
        {"/tmp/r", "relative/file", "relative/file"},
        {"/tmp/r", "", ""},
        {"/tmp/r", nullptr, ""},
        {"", "/mnt/mmc0", "/mnt/mmc0"},
        {"/", "/sys/class/mmc_host", "/sys/class/mmc_host"},
    };
    for (const Case &c : cases) {
        if (c.root != nullptr) {
            ::setenv("PELMOR_ROOT", c.root, 1);
        } else {
            ::unsetenv("PELMOR_ROOT");
        }
        EXPECT_EQ(HOST_PATH_sMap(c.path), c.expected)
            << "root " << (c.root ? c.root : "(unset)") << " path " << (c.path ? c.path : "(null)");
    }
}

TEST_F(HostPath, MakeDirsCreatesParents)
{
    const std::string sDeep = m_sDir + "/a/b/c";
    EXPECT_TRUE(HOST_PATH_bMakeDirs(sDeep));
    EXPECT_TRUE(IsDirectory(sDeep));
    EXPECT_TRUE(HOST_PATH_bMakeDirs(sDeep));  // already there
    EXPECT_TRUE(HOST_PATH_bMakeDirs(sDeep + "/"));

    std::ofstream(m_sDir + "/plain") << "x";
    EXPECT_FALSE(HOST_PATH_bMakeDirs(m_sDir + "/plain"));
    EXPECT_FALSE(HOST_PATH_bMakeDirs(m_sDir + "/plain/sub"));
    EXPECT_FALSE(HOST_PATH_bMakeDirs(""));
}

TEST_F(HostPath, DataDirectoryDefaultsToMappedUsrPelmor)
{
    ::setenv("PELMOR_ROOT", m_sDir.c_str(), 1);
    const char *pcFirst = L_UTILS_cpGetPathnamePtr();
    EXPECT_EQ(std::string(pcFirst), m_sDir + "/usr/pelmor");
    EXPECT_TRUE(IsDirectory(m_sDir + "/usr/pelmor"));
    // Looked up once: a later change of the environment changes nothing.
    ::setenv("PELMOR_CWD", "/elsewhere", 1);
    EXPECT_EQ(L_UTILS_cpGetPathnamePtr(), pcFirst);
    EXPECT_EQ(std::string(L_UTILS_cpGetPathnamePtr()), m_sDir + "/usr/pelmor");
}

TEST_F(HostPath, DataDirectoryFromPelmorCwdAsGiven)
{
    ::setenv("PELMOR_ROOT", "/not/used", 1);
    const std::string sData = m_sDir + "/data/dir";
    ::setenv("PELMOR_CWD", sData.c_str(), 1);
    EXPECT_EQ(std::string(L_UTILS_cpGetPathnamePtr()), sData);
    EXPECT_TRUE(IsDirectory(sData));
}
