// Helpers on transmit sequences shared by the ping routines and the request builders.
#include "sonar/s_coproc.h"

void vSetTxPulse(TX_PULSE *pPulse, U16 u16FrequencyKHz, U8 u8Cycles, TXMODE eMode, U8 u8Output,
                 BOOLEAN bDutyCycle) {
    pPulse->u16TxFreq = u16FrequencyKHz;
    pPulse->u8TxCycles = u8Cycles;
    pPulse->eTxMode = static_cast<U8>(eMode);
    pPulse->u8TxOutput = u8Output;
    pPulse->bDutyCycle = bDutyCycle ? 1 : 0;
}

U8 S_COPROC_u8SetRxFrequencies(RXFREQ eThird, RXFREQ eSecond, RXFREQ eFirst) {
    U8 u8Code = 0;
    if (eFirst == RXFREQ_50KHZ) u8Code |= 0x03;
    else if (eFirst == RXFREQ_83KHZ) u8Code |= 0x01;
    if (eSecond == RXFREQ_200KHZ) u8Code |= 0x08;
    if (eThird == RXFREQ_455KHZ) u8Code |= 0x04;
    return u8Code;
}

void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE *pSource, TX_SEQUENCE *pDest) {
    if (pSource != pDest) *pDest = *pSource;
}
