// Analogue-to-digital converter: empty on this board.
#include "core/dd_adc.h"

void DD_ADC_vStartConversion(U8 u8Channel) { (void)u8Channel; }
U16 DD_ADC_u16Read(void) { return 0; }
void DD_ADC_vPrepareForDMA(void) {}
void DD_ADC_vWaitForConversionReady(void) {}
