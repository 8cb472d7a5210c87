// DMA channel 1 of the board. Empty on this board.
#pragma once

#include "common/pelmor_types.h"

void H_BDMA1_vSetupSourceAndDestination(const void *pvSource, void *pvDestination, U32 u32Size);
