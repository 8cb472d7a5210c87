// Low-power mode: empty on this board.
#include "core/dd_lpm.h"

void DD_LPM_vClearLPM(void) {}
void DD_LPM_vSetLPM(void) {}
void DD_LPM_vHighImpedanceLPM(void) {}
