// STAND-INS for the services of the NMEA 2000 instruments that the view task calls, to be
// replaced when that subsystem is built. They keep no instrument views; the start registers the
// view task's mailbox for "SNID", so that its change handling runs.
#include "LSVC/l_ids.h"
#include "core/h_database.h"
#include "stubs/stub_22_services.h"

BOOLEAN NMEA2kSource_bInit(void) { return TRUE; }

BOOLEAN GUI_bStart(void) {
    H_DATABASE_bRegisterForDataWithConditions(FCID("SNID"), M_VIEW, TRUE, FALSE, FALSE);
    return TRUE;
}

BOOLEAN GUI_bRunStart(void) { return TRUE; }
BOOLEAN GUI_bStop(void) { return TRUE; }
void GUI_OnTick(void) {}
void GUI_vSetRedrawStaticPart(void) {}
void GUI_vHandleNewData(const MESSAGE_NEW_DATA *) {}
void GUI_vSetViewRegisteration(LAYER_ID, BOOLEAN) {}
void GUI_vRegisterGatewayMenus(void) {}
void GUI_vUnRegisterGatewayMenus(void) {}
void GUI_vRegisterNMEA2KUnits(void) {}
void GUI_vUnRegisterNMEA2KUnits(void) {}
void GUI_vRestoreSlotsDefault(void) {}
