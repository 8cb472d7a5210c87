// Interrupt controller: empty on this board.
#include "core/dd_isr.h"

void DD_ISR_vInit(void) {}
void DD_ISR_vClearAllpendingInterrupts(void) {}
void DD_ISR_vClearPendingEINTs(void) {}
void DD_ISR_vEnableInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vEnableSubInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vEnableExtInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vDisableInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vDisableSubInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vDisableExtInterrupt(U32 u32Source) { (void)u32Source; }
void DD_ISR_vMakeFIQ(U32 u32Source) { (void)u32Source; }
void DD_ISR_vMakeIRQ(U32 u32Source) { (void)u32Source; }
void DD_ISR_vSetInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler) { (void)u32Source, (void)pfHandler; }
void DD_ISR_vSetSubInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler) { (void)u32Source, (void)pfHandler; }
void DD_ISR_vSetExtInterruptVector(U32 u32Source, DD_ISR_HANDLER pfHandler) { (void)u32Source, (void)pfHandler; }
void DD_ISR_vFIQMasterEnable(void) {}
void DD_ISR_vFIQMasterDisable(void) {}
