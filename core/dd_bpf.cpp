// Band-pass filter switch: empty on this board.
#include "core/dd_bpf.h"

void DD_BPF_vSetupPin(void) {}
void DD_BPF_vSetHigh(void) {}
void DD_BPF_vSetLow(void) {}
