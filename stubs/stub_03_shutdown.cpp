// STAND-INS for the keyboard task's orderly stop, to be replaced when shutdown and factory reset
// are built: no count-down box, and the held-back tasks are not stopped one by one; the unit
// still saves its settings (every task stopped, the NVRAM task last) before it ends.
#include <unistd.h>

#include "LSVC/l_log.h"
#include "core/u_reset.h"
#include "core/u_shutdown.h"
#include "ui/h_keyboard.h"
#include "ui/t_keyboard.h"

namespace {

// Tasks left running by the general stop ("T" ids, zero-terminated).
const FOURCHARID s_afcidHeldBack[] = {FCID("TDSP"), FCID("TKBD"), FCID("TSND"), FCID("TMSG"),
                                      FCID("TSLP"), FCID("TETH"), 0};

constexpr U32 STUB_SHUTDOWN_HOLD_MS = 2999;        // power held longer than this shuts down
constexpr useconds_t STUB_RELEASE_STEP_US = 250000;  // wait for the power key's release ...
constexpr int STUB_RELEASE_STEPS = 20;               // ... at most 5 s

}  // namespace

void T_KEYBOARD_vShutdown(SHUTDOWN_TYPE shutdownType) {
    log_me("shutdown (%s)", shutdownType == RESET ? "reset" : shutdownType == POWER_DOWN ? "power down" : "other");
    U_SHUTDOWN_vShutdown(s_afcidHeldBack);
    if (shutdownType == RESET) U_RESET_vReset(FALSE, FALSE);
    if (shutdownType == POWER_DOWN) {
        for (int i = 0; i < STUB_RELEASE_STEPS && H_KEYBOARD_bIsPowerPressed(); ++i) usleep(STUB_RELEASE_STEP_US);
        H_SHUTDOWN_vShutdown();
    }
}

void T_KEYBOARD_vPowerCountDown(U32 u32HeldMs) {
    if (u32HeldMs > STUB_SHUTDOWN_HOLD_MS) T_KEYBOARD_vShutdown(POWER_DOWN);
}

void T_KEYBOARD_vPowerCountDownCancel(void) {}
