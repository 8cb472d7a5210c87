// Client functions of the layer registry: they run in the caller's task and only post messages
// to the view task's mailbox.
#include "graphics/u_view.h"

#include <new>

#include "LSVC/l_mbox.h"
#include "core/h_database.h"
#include "core/h_memory.h"
#include "core/u_client.h"

namespace {



template <typename MSG>
MSG *pNewMessage(CMD_ID cmd) {
    auto *pMsg = new (H_MEMORY_pvMalloc(sizeof(MSG))) MSG{};
    pMsg->header.Cmd = cmd;
    return pMsg;
}

}  // namespace

BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                                   FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT_TABLE pPlaybackString,
                                   VIEW_TEXT_TABLE pSimString, VIEW_TEXT_TABLE pPOSString,
                                   SPLIT_WINDOW_TYPE eLocation, FOURCHARID fcidSplitControl) {
    MBOX mailbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TVUE"), &mailbox)) return FALSE;
    auto *pMsg = pNewMessage<MSG_REGISTER_LAYER>(CMD_ID_REGISTER_LAYER);
    pMsg->layer = layer;
    pMsg->where_used = layerWhereUsed;
    pMsg->pDrawFunction = pfnDraw;
    pMsg->fcidDisplayFlag = fcidControl;
    pMsg->bDisplay = bDefaultState;
    pMsg->user = u32User;
    pMsg->pPlaybackString = pPlaybackString;
    pMsg->pSimString = pSimString;
    pMsg->pPOSString = pPOSString;
    pMsg->eLocation = eLocation;
    pMsg->fcidSplitControl = fcidSplitControl;
    pMsg->flag = FALSE;
    return U_CLIENT_bPost(mailbox, &pMsg->header);
}

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                              FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT_TABLE pPlaybackString,
                              VIEW_TEXT_TABLE pSimString, VIEW_TEXT_TABLE pPOSString) {
    return U_VIEW_bRegisterLayerSplit(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState,
                                      pPlaybackString, pSimString, pPOSString, SPLIT_FULL_WINDOW, 0);
}

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eLocation) {
    MBOX mailbox = 0;
    if (!U_CLIENT_bTaskMailbox(FCID("TVUE"), &mailbox)) return FALSE;
    auto *pMsg = pNewMessage<MSG_UNREGISTER_LAYER>(CMD_ID_UNREGISTER_LAYER);
    pMsg->layer = layer;
    pMsg->eLocation = eLocation;
    pMsg->flag = FALSE;
    return U_CLIENT_bPost(mailbox, &pMsg->header);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) { return U_VIEW_bUnRegisterLayerSplit(layer, SPLIT_FULL_WINDOW); }

LAYER_ID U_VIEW_eCurrentView(void) {
    S32 s32View = NO_VIEW_PRIORITY;
    if (!H_DATABASE_bFetchS32(FCID("CVEW"), &s32View, nullptr, nullptr)) return NO_VIEW_PRIORITY;
    return static_cast<LAYER_ID>(s32View);
}

SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit(void) {
    S32 s32Split = NO_SPLIT_WINDOW;
    if (!H_DATABASE_bFetchS32(FCID("CVAS"), &s32Split, nullptr, nullptr)) return NO_SPLIT_WINDOW;
    return static_cast<SPLIT_WINDOW_TYPE>(s32Split);
}
