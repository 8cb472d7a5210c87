// The layer registry: list order, the panes of split views, removal, visibility and split items,
// the next selectable view, and the client functions that reach it by message.
#include <algorithm>
#include <array>
#include <vector>

#include "graphics/t_view_frame.h"
#include "graphics/t_view_layer.h"
#include "test_view_util.h"

namespace {

void vDrawNothing(BITMAP *, WINDOW_SPECIFICATION_POINTER) {}

BOOLEAN bRegister(LAYER_ID layer, LAYER_ID whereUsed, SPLIT_WINDOW_TYPE eSplit = SPLIT_FULL_WINDOW,
                  FOURCHARID fcidDisplay = 0, FOURCHARID fcidSplit = 0, U32 u32User = 0) {
    MSG_REGISTER_LAYER msg{};
    msg.header.Cmd = CMD_ID_REGISTER_LAYER;
    msg.layer = layer;
    msg.where_used = whereUsed;
    msg.pDrawFunction = vDrawNothing;
    msg.fcidDisplayFlag = fcidDisplay;
    msg.bDisplay = TRUE;
    msg.user = u32User;
    msg.eLocation = eSplit;
    msg.fcidSplitControl = fcidSplit;
    T_VIEW_vRegisterLayer(&msg);
    return msg.flag;
}

BOOLEAN bUnregister(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit = SPLIT_FULL_WINDOW) {
    MSG_UNREGISTER_LAYER msg{};
    msg.header.Cmd = CMD_ID_UNREGISTER_LAYER;
    msg.layer = layer;
    msg.eLocation = eSplit;
    T_VIEW_vUnRegisterLayer(&msg);
    return msg.flag;
}

// The ids of the list members in list order.
std::vector<S32> vListIds() {
    std::vector<S32> ids;
    for (const LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next) ids.push_back(p->layer);
    return ids;
}

LAYER_ITEM *pMember(LAYER_ID layer) {
    for (LAYER_ITEM *p = T_VIEW_pLayerList(); p != nullptr; p = p->next)
        if (p->layer == layer) return p;
    return nullptr;
}

void vNotify(const char (&id)[5], S32 s32Value) {
    MESSAGE_NEW_DATA msg{};
    msg.Header.Cmd = CMD_ID_NEW_DATA;
    msg.FourCharId = FCID(id);
    msg.dbValue.s32Val = s32Value;
    msg.bValid = TRUE;
    T_VIEW_bHandleLayerItemChange(&msg);
}

const char *const s_apcSonar[22] = {"Sonar"};
const char *const s_apcChart[22] = {"Chart"};

class ViewRegistry : public ViewTestBase {
protected:
    void SetUp() override {
        ViewTestBase::SetUp();
        vPublish("TMNU", M_MENU);  // the menu task's mailbox, read by the test
    }
    static void vWrite(const char (&id)[5], U32 u32Value, const char *const *ppcText = nullptr) {
        H_DATABASE_bUpdateEverythingU32(FCID(id), u32Value, 2, D_UNKNOWN, ppcText, DB_NO_TIMEOUT);
    }
};

TEST_F(ViewRegistry, ListIsInAscendingIdWhateverTheRegistrationOrder) {
    std::array<LAYER_ID, 4> ids = {SONAR_VIEW_PRIORITY, CHART_VIEW_PRIORITY, SONAR_COMBO_LAYER, ALARM_LAYER};
    std::sort(ids.begin(), ids.end());
    do {
        for (LAYER_ID id : ids) ASSERT_TRUE(bRegister(id, id < 200 ? USED_BY_NONE : USED_BY_ALL));
        EXPECT_EQ(vListIds(), (std::vector<S32>{28, 49, 200, 314}));
        for (LAYER_ID id : ids) EXPECT_TRUE(bUnregister(id));
        EXPECT_EQ(T_VIEW_pLayerList(), nullptr);
    } while (std::next_permutation(ids.begin(), ids.end()));
    EXPECT_FALSE(bRegister(CHART_VIEW_PRIORITY, USED_BY_NONE) && bRegister(CHART_VIEW_PRIORITY, USED_BY_NONE))
        << "a second full-screen registration of an id is refused";
    EXPECT_EQ(vListIds(), (std::vector<S32>{28}));
}

TEST_F(ViewRegistry, PanesOfASplitViewHangOffOneListMember) {
    vWrite("QSPL", 40);
    ASSERT_TRUE(bRegister(CHART_VIEW_PRIORITY, USED_BY_NONE));
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, 0, FCID("QSPL")));
    ASSERT_TRUE(bRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE));
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    EXPECT_EQ(vListIds(), (std::vector<S32>{28, 35, 49}));

    LAYER_ITEM *pLeft = pMember(CHART_PLUS_2D_VIEW_PRIORITY);
    ASSERT_NE(pLeft, nullptr);
    LAYER_ITEM *pRight = pLeft->pSplit;
    ASSERT_NE(pRight, nullptr);
    EXPECT_EQ(pLeft->eSplit, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(pRight->eSplit, SPLIT_RIGHT_WINDOW);
    EXPECT_EQ(pRight->pSplit, nullptr);
    EXPECT_EQ(pRight->s32SplitPercentage, 40);
    EXPECT_EQ(pLeft->next, pMember(SONAR_VIEW_PRIORITY));
    EXPECT_EQ(pRight->next, pLeft->next);

    // An id inserted after the split view: both of its panes lead to it.
    ASSERT_TRUE(bRegister(CHART_PLUS_FQ_VIEW_PRIORITY, USED_BY_NONE));
    EXPECT_EQ(pLeft->next, pMember(CHART_PLUS_FQ_VIEW_PRIORITY));
    EXPECT_EQ(pRight->next, pLeft->next);

    // Refused: a pane the chain has, a full-screen registration of the id, another split item.
    EXPECT_FALSE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    EXPECT_FALSE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE));
    EXPECT_FALSE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_QUICK_WINDOW, 0, FCID("QSPX")));
    EXPECT_EQ(pRight->pSplit, nullptr);
    EXPECT_EQ(vListIds(), (std::vector<S32>{28, 35, 36, 49}));
}

