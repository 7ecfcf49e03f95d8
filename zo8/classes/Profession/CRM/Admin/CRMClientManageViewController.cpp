/*
 * Draws a short fixed menu and turns a tapped row into a screen identifier, which is then checked,
 * created and pushed. The type decides the layout: type 0 has five rows, with gaps at 1 and 3, and
 * type 1 has a single row. Row numbers carry the meaning, so the row count, isSpacer(),
 * cellForRow() and didSelectRow() have to be changed together when an entry is added or moved.
 */
#include "CRMClientManageViewController.h"

#include "CRMAdminRequests.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

namespace {
const QString kPermissions = QStringLiteral("CRMPurviewManageViewController");
const QString kInformation = QStringLiteral("CRMClientInformationSettingViewController");
}

CRMClientManageViewController::CRMClientManageViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

CRMClientManageViewController::~CRMClientManageViewController() = default;

void CRMClientManageViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("管理"));
    tableView()->registerCell(QStringLiteral("manageRow"), [] {
        return new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("manageRow"));
    });
    tableView()->setTableFooterView(new QWidget());
}

QString CRMClientManageViewController::cell1Lab() const
{
    return m_type == 1 ? QStringLiteral("报销单自定义") : QStringLiteral("客户查看权限");
}

// The type is part of the test so that the gaps exist in the five-row menu alone. There, rows 0, 2
// and 4 are entries, and the heights run 44, 37, 44, 37, 44.
bool CRMClientManageViewController::isSpacer(int row) const
{
    return m_type == 0 && (row == 1 || row == 3);
}

int CRMClientManageViewController::numberOfRowsInSection(TableView *, int)
{
    return m_type == 0 ? 5 : m_type == 1 ? 1 : 0;
}

int CRMClientManageViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return isSpacer(indexPath.row) ? 37 : 44;
}

int CRMClientManageViewController::heightForHeaderInSection(TableView *, int section)
{
    // 0.001 in points: nothing shows.
    return section == 0 ? 20 : 0;
}

TableViewCell *CRMClientManageViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("manageRow"));
    cell->textLabel()->setText(QString());
    cell->detailTextLabel()->setText(QString());
    if (isSpacer(row)) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        cell->setObjectName(QStringLiteral("spacer"));
        // The gap takes the grouped background, without separators.
        cell->setBackgroundColor(UIStyle::groupedBackgroundColor());
        cell->setSeparator(false, 0, QColor(), false);
        return cell;
    }
    // Undoes what the spacer branch sets, because a reused cell may have been a gap before.
    cell->setBackgroundColor(Qt::white);
    cell->setSeparator(true, 15, QColor(), false);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // The caption of row 0 is the starting value; rows 2 and 4 of type 0 replace it below.
    QString caption = cell1Lab();
    if (m_type == 0 && row == 2)
        caption = QStringLiteral("客户信息项设置");
    if (m_type == 0 && row == 4) {
        caption = QStringLiteral("已删除客户");
        // Said on the row itself until the deleted clients are part of the client.
        if (!ControllerManager::contains(kDeletedClients))
            cell->detailTextLabel()->setText(QStringLiteral("暂未开放"));
    }
    cell->textLabel()->setText(caption);
    cell->setObjectName(caption);
    return cell;
}

void CRMClientManageViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    QString identifier;
    if (m_type == 0 && indexPath.row == 0)
        identifier = kPermissions;
    else if ((m_type == 0 && indexPath.row == 2) || (m_type == 1 && indexPath.row == 0))
        identifier = kInformation;
    else if (m_type == 0 && indexPath.row == 4)
        identifier = kDeletedClients;
    // Gaps match none of the cases above and end here without a message.
    if (identifier.isEmpty())
        return;
    // Asked before creating anything, so that an unregistered screen gives a toast instead of a
    // tap without effect. The deleted clients row uses the same test for its "暂未开放" note.
    if (!ControllerManager::contains(identifier)) {
        Log::info(QStringLiteral("CRM administration: %1 is not available").arg(identifier));
        CRMAdminRequests::toast(this, QStringLiteral("该功能暂未开放"));
        return;
    }
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!next || !navigationController()) {
        // Covers both a failed creation, where next is null, and a screen that has no navigation
        // controller to receive it.
        delete next;
        return;
    }
    // Has to precede the push: the information screen reads its type in viewDidLoad() to choose
    // the title and the request. The permissions screen gets no type.
    if (identifier == kInformation)
        next->setProperty("type", m_type);
    navigationController()->pushViewController(next, true);
}
