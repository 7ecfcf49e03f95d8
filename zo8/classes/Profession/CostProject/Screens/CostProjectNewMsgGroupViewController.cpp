/*
 * Keeps the list's rows in step with two notifications and opens a project on a tap. viewDidLoad
 * subscribes; the handlers copy datas(), change the copy, store it with setDatas and reload the
 * table. The observer tokens stay in m_tokens until backAction or the destructor gives them back.
 * shouldUpdateForPushData adds no rows, it only marks the present ones for recalculation.
 */
#include "CostProjectNewMsgGroupViewController.h"

#include "Profession/CostProject/Model/CostProjectMsgGroupData.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "foundation/Log.h"

#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>

CostProjectNewMsgGroupViewController::CostProjectNewMsgGroupViewController(QWidget *parent)
    : BaseNewMsgGroupViewController(parent)
{
    setObjectName(kIdentifier);
}

CostProjectNewMsgGroupViewController::~CostProjectNewMsgGroupViewController()
{
    removeObservers();
}

const QVRRecordClass *CostProjectNewMsgGroupViewController::classForMsgGroup() const
{
    return &QVRRecordClass::of<CostProjectMsgGroupData>();
}

void CostProjectNewMsgGroupViewController::viewDidLoad()
{
    BaseNewMsgGroupViewController::viewDidLoad();
    setTitle(QStringLiteral("咨询项目"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The handlers hold a QPointer, which turns null when the screen is destroyed, so a late
    // notification does nothing.
    QPointer<CostProjectNewMsgGroupViewController> self(this);
    m_tokens.append(center.addObserver(CostProjectMsgGroupData::kAddNotification, [self](const Notification &n) {
        if (self)
            self->addMsgGroupData(n);
    }));
    m_tokens.append(center.addObserver(CostProjectMsgGroupData::kDeleteNotification, [self](const Notification &n) {
        if (self)
            self->deleteMsgGroupData(n);
    }));
}

// Runs on going back and again on destruction. Clearing the tokens makes the second run a no-op.
void CostProjectNewMsgGroupViewController::removeObservers()
{
    for (const auto token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

void CostProjectNewMsgGroupViewController::backAction()
{
    BaseNewMsgGroupViewController::backAction();
    removeObservers();
}

void CostProjectNewMsgGroupViewController::addMsgGroupData(const Notification &notification)
{
    // The cast gives null for an object of another model class, and such a notification is
    // ignored.
    const auto row = std::dynamic_pointer_cast<CostProjectMsgGroupData>(QVRJsonModel::modelFromValue(notification.object));
    if (!row)
        return;
    QList<Row> rows = datas();
    for (const Row &each : std::as_const(rows)) {
        const auto project = std::dynamic_pointer_cast<CostProjectMsgGroupData>(each);
        // Compares the whole key, not just the project id. A row already listed stays where it is
        // and the table is not reloaded.
        if (project && project->primaryKeyValue() == row->primaryKeyValue())
            return;
    }
    rows.prepend(row);
    setDatas(rows);
    tableView()->reloadData();
}

void CostProjectNewMsgGroupViewController::deleteMsgGroupData(const Notification &notification)
{
    // Here the notification's object is the bare project id, not a row as in the add notification.
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString pjId = notification.object.toString();
    QList<Row> rows = datas();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto project = std::dynamic_pointer_cast<CostProjectMsgGroupData>(rows.at(i));
        // Stops at the first match, so the loop never goes on over a list whose indexes have
        // shifted.
        if (project && project->pjId == pjId) {
            rows.removeAt(i);
            setDatas(rows);
            tableView()->reloadData();
            return;
        }
    }
}

bool CostProjectNewMsgGroupViewController::shouldUpdateForPushData(qint64 kinds)
{
    // kinds is a bit mask and may carry several kinds at once; only the cost-project bit matters
    // here.
    if (!(kinds & qint64(PelmoViewControllerUpdate::CostProject)))
        return false;
    for (const Row &row : datas())
        row->setShouldCalculateAgainValue(true);
    return true;
}

void CostProjectNewMsgGroupViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    const QList<Row> rows = datas();
    // The index is checked against the current rows, as the list may have changed since the table
    // was drawn.
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    const auto project = std::dynamic_pointer_cast<CostProjectMsgGroupData>(rows.at(indexPath.row));
    if (!project)
        return;
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(kDetailIdentifier);
    if (!detail) {
        Log::info(QStringLiteral("the cost project detail is not part of this build; the row opens nothing"));
        return;
    }
    // The project is wrapped as the base pointer type, and the properties are set before the push
    // so that the detail has them when it is shown.
    detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
    UIViewControllerPelmo::setCoId(detail, project->coId());
    if (project->unReadCount > 0)
        detail->setProperty("firstToProgress", true);
    // With no navigation controller nobody takes the new detail over, so it is released here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
    else
        detail->deleteLater();
}