// Every pane registration, taken or refused, announces that pane's Express menu with its two
// items; a full-screen one announces nothing.
TEST_F(ViewRegistry, EachPaneRegistrationAnnouncesItsExpressMenu) {
    vMenuMail();
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, 0, FCID("QSPL")));
    EXPECT_FALSE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPX")));
    ASSERT_TRUE(bRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE));

    const std::vector<MenuMail> mail = vMenuMail();
    ASSERT_EQ(mail.size(), 6u);
    for (int pane = 0; pane < 2; ++pane) {
        const SPLIT_WINDOW_TYPE eSplit = pane == 0 ? SPLIT_LEFT_WINDOW : SPLIT_RIGHT_WINDOW;
        const MenuMail *m = &mail[3 * pane];
        EXPECT_EQ(m[0].cmd, CMD_ID_REGISTER_HOT_MENU);
        EXPECT_EQ(m[0].view, CHART_PLUS_2D_VIEW_PRIORITY);
        EXPECT_EQ(m[0].split, eSplit);
        EXPECT_EQ(sText(m[1].name), "Active Side");
        EXPECT_EQ(m[1].priority, MENU_SELECT_ACTIVE_SIDE);
        EXPECT_EQ(m[1].fcid, FCID("CVAS"));
        EXPECT_EQ(sText(m[2].name), "Split Position");
        EXPECT_EQ(m[2].priority, MENU_SET_SPLIT_LOCATION);
        EXPECT_EQ(m[2].fcid, pane == 0 ? FCID("QSPL") : FCID("QSPX"));
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(m[i].cmd, CMD_ID_REGISTER_MENU_ITEM);
            EXPECT_EQ(m[i].view, CHART_PLUS_2D_VIEW_PRIORITY);
            EXPECT_EQ(m[i].split, eSplit);
            EXPECT_EQ(m[i].tab, nullptr);
        }
    }
}

