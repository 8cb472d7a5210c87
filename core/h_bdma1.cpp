// DMA channel 1: empty on this board.
#include "core/h_bdma1.h"

void H_BDMA1_vSetupSourceAndDestination(const void *pvSource, void *pvDestination, U32 u32Size) {
    (void)pvSource, (void)pvDestination, (void)u32Size;
}
