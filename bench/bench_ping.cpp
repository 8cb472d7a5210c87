// Pings per second through the spine: the ping task exchanging requests and receive blocks with
// the emulated coprocessor (unpaced), de-interleaving each block into a descriptor, the director
// mailing it to the processing mailbox, and the descriptor going back to the pool.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "LSVC/l_task.h"
#include "Platform/host/host_sonar.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_ping.h"
#include "sonar/u_ping.h"

namespace {

bool s_bStarted = false;

// Starts the ping task once, in normal run with transducer 1, over the given bottom depth.
void vStartPinging(float fBottomMetres) {
    HOST_SONAR_SEA sea = HOST_SONAR_tDefaultSea();
    sea.bPace = FALSE;
    sea.fBottomMetres = fBottomMetres;
    HOST_SONAR_vSetSea(sea);
    if (s_bStarted) return;
    s_bStarted = true;

    char acRoot[] = "/tmp/pelmor_bench_ping_XXXXXX";
    if (::mkdtemp(acRoot) != nullptr) ::setenv("PELMOR_ROOT", acRoot, 1);
    H_DATABASE_vInit();
    L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
    H_DATABASE_bUpdateEverythingS32(FCID("ITXD"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCID("SSTS"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCID("CCST"), STATE_NORMAL_RUN, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCID("ELPM"), 1, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCID("TSMG"), M_HISTORY, 2, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, 0);
    L_TASK_Start(PINGTASK);

    auto *pMsg = static_cast<GENERIC_MESSAGE *>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    pMsg->Cmd = CMD_ID_RUN_SYSTEM;
    L_MBOX_Send(M_PING, &pMsg->msghdr, MSG_PRIORITY_NORMAL, 0);
}

// Takes one ping off the processing mailbox and returns its descriptor; samples delivered.
U32 u32ConsumeOnePing() {
    for (;;) {
        RTXCMSG *pMsg = L_MBOX_ReceiveWait(M_PROCESS);
        auto *pGeneric = reinterpret_cast<GENERIC_MESSAGE *>(pMsg);
        U32 u32Samples = 0;
        const bool bPing = pGeneric->Cmd == CMD_ID_SONAR_PROCESS_PING;
        if (bPing) {
            PING_DESCRIPTOR *pDesc = reinterpret_cast<PING_MESSAGE *>(pMsg)->pReturnDescriptor;
            u32Samples = pDesc->u32NumberOfSamples;
            S_PING_vReturnDescriptorOrFail(pDesc);
        }
        H_MEMORY_vDumpMail(pMsg);
        if (bPing) return u32Samples;
    }
}

// A 12 m bottom; samples_per_ping shows the request's sample count the pings were made with.
void BM_PingsThroughTheSpine(benchmark::State &state) {
    vStartPinging(12.0f);
    for (int i = 0; i < 200; i++) u32ConsumeOnePing();  // let the depth to ping settle
    U64 u64Samples = 0;
    for (auto _ : state) u64Samples += u32ConsumeOnePing();
    state.SetItemsProcessed(state.iterations());
    state.counters["samples_per_ping"] =
        benchmark::Counter(static_cast<double>(u64Samples) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PingsThroughTheSpine)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The ping task never ends: leave without running static destructors under it.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
}
