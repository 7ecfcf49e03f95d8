#pragma once

// The red mark of a sent bubble whose send failed, tapped as a hand does on
// a chat or discussion screen: the sheet it opens, or null.

#include "Profession/Chat/Cells/KDTalkTableViewRightCell.h"
#include "Profession/Message/Model/PelmoIMModel.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>

template <class Screen>
ActionSheet *tapFailedMark(Screen *screen, const std::shared_ptr<PelmoIMModel> &message, QWidget *window)
{
    const int row = int(screen->chatArray.indexOf(message));
    if (row < 0)
        return nullptr;
    screen->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Bottom);
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<KDTalkTableViewRightCell *>(screen->tableView()->cellForRow(IndexPath{0, row}));
    if (!cell || !QTest::qWaitFor([cell] { return cell->btnFailed()->isVisible(); }, 5000))
        return nullptr;
    ScreenTestHelpers::click(cell->btnFailed());
    return ScreenTestHelpers::visibleActionSheet(window);
}
