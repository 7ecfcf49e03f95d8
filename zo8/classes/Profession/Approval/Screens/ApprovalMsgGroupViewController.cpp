/*
 * Keeps a list of approval message rows in step with two notifications and opens an approval's
 * detail on a tap. The base class holds the rows; the handlers here take a copy through datas(),
 * change it and give it back with setDatas. Observing starts in viewDidLoad and ends on going back
 * or on destruction, whichever comes first. A tap marks the approval's messages read before the
 * detail is pushed.
 */
#include "ApprovalMsgGroupViewController.h"

#include "ApprovalDetailOpening.h"

#include "Profession/Approval/Model/ApprovalMsgGroupData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Log.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>

ApprovalMsgGroupViewController::ApprovalMsgGroupViewController(QWidget *parent) : BaseNewMsgGroupViewController(parent)
{
    setObjectName(kIdentifier);
}

ApprovalMsgGroupViewController::~ApprovalMsgGroupViewController()
{
    removeObservers();
}

const QVRRecordClass *ApprovalMsgGroupViewController::classForMsgGroup() const
{
    return &QVRRecordClass::of<ApprovalMsgGroupData>();
}

void ApprovalMsgGroupViewController::viewDidLoad()
{
    BaseNewMsgGroupViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("审批"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The handlers hold a guarded pointer, so a notification that arrives after the screen is
    // destroyed does nothing.
    QPointer<ApprovalMsgGroupViewController> self(this);
    m_tokens.append(center.addObserver(ApprovalMsgGroupData::kAddNotification, [self](const Notification &n) {
        if (self)
            self->addMsgGroupData(n);
    }));
    m_tokens.append(center.addObserver(ApprovalMsgGroupData::kDeleteNotification, [self](const Notification &n) {
        if (self)
            self->deleteMsgGroupData(n);
    }));
    tableView()->reloadData();
}

void ApprovalMsgGroupViewController::removeObservers()
{
    // Runs from both backAction and the destructor; the list is emptied afterwards, so a second
    // run finds no tokens to remove.
    for (const auto token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

void ApprovalMsgGroupViewController::backAction()
{
    BaseNewMsgGroupViewController::backAction();
    removeObservers();
}

void ApprovalMsgGroupViewController::addMsgGroupData(const Notification &notification)
{
    const auto row = std::dynamic_pointer_cast<ApprovalMsgGroupData>(QVRJsonModel::modelFromValue(notification.object));
    if (!row)
        return;
    QList<Row> rows = datas();
    // A row whose primary key is already listed is dropped and the held one stays as it is, so a
    // repeated notification adds no duplicate. Otherwise the new row goes to the top.
    for (const Row &each : std::as_const(rows)) {
        const auto held = std::dynamic_pointer_cast<ApprovalMsgGroupData>(each);
        if (held && held->primaryKeyValue() == row->primaryKeyValue())
            return;
    }
    rows.prepend(row);
    setDatas(rows);
}

void ApprovalMsgGroupViewController::deleteMsgGroupData(const Notification &notification)
{
    // The add notification carries a row model, but this one carries only the approval id as a
    // string; other payloads are ignored. The first row with that id is removed and the search
    // stops.
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString aId = notification.object.toString();
    QList<Row> rows = datas();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto held = std::dynamic_pointer_cast<ApprovalMsgGroupData>(rows.at(i));
        if (held && held->aId == aId) {
            rows.removeAt(i);
            setDatas(rows);
            return;
        }
    }
}

bool ApprovalMsgGroupViewController::shouldUpdateForPushData(qint64 kinds)
{
    // Only bit 0 of the mask concerns this list: kinds 3 passes, kinds 2 is refused. When it
    // passes, each held row is flagged to work out its values again.
    if (!(kinds & 1))
        return false;
    for (const Row &row : datas())
        row->setShouldCalculateAgainValue(true);
    return true;
}

void ApprovalMsgGroupViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const QList<Row> rows = datas();
    // The rows may have changed since the table was drawn, so a stale index gets a toast and a
    // redraw instead of an out-of-range access.
    if (indexPath.row < 0 || indexPath.row >= rows.size()) {
        ProgressHUD::showToast(this, kGoneText);
        table->reloadData();
        return;
    }
    table->deselectRow(indexPath, true);
    const auto row = std::dynamic_pointer_cast<ApprovalMsgGroupData>(rows.at(indexPath.row));
    if (!row)
        return;
    ViewController *detail = ApprovalDetailOpening::detailFor(row->aId, row->coId());
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(ApprovalMsgGroupData::unreadWhere(row->aId));
    // The held row's count is zeroed by hand along with the messages. Without a detail to push,
    // the reload below shows the new count at once.
    row->unReadCount = 0;
    if (!detail) {
        table->reloadData();
        return;
    }
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
}
