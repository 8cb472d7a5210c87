// Process start-up: the option globals and the start of the unit's tasks.
#include "core/h_main.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "LSVC/l_clock.h"
#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "Platform/host/host_clock.h"
#include "core/h_database.h"
#include "core/h_tick.h"
#include "core/fs.h"
#include "core/u_convert.h"
#include "stubs/stub_01_services.h"

U64 quit_seconds = 0;
U32 debug_seconds = 0;
U32 opt_fakekey = 0xFFFFFFFFu;
U64 opt_sleeper = 1000;
BOOLEAN opt_nolog = FALSE;
BOOLEAN opt_noadc = FALSE;
BOOLEAN opt_fake_transducer = FALSE;
BOOLEAN opt_fsync = FALSE;
BOOLEAN opt_nodisclaimer = FALSE;
BOOLEAN opt_notone = FALSE;
const char model_string[] = "M613vQX";

std::atomic<BOOLEAN> bStartupTaskInitialized{FALSE};

namespace {

struct MBOX_SEMA_BINDING {
    MBOX Mailbox;
    SEMA Semaphore;
};

// Mailboxes read through their semaphore, bound in this order. M_ACC_REPLY and M_HELMIX are bound
// by the tasks that use them; M_CBUG, M_GWNAVDATA, M_SLPTEST, M_SOCKET, M_XID, M_SLPCLIENT2,
// M_ETHBCAST, M_MSS_CONTROL and M_MSSUPDATER get no semaphore (polling or blocking receive).
constexpr MBOX_SEMA_BINDING s_aMailboxSemaphores[] = {
    {M_COM1A, SEMA_MBOX_COM1A},
    {M_DUMMY, SEMA_MBOX_DUMMY},
    {M_DISPLAY, SEMA_MBOX_DISPLAY},
    {M_VIEW, SEMA_MBOX_VIEW},
    {M_VIEWKEY, SEMA_MBOX_VIEWKEY},
    {M_KEYB, SEMA_MBOX_KEYB},
    {M_ADC, SEMA_MBOX_ADC},
    {M_SPEED, SEMA_MBOX_SPEED},
    {M_PROCESS, SEMA_MBOX_PROCESS},
    {M_HISTORY, SEMA_MBOX_HISTORY},
    {M_PING, SEMA_MBOX_PING},
    {M_MENU, SEMA_MBOX_MENU},
    {M_INFO, SEMA_MBOX_INFO},
    {M_CHART, SEMA_MBOX_CHART},
    {M_NAV, SEMA_MBOX_NAV},
    {M_NVRAM, SEMA_MBOX_NVRAM},
    {M_STARTUP, SEMA_MBOX_STARTUP},
    {M_TONE, SEMA_MBOX_TONE},
    {M_NMEA, SEMA_MBOX_NMEA},
    {M_ALARM, SEMA_MBOX_ALARM},
    {M_PCCOM, SEMA_MBOX_PCC},
    {M_BAROMETER, SEMA_MBOX_BAR},
    {M_WTEMP, SEMA_MBOX_WTEMP},
    {M_BATTERY, SEMA_MBOX_BATT},
    {M_INLINETEST, SEMA_MBOX_INLINETEST},
    {M_ACCESSORY, SEMA_MBOX_ACC},
    {M_ACC_COMM, SEMA_MBOX_ACC_COMM},
    {M_MMC, SEMA_MBOX_MMC},
    {M_BOBBERCOM, SEMA_MBOX_BBCOM},
    {M_BUTTON, SEMA_MBOX_BUTTON},
    {M_CHART_INFO, SEMA_MBOX_CHART_INFO},
    {M_3D_HISTORY, SEMA_MBOX_3D_HISTORY},
    {M_3D_PROCESS, SEMA_MBOX_3D_PROCESS},
    {M_3D_RENDER, SEMA_MBOX_3D_RENDER},
    {M_DEVELOPMENT, SEMA_MBOX_DEVELOPMENT},
    {M_DOWNRIGGER, SEMA_MBOX_DOWNRIGGER},
    {M_BATHYMETRY, SEMA_MBOX_BATHYMETRY},
    {M_CHART3D, SEMA_MBOX_CHART3D},
    {M_HTML, SEMA_MBOX_HTML},
    {M_GATEWAY, SEMA_MBOX_GATEWAY},
    {M_GATEWAY_NAV, SEMA_MBOX_GATEWAY_NAV},
    {M_ETHERNET, SEMA_MBOX_ETHERNET},
    {M_SOUND, SEMA_MBOX_SOUND},
    {M_GMSG, SEMA_MBOX_GMSG},
    {M_GMSG_TEST, SEMA_MBOX_GMSG_TEST},
    {M_SUDPIN, SEMA_MBOX_SUDPIN},
    {M_SUDPOUT, SEMA_MBOX_SUDPOUT},
    {M_ETHUPDATE, SEMA_MBOX_ETH_UPDATER},
    {M_XMWEATHER, SEMA_MBOX_XMWEATHER},
    {M_XMWEATHER_DATA, SEMA_MBOX_XMWEATHER_DATA},
    {M_SLPD, SEMA_MBOX_SLPD},
    {M_SLPCLIENT, SEMA_MBOX_SLPCLIENT},
    {M_RADAR, SEMA_MBOX_RADAR},
    {M_RADAR_DATA, SEMA_MBOX_RADAR_DATA},
    {M_RADAR_SERVER, SEMA_MBOX_RADAR_SERVER},
    {M_RADAR_SERVER_TCP, SEMA_MBOX_RADAR_SERVER_TCP},
    {M_RADAR_CLIENT, SEMA_MBOX_RADAR_CLIENT},
    {M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT},
    {M_NETPING, SEMA_MBOX_NETPING_RECEIVE},
    {M_BT_REMOTE, SEMA_MBOX_BTREMOTE},
};
static_assert(sizeof(s_aMailboxSemaphores) / sizeof(s_aMailboxSemaphores[0]) == 60, "mailbox bindings");

// Tasks started by Main once the start-up task has finished its initialisation, in this order.
// The start-up task itself starts the display, view, view-key, NVRAM, keyboard and menu tasks.
constexpr TASK s_aTaskStartOrder[] = {
    INLINETESTTASK, ETHERNETTASK, SLPDTASK, SLPCLIENTTASK, GMSGTASK, GMSGSOCKETTASK,
    GMSGTESTTASK, SUDPIN, SUDPOUT, HELMIXTASK, TONETASK, INFOTASK,
    ACCTASK, ACCCOMM, BARTASK, DOWNRIGGERTASK, GATEWAYTASK, GATEWAYNAVTASK,
    SPEEDTASK, MMCTASK, CHARTTASK, CHART3DTASK, HTMLTASK, NAVTASK,
    CHARTINFOTASK, NMEATASK, ALARMTASK, BATTTASK, PCCTASK, WTEMPTASK,
    BUTTONTASK, PINGTASK, PINGRECORDREADTASK, NETPINGRECEIVETASK, PROCESSTASK, HISTORYTASK,
    XMWEATHERTASK, XMWEATHERDATATASK, RADARTASK, RADARDATATASK, RADARSERVERTASK, RADARCLIENTTASK,
    ETHBCASTTASK, ETHUPDATERTASK, BTREMOTETASK,
};
static_assert(sizeof(s_aTaskStartOrder) / sizeof(s_aTaskStartOrder[0]) == 45, "task start order");

// Sleeping period of the main thread once every task is started.
constexpr U64 MAIN_SLEEP_MILLIS = 3600ull * 1000ull;
// Poll period of the start-up task's initialisation flag.
constexpr useconds_t STARTUP_POLL_MICROS = 1000;

// Sleeps up to u64Millis, but wakes at the quit time and runs the quit path when it has come.
void vSleepOrQuit(U64 u64Millis)
{
    const U64 u64Quit = lm_u64QuitTime();
    if (u64Quit != 0) {
        const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
        if (u64Now >= u64Quit) lm_quit(__FILE__, __LINE__);
        if (u64Quit - u64Now < u64Millis) u64Millis = u64Quit - u64Now;
    }
    L_CLOCK_Sleep(static_cast<TICKS>(u64Millis));
    if (lm_bQuitDue()) lm_quit(__FILE__, __LINE__);
}

}  // namespace

void H_MAIN_vStartTasks(void)
{
    H_DATABASE_vInit();
    std::srand(static_cast<unsigned>(HOST_CLOCK_tNow()));
    H_PLATFORM_vSetup();
    H_TICK_vSetup(1000);

    for (const MBOX_SEMA_BINDING &binding : s_aMailboxSemaphores) {
        L_MBOX_DefineSema(binding.Mailbox, binding.Semaphore);
    }

    U_CONVERT_vInitialiseConversionUtility();
    LS_sync_vInit();

    L_TASK_Start(UARTTASK);
    L_TASK_Start(STARTTASK);

    // Nothing else may start before the start-up task has initialised. If it never does (it was
    // disabled on the command line), the unit waits here; the quit timer still ends it.
    while (!bStartupTaskInitialized.load(std::memory_order_acquire)) {
        ::usleep(STARTUP_POLL_MICROS);
        if (lm_bQuitDue()) lm_quit(__FILE__, __LINE__);
    }

    for (TASK task : s_aTaskStartOrder) {
        L_TASK_Start(task);  // a task that cannot be started is simply absent
    }
}

void Main(void)
{
    H_MAIN_vStartTasks();
    for (;;) vSleepOrQuit(MAIN_SLEEP_MILLIS);
}
