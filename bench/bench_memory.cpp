// Pool allocator: allocate and free one block per size class, on an idle pool and on a pool whose
// lower blocks are all in use.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/h_memory.h"

namespace {

constexpr U32 kPayloads[] = {44, 168, 1024, 4096, 8796, 16384, 65536, 819896};

void BM_MemoryMallocFree(benchmark::State &state) {
    const U32 u32Size = static_cast<U32>(state.range(0));
    for (auto _ : state) {
        void *pv = H_MEMORY_pvMalloc(u32Size);
        benchmark::DoNotOptimize(pv);
        H_MEMORY_vFree(pv);
    }
}
BENCHMARK(BM_MemoryMallocFree)->Apply([](benchmark::internal::Benchmark *b) {
    for (U32 u32Size : kPayloads) b->Arg(u32Size);
});

// The smallest pool with all but its last block held: a free and allocate of the last one.
void BM_MemoryMallocFreeNearlyFullPool(benchmark::State &state) {
    std::vector<void *> held;
    for (int i = 0; i < 2699; ++i) held.push_back(H_MEMORY_pvMalloc(44));
    for (auto _ : state) {
        void *pv = H_MEMORY_pvMalloc(44);
        benchmark::DoNotOptimize(pv);
        H_MEMORY_vFree(pv);
    }
    for (void *pv : held) H_MEMORY_vFree(pv);
}
BENCHMARK(BM_MemoryMallocFreeNearlyFullPool);

// Freeing the lowest block of a nearly full pool and taking it again.
void BM_MemoryFreeLowestReallocate(benchmark::State &state) {
    std::vector<void *> held;
    for (int i = 0; i < 2700; ++i) held.push_back(H_MEMORY_pvMalloc(44));
    void *pv = held.front();
    for (auto _ : state) {
        H_MEMORY_vFree(pv);
        pv = H_MEMORY_pvMalloc(44);
        benchmark::DoNotOptimize(pv);
    }
    held.front() = pv;
    for (void *p : held) H_MEMORY_vFree(p);
}
BENCHMARK(BM_MemoryFreeLowestReallocate);

}  // namespace
