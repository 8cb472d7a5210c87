// Name tables of the task layer's numbered objects.
#include <gtest/gtest.h>

#include <string>

#include "LSVC/l_names.h"

TEST(Names, LookupsAndTheirLimits) {
    struct {
        const char *(*pfLookup)(S32);
        S32 sNumber;
        const char *pcExpected;
    } const cases[] = {
        {get_task_name, 0, ""},
        {get_task_name, 1, "RTXCBUG"},
        {get_task_name, 15, "MENUTASK"},
        {get_task_name, 69, "BTREMOTETASK"},
        {get_task_name, 70, "MAINTHREAD"},
        {get_task_name, 71, "INVALID"},
        {get_task_name, -1, "INVALID"},
        {get_mailbox_name, 1, "M_CBUG"},
        {get_mailbox_name, 71, "M_BT_REMOTE"},
        {get_mailbox_name, 72, "INVALID"},
        {get_semaphore_name, -1, "RC_TIMEOUT"},
        {get_semaphore_name, -2, "INVALID"},
        {get_semaphore_name, 106, "SEMA_VIEW_UPDATE"},
        {get_semaphore_name, 280, "SEMA_TIMER_BT_BUTTON"},
        {get_semaphore_name, 281, "INVALID"},
        {get_mutex_name, 1, "RES_DATABASE"},
        {get_mutex_name, 105, "INVALID"},
        {get_queue_name, 1, "Q_TRANSMIT_UART0"},
        {get_queue_name, 13, "INVALID"},
        {get_memory_name, 0, ""},
        {get_memory_name, 1, "INVALID"},
    };
    for (const auto &c : cases) EXPECT_EQ(std::string(c.pfLookup(c.sNumber)), c.pcExpected) << c.sNumber;
}
