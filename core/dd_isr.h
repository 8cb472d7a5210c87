// Interrupt controller. The kernel owns the interrupts on this board, so every operation is
// empty.
#pragma once

#include "common/pelmor_types.h"

typedef void (*DD_ISR_HANDLER)(void);

// Interrupt sources named by the drivers.
constexpr U32 DD_ISR_ADC = 1;   // end of an analogue-to-digital conversion

void DD_ISR_vInit(void);
void DD_ISR_vClearAllpendingInterrupts(void);
void DD_ISR_vClearPendingEINTs(void);
void DD_ISR_vEnableInterrupt(U32 u32Source);
void DD_ISR_vEnableSubInterrupt(U32 u32Source);
void DD_ISR_vEnableExtInterrupt(U32 u32Source);
void DD_ISR_vDisableInterrupt(U32 u32Source);
void DD_ISR_vDisableSubInterrupt(U32 u32Source);
void DD_ISR_vDisableExtInterrupt(U32 u32Source);
void DD_ISR_vMakeFIQ(U32 u32Source);
void DD_ISR_vMakeIRQ(U32 u32Source);
void DD_ISR_vSetInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler);
void DD_ISR_vSetSubInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler);
void DD_ISR_vSetExtInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler);
void DD_ISR_vFIQMasterEnable(void);
void DD_ISR_vFIQMasterDisable(void);
