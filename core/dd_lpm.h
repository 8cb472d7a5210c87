// Low-power mode of the board. Empty on this board.
#pragma once

void DD_LPM_vClearLPM(void);
void DD_LPM_vSetLPM(void);
void DD_LPM_vHighImpedanceLPM(void);
