// Declarations of the NMEA 2000 instruments' services that other modules call; their least
// stand-ins live in stubs/stub_22_instruments.cpp and go when the instrument views arrive (with
// their own header).
#pragma once

#include "common/pelmor_types.h"
#include "core/h_database.h"
#include "graphics/u_view.h"

BOOLEAN NMEA2kSource_bInit(void);         // empties the source lists
BOOLEAN GUI_bStart(void);                 // manager, source list, value store; registers mailbox 5
BOOLEAN GUI_bRunStart(void);              // creates the four instrument views
BOOLEAN GUI_bStop(void);
void GUI_OnTick(void);                    // periodic work, at most once per 1000 ms
void GUI_vSetRedrawStaticPart(void);      // an expedited frame redraws the static part
void GUI_vHandleNewData(const MESSAGE_NEW_DATA *pMsg);
void GUI_vSetViewRegisteration(LAYER_ID eView, BOOLEAN bRegistered);
void GUI_vRegisterGatewayMenus(void);
void GUI_vUnRegisterGatewayMenus(void);
void GUI_vRegisterNMEA2KUnits(void);
void GUI_vUnRegisterNMEA2KUnits(void);
void GUI_vRestoreSlotsDefault(void);
