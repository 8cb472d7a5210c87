// Receiver path switch of the sonar front end. The coprocessor selects the receiver paths on
// this board, so every operation is empty.
#pragma once

void DD_RECSELECT_vSetupPins(void);
void DD_RECSELECT_vDualBeam(void);
void DD_RECSELECT_vLeftBeam(void);
void DD_RECSELECT_vRightBeam(void);
void DD_RECSELECT_v800KHzBeam(void);
