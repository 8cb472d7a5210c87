// One reading of the board's analogue-to-digital converter.
#include "core/h_adc.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_sema.h"
#include "core/dd_adc.h"
#include "core/dd_isr.h"

namespace {
// Longest wait for the end of a conversion: nothing signals it on this board, and a caller must
// not hang for a reading that cannot come.
constexpr TICKS CONVERSION_WAIT_MS = 5;
}  // namespace

U16 H_ADC_u16Read(U8 u8Channel) {
    DD_ISR_vEnableInterrupt(DD_ISR_ADC);
    DD_ADC_vStartConversion(u8Channel);
    (void)L_SEMA_WaitTicks(SEMA_ADC_COMPLETE, CONVERSION_WAIT_MS);
    return DD_ADC_u16Read();
}
