// Helpers of the view tests: a run root of each case's own, waiting on conditions, the messages
// the view task sends to the menu task, and the screen as the user sees it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_utils.h"
#include "Platform/host/host_display.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "graphics/u_view.h"
#include "ui/u_menu.h"

template <typename PREDICATE>
bool bWaitFor(PREDICATE predicate, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Every case runs in a root of its own, headless, with a fresh data store. Cases that start tasks
// leave the process with _exit, so that no static destructor runs under them.
class ViewTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("PELMOR_VIEW_TEST_ROOT") == nullptr) {  // a death test's child keeps the root
            std::string sTemplate = (std::filesystem::temp_directory_path() / "pelmor-view-XXXXXX").string();
            ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
            setenv("PELMOR_VIEW_TEST_ROOT", sTemplate.c_str(), 1);
            m_sOwnRoot = sTemplate;
        }
        setenv("PELMOR_ROOT", std::getenv("PELMOR_VIEW_TEST_ROOT"), 1);
        setenv("PELMOR_HEADLESS", "1", 1);
        std::filesystem::create_directories(L_UTILS_cpGetPathnamePtr());
        H_DATABASE_vInit();
    }
    void TearDown() override {
        // The display may be writing its screen file into the root meanwhile: once the directory
        // itself is gone, nothing can be written into it any more.
        for (int i = 0; i < 50 && !m_sOwnRoot.empty() && std::filesystem::exists(m_sOwnRoot); ++i) {
            std::error_code ec;
            std::filesystem::remove_all(m_sOwnRoot, ec);
            if (ec) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(HasFailure() ? 1 : 0);
    }

private:
    std::string m_sOwnRoot;
};

// Publishes a mailbox under an id, as a task does.
inline void vPublish(const char (&id)[5], MBOX mailbox) {
    H_DATABASE_bUpdateEverythingU32(FCID(id), static_cast<U32>(mailbox), 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
}

// One message the menu task would have received, as far as the view tests look at it.
struct MenuMail {
    CMD_ID cmd;
    MENU_TEXT_TABLE name;   // item name (18, 30)
    MENU_TEXT_TABLE tab;    // tab (18, 30)
    LAYER_ID view;          // 18, 20, 30
    SPLIT_WINDOW_TYPE split;
    MENU_PRIORITY priority;  // 18
    FOURCHARID fcid;         // 18: the item edited
};

// Takes every message from the mailbox standing in for the menu task's.
inline std::vector<MenuMail> vMenuMail(MBOX mailbox = M_MENU) {
    std::vector<MenuMail> mail;
    for (RTXCMSG *p = L_MBOX_Receive(mailbox); p != nullptr; p = L_MBOX_Receive(mailbox)) {
        const auto *pGeneric = reinterpret_cast<const GENERIC_MESSAGE *>(p);
        MenuMail m{pGeneric->Cmd, nullptr, nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, NO_PRIORITY, 0};
        if (pGeneric->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
            const auto *pItem = reinterpret_cast<const MSG_ADD_MENU_ITEM *>(p);
            m.name = pItem->descriptor.pMenuName;
            m.tab = pItem->pTabName;
            m.view = pItem->view;
            m.split = pItem->splitType;
            m.priority = pItem->descriptor.menuPriority;
            m.fcid = pItem->descriptor.control == M_SLIDER ? pItem->descriptor.parameters.slider.FourCharId
                                                           : pItem->descriptor.parameters.selector.FourCharId;
        } else if (pGeneric->Cmd == CMD_ID_REGISTER_HOT_MENU) {
            const auto *pHot = reinterpret_cast<const MSG_ADD_HOT_MENU *>(p);
            m.view = pHot->view;
            m.split = pHot->type;
        } else if (pGeneric->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
            const auto *pRemove = reinterpret_cast<const MSG_REMOVE_MENU *>(p);
            m.name = pRemove->pMenuName;
            m.tab = pRemove->pTabName;
            m.view = pRemove->view;
            m.split = pRemove->splitType;
        }
        H_MEMORY_vDumpMail(p);
        mail.push_back(m);
    }
    return mail;
}

inline std::string sText(MENU_TEXT_TABLE table) { return table != nullptr && table[0] != nullptr ? table[0] : ""; }

// The screen as the user sees it, read at logical coordinates (y up from the bottom row).
struct Screen {
    std::vector<U16> pixels = std::vector<U16>(HOST_DISPLAY_PAGE_PIXELS);
    bool bRead() { return HOST_DISPLAY_bCopyScreen(pixels.data()); }
    U16 at(S32 x, S32 y) const { return pixels[static_cast<size_t>(G_SCREEN_HEIGHT - 1 - y) * G_SCREEN_WIDTH + x]; }
};
