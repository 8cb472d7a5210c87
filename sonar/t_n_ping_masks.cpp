// Queries and changes of the ping task's three ping masks (declared with the shared sonar state).
#include "LSVC/l_log.h"
#include "LSVC/l_task.h"
#include "core/h_database.h"
#include "sonar/t_n_ping.h"
#include "sonar/u_ping.h"

namespace {
int nTask(void) { return static_cast<int>(L_TASK_GetID(pthread_self())); }
}  // namespace

void T_N_PING_vSetPingBitMask(U32 u32Ping2D, U32 u32PingPQ, U32 u32PingFQ, U32 u32Ping360) {
    const U32 u32Old = s_u32LocalPingMask;
    U32 u32New = u32Old;
    const U32 au32Want[NUMBER_OF_SONAR_SOURCES] = {u32Ping2D, u32PingPQ, u32PingFQ, u32Ping360};
    for (U32 i = 0; i < NUMBER_OF_SONAR_SOURCES; ++i) {
        if (au32Want[i])
            u32New |= 1u << i;
        else
            u32New &= ~(1u << i);
    }
    log_me("[%d]: T_N_PING_vSetPingBitMask - old ELPM==[%u]\n", nTask(), u32Old);
    H_DATABASE_bUpdateValueU32(FCID("ELPM"), u32New, 2);
    log_me("[%d]: T_N_PING_vSetPingBitMask - new ELPM=[%u]\n", nTask(), u32New);
}

U32 T_N_PING_u32GetSourcesSelectedByLocal(void) { return s_u32NetworkPingMask | s_u32LocalPingMask; }
U32 T_N_PING_u32GetSourcesToPingOnLocalTx(void) { return s_u32ClientPingMask | s_u32LocalPingMask; }

