// Receiver path switch: empty on this board.
#include "core/dd_recselect.h"

void DD_RECSELECT_vSetupPins(void) {}
void DD_RECSELECT_vDualBeam(void) {}
void DD_RECSELECT_vLeftBeam(void) {}
void DD_RECSELECT_vRightBeam(void) {}
void DD_RECSELECT_v800KHzBeam(void) {}
