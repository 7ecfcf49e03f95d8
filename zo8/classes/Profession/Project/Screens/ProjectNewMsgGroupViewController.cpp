/*
 * Lists project rows and keeps them current through notifications while the screen exists. Once
 * the view has loaded, three observers feed the list: one prepends a row, one removes a row by
 * project id, and one rebuilds everything from the database. An add or a delete edits a copy taken
 * from datas() and hands it back through setDatas(). The observer tokens are released both by
 * backAction() and by the destructor.
 */
#include "ProjectNewMsgGroupViewController.h"

#include "Profession/Project/Model/ProjectMsgGroupData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "foundation/Log.h"

#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>

ProjectNewMsgGroupViewController::ProjectNewMsgGroupViewController(QWidget *parent)
    : BaseNewMsgGroupViewController(parent)
{
}

ProjectNewMsgGroupViewController::~ProjectNewMsgGroupViewController()
{
    // Covers a screen that is destroyed without backAction() having run.
    removeObservers();
}

const QVRRecordClass *ProjectNewMsgGroupViewController::classForMsgGroup() const
{
    return &QVRRecordClass::of<ProjectMsgGroupData>();
}

void ProjectNewMsgGroupViewController::viewDidLoad()
{
    BaseNewMsgGroupViewController::viewDidLoad();
    setTitle(QStringLiteral("项目"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The notification center keeps these lambdas, so they hold a QPointer, which turns null once
    // the screen is destroyed, instead of relying on a bare this.
    QPointer<ProjectNewMsgGroupViewController> self(this);
    m_tokens.append(center.addObserver(ProjectMsgGroupData::kAddNotification, [self](const Notification &n) {
        if (self)
            self->addMsgGroupData(n);
    }));
    m_tokens.append(center.addObserver(ProjectMsgGroupData::kDeleteNotification, [self](const Notification &n) {
        if (self)
            self->deleteMsgGroupData(n);
    }));
    // The payload is ignored: this event reloads the list from storage instead of changing one
    // row.
    m_tokens.append(center.addObserver(ProjectMsgGroupData::kAlertUpdateNotification, [self](const Notification &) {
        if (self)
            self->updateMsgGroupData();
    }));
}

void ProjectNewMsgGroupViewController::removeObservers()
{
    for (const auto token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    // Emptied so that a second call, from the destructor after backAction(), finds no token to
    // remove again.
    m_tokens.clear();
}

void ProjectNewMsgGroupViewController::backAction()
{
    BaseNewMsgGroupViewController::backAction();
    removeObservers();
}

void ProjectNewMsgGroupViewController::addMsgGroupData(const Notification &notification)
{
    const auto row = std::dynamic_pointer_cast<ProjectMsgGroupData>(QVRJsonModel::modelFromValue(notification.object));
    if (!row)
        return;
    QList<Row> rows = datas();
    // Rows are compared by primary key, not by pjId; if the row is already listed, the list and
    // its order stay untouched.
    for (const Row &each : std::as_const(rows)) {
        const auto project = std::dynamic_pointer_cast<ProjectMsgGroupData>(each);
        if (project && project->primaryKeyValue() == row->primaryKeyValue())
            return;
    }
    rows.prepend(row);
    setDatas(rows);
}

void ProjectNewMsgGroupViewController::deleteMsgGroupData(const Notification &notification)
{
    // A delete names its project by a plain string id; a payload of another type is ignored.
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString pjId = notification.object.toString();
    QList<Row> rows = datas();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto project = std::dynamic_pointer_cast<ProjectMsgGroupData>(rows.at(i));
        if (project && project->pjId == pjId) {
            // Removing shifts the later indexes, which does no harm because the loop ends here,
            // after the first match.
            rows.removeAt(i);
            setDatas(rows);
            tableView()->reloadData();
            return;
        }
    }
}

void ProjectNewMsgGroupViewController::updateMsgGroupData()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Without a hub or a database the rows on screen stay as they are.
    if (!db)
        return;
    QList<Row> rows;
    // Only the login member's rows, latest currentTime first; the order on screen comes from this
    // query.
    const auto records = db->search<ProjectMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=?"), {hub->mid()}),
                                                         QStringLiteral("currentTime desc"), 0, kMaxRows, true);
    for (const auto &record : records) {
        // Counted before the rows are handed over, since didSelectRow() reads unReadCount to
        // decide how the detail opens.
        record->calculateUnReadCount();
        rows.append(record);
    }
    setDatas(rows);
    tableView()->reloadData();
}

bool ProjectNewMsgGroupViewController::shouldUpdateForPushData(qint64 kinds)
{
    // kinds is a bit mask, so a push that mixes Project with other kinds passes too.
    if (!(kinds & qint64(PelmoViewControllerUpdate::Project)))
        return false;
    for (const Row &row : datas())
        row->setShouldCalculateAgainValue(true);
    return true;
}

void ProjectNewMsgGroupViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    const QList<Row> rows = datas();
    // With 3 rows, indexes 0 to 2 pass; an index past the end of the current list opens nothing.
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    const auto project = std::dynamic_pointer_cast<ProjectMsgGroupData>(rows.at(indexPath.row));
    if (!project)
        return;
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(kDetailIdentifier);
    if (!detail) {
        Log::info(QStringLiteral("the project detail screen is not part of this build; the row opens nothing"));
        return;
    }
    // The properties are set before the push, so the detail already has them when it appears. The
    // project travels as a QVRJsonModelPtr, the type a reader of the property must ask for.
    detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
    detail->setProperty("coId", project->coId());
    if (project->unReadCount > 0)
        detail->setProperty("firstToProgress", true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
}
