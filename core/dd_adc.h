// Analogue-to-digital converter of the board. The supply and sensor readings come from the sonar
// coprocessor on this board (core/h_coproc.h), so every operation is empty and a read gives 0.
#pragma once

#include "common/pelmor_types.h"

void DD_ADC_vStartConversion(U8 u8Channel);
U16 DD_ADC_u16Read(void);
void DD_ADC_vPrepareForDMA(void);
void DD_ADC_vWaitForConversionReady(void);
