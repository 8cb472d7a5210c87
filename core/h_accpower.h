// Accessory supply, switched by the accessory-bus task. Nothing to switch on this board.
#pragma once

void H_ACCPOWER_vPowerOn(void);
void H_ACCPOWER_vPowerOff(void);
