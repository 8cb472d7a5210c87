// Band-pass filter switch of the sonar receiver. The coprocessor tunes the receiver on this
// board, so every operation is empty.
#pragma once

void DD_BPF_vSetupPin(void);
void DD_BPF_vSetHigh(void);
void DD_BPF_vSetLow(void);
