// Receiver selection per beam.
#include "core/h_recselect.h"

#include "core/dd_recselect.h"
#include "core/error.h"
#include "core/u_reset.h"

void H_RECSELECT_vConnectElementToReceiver(BEAM Beam, U32 u32Frequency) {
    switch (Beam) {
        case 1:
        case 2:
        case 255: DD_RECSELECT_vDualBeam(); return;
        case 3:
            if (u32Frequency == 800000)
                DD_RECSELECT_v800KHzBeam();
            else
                DD_RECSELECT_vRightBeam();
            return;
        default:
            ERROR_error(__FILE__, __LINE__, "Invalid beam");
            U_RESET_vReset(FALSE, FALSE);
    }
}