TEST_F(ViewRegistry, RemovingTheFirstPaneLeavesTheNextAsListMember) {
    vWrite("QV35", TRUE, s_apcChart);
    ASSERT_TRUE(bRegister(CHART_VIEW_PRIORITY, USED_BY_NONE));
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, FCID("QV35"), FCID("QSPL")));
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    ASSERT_TRUE(bRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE));
    LAYER_ITEM *pRight = pMember(CHART_PLUS_2D_VIEW_PRIORITY)->pSplit;
    LAYER_ITEM *pSonar = pMember(SONAR_VIEW_PRIORITY);
    vMenuMail();

    EXPECT_FALSE(bUnregister(CHART_PLUS_2D_VIEW_PRIORITY)) << "no full-screen pane to remove";
    EXPECT_FALSE(bUnregister(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_QUICK_WINDOW));
    EXPECT_FALSE(bUnregister(BIRDS_EYE_VIEW_PRIORITY));
    EXPECT_TRUE(vMenuMail().empty());
    EXPECT_EQ(vListIds(), (std::vector<S32>{28, 35, 49}));

    EXPECT_TRUE(bUnregister(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_EQ(pMember(CHART_PLUS_2D_VIEW_PRIORITY), pRight);
    EXPECT_EQ(pMember(CHART_VIEW_PRIORITY)->next, pRight);
    EXPECT_EQ(pRight->next, pSonar);
    EXPECT_EQ(pRight->pString, s_apcChart);
    // Only the pane's two Express items go; the view keeps its "Views" item.
    std::vector<MenuMail> mail = vMenuMail();
    ASSERT_EQ(mail.size(), 2u);
    for (const MenuMail &m : mail) {
        EXPECT_EQ(m.cmd, CMD_ID_UNREGISTER_MENU_ITEM);
        EXPECT_EQ(m.view, CHART_PLUS_2D_VIEW_PRIORITY);
        EXPECT_EQ(m.split, SPLIT_LEFT_WINDOW);
    }

    // The last pane: the list closes up and the "Views" item goes with the text table it was made with.
    EXPECT_TRUE(bUnregister(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
    EXPECT_EQ(vListIds(), (std::vector<S32>{28, 49}));
    mail = vMenuMail();
    ASSERT_EQ(mail.size(), 3u);
    EXPECT_EQ(mail[0].name, s_apcChart);
    EXPECT_EQ(sText(mail[0].tab), "Views");
}

TEST_F(ViewRegistry, VisibilityItemNamesTheViewAndDecidesWhetherItIsSelectable) {
    vWrite("QV49", TRUE, s_apcSonar);
    vWrite("QV28", FALSE, s_apcChart);
    vWrite("QV21", TRUE);  // no text
    vMenuMail();
    ASSERT_TRUE(bRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV49")));
    ASSERT_TRUE(bRegister(CHART_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV28")));
    ASSERT_TRUE(bRegister(BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV21")));
    ASSERT_TRUE(bRegister(BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV23")));  // never written

    const std::vector<MenuMail> mail = vMenuMail();
    ASSERT_EQ(mail.size(), 2u) << "only the views whose item has a text get a \"Views\" item";
    for (const MenuMail &m : mail) {
        EXPECT_EQ(m.cmd, CMD_ID_REGISTER_MENU_ITEM);
        EXPECT_EQ(sText(m.tab), "Views");
    }
    EXPECT_EQ(mail[0].name, s_apcSonar);
    EXPECT_EQ(mail[0].priority, static_cast<MENU_PRIORITY>(SONAR_VIEW_PRIORITY));
    EXPECT_EQ(mail[0].fcid, FCID("QV49"));
    EXPECT_EQ(mail[1].name, s_apcChart);

    EXPECT_NE(T_VIEW_pFindSelectableLayer(SONAR_VIEW_PRIORITY), nullptr);
    EXPECT_EQ(T_VIEW_pFindSelectableLayer(CHART_VIEW_PRIORITY), nullptr);
    EXPECT_NE(T_VIEW_pFindSelectableLayer(BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY), nullptr);
    EXPECT_EQ(T_VIEW_pFindSelectableLayer(BIRDS_EYE_VIEW_PRIORITY), nullptr) << "hidden until its item is written";
    EXPECT_TRUE(T_VIEW_bIsLayerActive(CHART_VIEW_PRIORITY)) << "registered, whatever its visibility";
    EXPECT_FALSE(T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY));

    vNotify("QV23", TRUE);
    vNotify("QV49", FALSE);
    EXPECT_NE(T_VIEW_pFindSelectableLayer(BIRDS_EYE_VIEW_PRIORITY), nullptr);
    EXPECT_EQ(T_VIEW_pFindSelectableLayer(SONAR_VIEW_PRIORITY), nullptr);
}

TEST_F(ViewRegistry, ChangeNoticesReachEveryPaneOfTheView) {
    vWrite("QV35", TRUE, s_apcChart);
    vWrite("QSPL", 50);
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_LEFT_WINDOW, FCID("QV35"), FCID("QSPL")));
    ASSERT_TRUE(bRegister(CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, SPLIT_RIGHT_WINDOW, 0, FCID("QSPL")));
    const LAYER_ITEM *pLeft = pMember(CHART_PLUS_2D_VIEW_PRIORITY);
    const LAYER_ITEM *pRight = pLeft->pSplit;
    ASSERT_NE(pRight, nullptr);
    EXPECT_TRUE(pRight->bCurrentDisplayMode);

    vNotify("QV35", FALSE);
    EXPECT_FALSE(pLeft->bCurrentDisplayMode);
    EXPECT_FALSE(pRight->bCurrentDisplayMode);
    vNotify("QSPL", 70);
    EXPECT_EQ(pLeft->s32SplitPercentage, 70);
    EXPECT_EQ(pRight->s32SplitPercentage, 70);
}

TEST_F(ViewRegistry, NextSelectableViewFollowsTheListAndWraps) {
    vWrite("QV30", FALSE);
    ASSERT_TRUE(bRegister(NORMAL_VIEW_PRIORITIES, USED_BY_NONE));
    ASSERT_TRUE(bRegister(CHART_BIG_DIGITS_VIEW_PRIORITY, USED_BY_NONE, SPLIT_FULL_WINDOW, FCID("QV30")));
    ASSERT_TRUE(bRegister(PLUMBSIGHT_VIEW_PRIORITY, USED_BY_NONE));
    ASSERT_TRUE(bRegister(INFO_SONAR_VIEW_LAYER, PLUMBSIGHT_VIEW_PRIORITY));  // an overlay is no view

    const struct {
        LAYER_ID current;
        LAYER_ID next;
    } cases[] = {
        {NORMAL_VIEW_PRIORITIES, PLUMBSIGHT_VIEW_PRIORITY},
        {CHART_BIG_DIGITS_VIEW_PRIORITY, PLUMBSIGHT_VIEW_PRIORITY},  // hidden: the one after it
        {PLUMBSIGHT_VIEW_PRIORITY, NORMAL_VIEW_PRIORITIES},          // the last wraps to the first
        {SONAR_VIEW_PRIORITY, NORMAL_VIEW_PRIORITIES},               // not registered: the first
        {NO_VIEW_PRIORITY, NORMAL_VIEW_PRIORITIES},
    };
    for (const auto &c : cases) EXPECT_EQ(T_VIEW_eNextSelectableView(c.current), c.next) << c.current;

    ASSERT_TRUE(bUnregister(NORMAL_VIEW_PRIORITIES));
    ASSERT_TRUE(bUnregister(PLUMBSIGHT_VIEW_PRIORITY));
    EXPECT_EQ(T_VIEW_eNextSelectableView(CHART_BIG_DIGITS_VIEW_PRIORITY), NO_VIEW_PRIORITY);
}

// Removing the current view moves "CVEW" on, also when nothing was registered under the id.
TEST_F(ViewRegistry, RemovingTheCurrentViewChoosesAnother) {
    ASSERT_TRUE(bRegister(NORMAL_VIEW_PRIORITIES, USED_BY_NONE));
    ASSERT_TRUE(bRegister(SONAR_VIEW_PRIORITY, USED_BY_NONE));
    T_VIEW_vSetCurrentLayer(SONAR_VIEW_PRIORITY);
    S32 s32View = 0;

    ASSERT_TRUE(bUnregister(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCID("CVEW"), &s32View, nullptr, nullptr));
    EXPECT_EQ(s32View, NORMAL_VIEW_PRIORITIES);

    H_DATABASE_bUpdateValueS32(FCID("CVEW"), SONAR_VIEW_PRIORITY, 2);
    ASSERT_FALSE(bUnregister(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCID("CVEW"), &s32View, nullptr, nullptr));
    EXPECT_EQ(s32View, NORMAL_VIEW_PRIORITIES);

    T_VIEW_vSetCurrentLayer(NORMAL_VIEW_PRIORITIES);
    ASSERT_TRUE(bUnregister(NORMAL_VIEW_PRIORITIES));
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCID("CVEW"), &s32View, nullptr, nullptr));
    EXPECT_EQ(s32View, NO_VIEW_PRIORITY);
}

class ViewClient : public ViewTestBase {};

TEST_F(ViewClient, FunctionsWithoutTheViewTaskSendNothing) {
    EXPECT_EQ(U_VIEW_eCurrentView(), NO_VIEW_PRIORITY);
    EXPECT_EQ(U_VIEW_eCurrentSplit(), NO_SPLIT_WINDOW);
    EXPECT_FALSE(U_VIEW_bRegisterLayer(vDrawNothing, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr,
                                       nullptr));
    EXPECT_FALSE(U_VIEW_bUnRegisterLayerSplit(SONAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);

    // A stale "TVUE" counts as no view task.
    H_DATABASE_bUpdateEverythingU32(FCID("TVUE"), M_VIEW, 2, D_MAILBOX, nullptr, 1);
    ASSERT_TRUE(bWaitFor([] {
        BOOLEAN bValid = TRUE;
        H_DATABASE_bFetch(FCID("TVUE"), nullptr, &bValid, nullptr);
        return !bValid;
    }));
    EXPECT_FALSE(U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY));
    EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);
}

TEST_F(ViewClient, MessagesCarryTheirArgumentsInOrderSent) {
    static const char *const s_apcPlay[22] = {"Play"};
    static const char *const s_apcSim[22] = {"Sim"};
    static const char *const s_apcPos[22] = {"Demo"};
    vPublish("TVUE", M_VIEW);
    ASSERT_TRUE(U_VIEW_bRegisterLayerSplit(vDrawNothing, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, 0x00112233,
                                           FCID("QV35"), TRUE, s_apcPlay, s_apcSim, s_apcPos, SPLIT_RIGHT_WINDOW,
                                           FCID("QSPL")));
    ASSERT_TRUE(U_VIEW_bRegisterLayer(vDrawNothing, ALARM_LAYER, USED_BY_ALL, 7, 0, FALSE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(U_VIEW_bUnRegisterLayer(ALARM_LAYER));

    auto *pSplit = reinterpret_cast<MSG_REGISTER_LAYER *>(L_MBOX_Receive(M_VIEW));
    ASSERT_NE(pSplit, nullptr);
    EXPECT_EQ(pSplit->header.Cmd, CMD_ID_REGISTER_LAYER);
    EXPECT_EQ(pSplit->header.msghdr.sema, 0) << "sent without acknowledgement";
    EXPECT_EQ(pSplit->header.msghdr.MsgPriority, 3);
    EXPECT_EQ(pSplit->layer, CHART_PLUS_2D_VIEW_PRIORITY);
    EXPECT_EQ(pSplit->where_used, USED_BY_NONE);
    EXPECT_EQ(pSplit->pDrawFunction, vDrawNothing);
    EXPECT_EQ(pSplit->fcidDisplayFlag, FCID("QV35"));
    EXPECT_EQ(pSplit->bDisplay, TRUE);
    EXPECT_EQ(pSplit->user, 0x00112233u);
    EXPECT_EQ(pSplit->pPlaybackString, s_apcPlay);
    EXPECT_EQ(pSplit->pSimString, s_apcSim);
    EXPECT_EQ(pSplit->pPOSString, s_apcPos);
    EXPECT_EQ(pSplit->eLocation, SPLIT_RIGHT_WINDOW);
    EXPECT_EQ(pSplit->fcidSplitControl, FCID("QSPL"));
    H_MEMORY_vDumpMail(&pSplit->header.msghdr);

    auto *pFull = reinterpret_cast<MSG_REGISTER_LAYER *>(L_MBOX_Receive(M_VIEW));
    ASSERT_NE(pFull, nullptr);
    EXPECT_EQ(pFull->layer, ALARM_LAYER);
    EXPECT_EQ(pFull->eLocation, SPLIT_FULL_WINDOW);
    EXPECT_EQ(pFull->fcidSplitControl, 0u);
    H_MEMORY_vDumpMail(&pFull->header.msghdr);

    auto *pRemove = reinterpret_cast<MSG_UNREGISTER_LAYER *>(L_MBOX_Receive(M_VIEW));
    ASSERT_NE(pRemove, nullptr);
    EXPECT_EQ(pRemove->header.Cmd, CMD_ID_UNREGISTER_LAYER);
    EXPECT_EQ(pRemove->layer, ALARM_LAYER);
    EXPECT_EQ(pRemove->eLocation, SPLIT_FULL_WINDOW);
    H_MEMORY_vDumpMail(&pRemove->header.msghdr);
    EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);
}

}  // namespace
