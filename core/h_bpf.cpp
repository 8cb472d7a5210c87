// Receiver band per beam.
#include "core/h_bpf.h"

#include "core/dd_bpf.h"
#include "core/error.h"
#include "core/u_reset.h"

void H_BPF_vSetReceiverCenterFrequency(BEAM Beam, U32 u32Frequency) {
    (void)u32Frequency;
    switch (Beam) {
        case 1:
        case 255: DD_BPF_vSetHigh(); return;
        case 2:
        case 3: DD_BPF_vSetLow(); return;
        default:
            ERROR_error(__FILE__, __LINE__, "Invalid beam");
            U_RESET_vReset(FALSE, FALSE);
    }
}
