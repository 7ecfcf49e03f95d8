/*
 * Lets the login user edit the current company's position reporting in a two-section table, with
 * the switch on top and the details below. m_isPlace and m_reportTime hold the edit: the loaded
 * answer, the switch and the action sheet write them and then reload the table, which reads its
 * row count and time text from them. Nothing is sent until achieveAction turns the two fields into
 * request parameters. Both the load and the save answer pass through storeRule, which replaces the
 * local row.
 */
#include "ReportedPositionTableViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Attendance/Model/ReportRuleData.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"

#include <QPointer>
#include <QSignalBlocker>

ReportedPositionTableViewController::ReportedPositionTableViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    // The three cells are built once and handed out again by cellForRow, so the switch keeps its
    // state over reloadData. The hidden holder is their first parent, which keeps them from being
    // windows of their own or showing over the screen.
    auto *holder = new QWidget(this);
    holder->hide();
    m_placeCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("place"), holder);
    m_placeCell->textLabel()->setText(QStringLiteral("位置上报"));
    m_placeCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_switch = new Switch(m_placeCell);
    m_placeCell->setAccessoryView(m_switch);
    // A QPointer turns null when the controller is destroyed, so a handler or a late network
    // answer can test it before touching members.
    QPointer<ReportedPositionTableViewController> self(this);
    m_switch->setValueChangedHandler([self](bool on) {
        if (self)
            self->valuePlaceAction(on);
    });
    m_timeCell = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("placeTime"), holder);
    m_timeCell->textLabel()->setText(QStringLiteral("上报时间"));
    m_timeCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_noPlaceCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("noPlace"), holder);
    m_noPlaceCell->textLabel()->setText(QStringLiteral("无须上报位置成员"));
    m_noPlaceCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
}

ReportedPositionTableViewController::~ReportedPositionTableViewController() = default;

void ReportedPositionTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("设置"));
    tableView()->setTableFooterView(new QWidget());
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { achieveAction(); });
    loadLocationConfigure();
}

// Deletes the old row and inserts the new one, so a first rule and a changed one take the same
// path. It is static because a save can be answered after the screen is gone. A null rule or a
// missing database leaves the storage as it was.
void ReportedPositionTableViewController::storeRule(const std::shared_ptr<ReportRuleData> &rule)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub->dbModule();
    if (!rule || !db)
        return;
    const QString me = hub->mid();
    // The delete below finds rows by userMid, temp and coId. These fields must be set before the
    // insert, or the next call would miss this row and leave two rules for one company.
    rule->mid = me;
    rule->setUserMid(me);
    rule->temp = false;
    // A company already in the rule wins, and the hub's is only the fallback. This has to be
    // settled first, since the where clause uses coId.
    if (rule->storedCoId().isEmpty())
        rule->setCoId(hub->coId());
    // A first switch-on must reach the tracker: with no row yet, one is made.
    db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"),
                                   {me, QStringLiteral("0"), rule->coId()}));
    rule->inserToStorage();
}

