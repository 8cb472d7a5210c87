// Data-store writes per second, without registrants and with one registered mailbox (drained in
// the loop, so the pools never run dry).
#include <benchmark/benchmark.h>

#include "LSVC/l_ids.h"
#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"

namespace {

// A store of a realistic size: about 1100 items, two or three per bucket.
void vFillStore() {
    H_DATABASE_vInit();
    for (U32 i = 0; i < 1100; ++i) {
        const char name[5] = {'I', char('A' + i / 100 % 26), char('0' + i / 10 % 10), char('0' + i % 10), 0};
        H_DATABASE_bUpdateValueU32(FCID(name), i, 2);
    }
}

void BM_DatabaseWrite(benchmark::State &state) {
    vFillStore();
    const FOURCHARID id = FCID("IDEP");
    U32 u32Value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(H_DATABASE_bUpdateValueU32(id, ++u32Value, 2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DatabaseWrite);

void BM_DatabaseWriteNotified(benchmark::State &state) {
    vFillStore();
    const FOURCHARID id = FCID("IDEP");
    H_DATABASE_bRegisterForDataWithConditions(id, M_NAV, TRUE, FALSE, TRUE);
    U32 u32Value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(H_DATABASE_bUpdateValueU32(id, ++u32Value, 2));
        while (RTXCMSG *pMsg = L_MBOX_Receive(M_NAV)) H_MEMORY_vDumpMail(pMsg);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DatabaseWriteNotified);

}  // namespace
