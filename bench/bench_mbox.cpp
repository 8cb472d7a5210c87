// Message round trip between two tasks: send with an acknowledge semaphore and wait for the
// acknowledgement (the unit's request/answer pattern), and a reply message into the sender's own
// mailbox.
#include <benchmark/benchmark.h>

#include <atomic>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "core/h_memory.h"

namespace {

// The echo task answers every message: acknowledged messages through H_MEMORY_vDumpMail, others
// with a reply into M_CBUG. CMD_ID_SHUTDOWN ends it.
std::atomic<bool> s_bEchoRuns{false};

void vEchoTask() {
    for (;;) {
        RTXCMSG *pHdr = L_MBOX_ReceiveWait(M_NAV);
        const CMD_ID eCmd = reinterpret_cast<GENERIC_MESSAGE *>(pHdr)->Cmd;
        if (pHdr->sema != 0) {
            H_MEMORY_vDumpMail(pHdr);
        } else {
            L_MBOX_Send(M_CBUG, pHdr, 3, 0);
        }
        if (eCmd == CMD_ID_SHUTDOWN) return;
    }
}

void vStartEcho() {
    if (s_bEchoRuns.exchange(true)) return;
    TaskParams[NAVTASK - 1].TParamStartFunction = &vEchoTask;
    L_TASK_Start(NAVTASK);
}

void BM_MboxSendWaitAck(benchmark::State &state) {
    vStartEcho();
    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pMsg->Cmd = CMD_ID_NEW_DATA;
    for (auto _ : state) {
        if (L_MBOX_SendWait(M_NAV, &pMsg->msghdr, 3, SEMA_SHUTDOWN_KEYB) != 0) state.SkipWithError("send failed");
    }
    H_MEMORY_vFree(pMsg);
}
BENCHMARK(BM_MboxSendWaitAck)->UseRealTime();

void BM_MboxSendAndReceiveReply(benchmark::State &state) {
    vStartEcho();
    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pMsg->Cmd = CMD_ID_NEW_DATA;
    for (auto _ : state) {
        L_MBOX_Send(M_NAV, &pMsg->msghdr, 3, 0);
        pMsg = reinterpret_cast<GENERIC_MESSAGE *>(L_MBOX_ReceiveWait(M_CBUG));
    }
    H_MEMORY_vFree(pMsg);
}
BENCHMARK(BM_MboxSendAndReceiveReply)->UseRealTime();

// Send and receive on one thread: the list and lock cost alone.
void BM_MboxSendReceiveSameThread(benchmark::State &state) {
    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    for (auto _ : state) {
        L_MBOX_Send(M_ALARM, &pMsg->msghdr, 3, 0);
        benchmark::DoNotOptimize(L_MBOX_Receive(M_ALARM));
    }
    H_MEMORY_vFree(pMsg);
}
BENCHMARK(BM_MboxSendReceiveSameThread);

}  // namespace