// Fills the fields from the first rule of the answer. Without a network module nothing is asked
// and the fields keep their defaults. An answer without rules changes neither field, but the
// switch and the table are still refreshed from them.
void ReportedPositionTableViewController::loadLocationConfigure()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub->networkModule();
    if (!network)
        return;
    QPointer<ReportedPositionTableViewController> self(this);
    network->baseNetworkTask(
        ServiceParam::param(kLoadRule, hub->coId()),
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto rules = response ? response->getArrayObjects(&ReportRuleData::staticMetaObject) : std::nullopt;
            if (rules && !rules->isEmpty()) {
                const auto rule = std::dynamic_pointer_cast<ReportRuleData>(rules->first());
                // Only aOpen 1 counts as on; another value, or an object of another type, means
                // off. For example, aOpen 1 with aTimeType 2 gives an open section showing
                // kWorkHours. A time type other than 1 or 2 leaves m_reportTime unchanged.
                if (rule && rule->aOpen.toInt() == 1) {
                    self->m_isPlace = true;
                    if (rule->aTimeType.toInt() == 1)
                        self->m_reportTime = kAllDay;
                    else if (rule->aTimeType.toInt() == 2)
                        self->m_reportTime = kWorkHours;
                } else {
                    self->m_isPlace = false;
                }
                if (rule && rule->storedCoId().isEmpty())
                    rule->setCoId(PelmoMainModule::mainModule()->coId());
                storeRule(rule);
            }
            // A loaded value must not count as the user's change, because valuePlaceAction would
            // put kWorkHours over a loaded kAllDay. The blocker mutes the switch's Qt signals
            // until the end of the scope, so it has to exist before setOn.
            const QSignalBlocker quiet(self->m_switch);
            self->m_switch->setOn(self->m_isPlace);
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

// Switching on preselects kWorkHours, so saving right away sends a time type. Switching off clears
// the time, so an earlier kAllDay does not come back when the switch is turned on again.
void ReportedPositionTableViewController::valuePlaceAction(bool on)
{
    m_isPlace = on;
    m_reportTime = on ? kWorkHours : QString();
    tableView()->reloadData();
}

void ReportedPositionTableViewController::chooseReportTime(const QString &title)
{
    // The sheet reports its choice by title, so a title other than the two options leaves the time
    // as it is.
    if (title == kAllDay || title == kWorkHours)
        m_reportTime = title;
    tableView()->reloadData();
}

// Sends the edit and closes the screen on success; on failure the screen stays open with a toast
// and the edit intact. On with kAllDay is sent as aOpen 1 and aTimeType 1, while off is sent as
// aOpen 2 without a time type.
void ReportedPositionTableViewController::achieveAction()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kSaveRule, hub->coId());
    if (m_isPlace) {
        param->put(QStringLiteral("aOpen"), QStringLiteral("1"));
        if (m_reportTime == kAllDay)
            param->put(QStringLiteral("aTimeType"), QStringLiteral("1"));
        else if (m_reportTime == kWorkHours)
            param->put(QStringLiteral("aTimeType"), QStringLiteral("2"));
    } else {
        param->put(QStringLiteral("aOpen"), QStringLiteral("2"));
    }
    QPointer<ReportedPositionTableViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            auto rule = response ? std::dynamic_pointer_cast<ReportRuleData>(
                                       response->getSingleObject(&ReportRuleData::staticMetaObject))
                                 : nullptr;
            // Stored before the check of self, so a saved rule reaches the local row even when the
            // user has left the screen. An answer without a usable rule skips this but still
            // closes the screen.
            if (rule) {
                rule->setCoId(PelmoMainModule::mainModule()->coId());
                storeRule(rule);
            }
            if (!self)
                return;
            // The callback runs while this controller is still on the navigation stack; the pop
            // comes last.
            if (const auto done = self->finishActionCallback())
                done(QVariant());
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

bool ReportedPositionTableViewController::offersNotAttend() const
{
    // The list of members who need not report comes with its own screen.
    return ControllerManager::contains(kNotAttendIdentifier);
}

int ReportedPositionTableViewController::numberOfSections(TableView *)
{
    return 2;
}

// The second section has no rows while reporting is off, and otherwise the time row, followed by
// the member row if its screen is registered. cellForRow and didSelectRow rely on this order.
int ReportedPositionTableViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    if (!m_isPlace)
        return 0;
    return offersNotAttend() ? 2 : 1;
}

TableViewCell *ReportedPositionTableViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return m_placeCell;
    if (indexPath.row == 0) {
        // The text is set on each request, which is why a reloadData is enough after m_reportTime
        // changes.
        m_timeCell->detailTextLabel()->setText(m_reportTime);
        return m_timeCell;
    }
    return m_noPlaceCell;
}

int ReportedPositionTableViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

// The second header shrinks to 0 along with its rows, so no gap is left under the switch when
// reporting is off.
int ReportedPositionTableViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 || m_isPlace ? 10 : 0;
}

void ReportedPositionTableViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != 1)
        return;
    if (indexPath.row == 0) {
        QPointer<ReportedPositionTableViewController> self(this);
        auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {kAllDay, kWorkHours},
                                      [self](int, const QString &title) {
                                          if (self)
                                              self->chooseReportTime(title);
                                      });
        sheet->show(this);
        return;
    }
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(kNotAttendIdentifier);
    // The new controller has no owner until it is pushed, so it is deleted when there is no
    // navigation controller. Deleting null does nothing.
    if (!next || !navigationController()) {
        delete next;
        return;
    }
    // Set before the push, so the value is already there when the screen is shown.
    next->setProperty("noConfigure", QStringLiteral("2"));
    navigationController()->pushViewController(next, true);
}
