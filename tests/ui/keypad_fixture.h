// Base of the test fixtures that drive the real keyboard task through the keypad FIFO: each case
// runs in a root of its own, with the FIFO made, the data store empty and the keyboard mailbox
// bound. Cases start tasks that never end, so the case leaves its process with _exit.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_keypad.h"
#include "core/h_database.h"
#include "keypad_writer.h"

class KeypadRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-keys-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sRoot = sTemplate;
        setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        ASSERT_TRUE(keypad_writer::bMakeFifo(HOST_KEYPAD_pcDevicePath()));
        H_DATABASE_vInit();
        ASSERT_EQ(L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB), 0);
    }

    void TearDown() override {
        if (m_iFifo >= 0) close(m_iFifo);
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

    // Opens the FIFO for writing once the key device thread reads it.
    void vOpenKeypad() {
        m_iFifo = keypad_writer::iOpenWriter(HOST_KEYPAD_pcDevicePath());
        ASSERT_GE(m_iFifo, 0);
    }

    int m_iFifo = -1;

private:
    std::string m_sRoot;
};
