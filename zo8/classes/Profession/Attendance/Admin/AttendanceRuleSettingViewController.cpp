#include "AttendanceRuleSettingViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendAdminRequests.h"

#include "Profession/Attendance/Model/ReportRuleData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRRecordClass.h"

#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QSignalBlocker>

namespace {

struct Row {
    const char *identifier;
    const char *title;
};

// Section 1 as a company administrator sees it; a manager sees its first row.
const Row kSection1[] = {{"attendAuth", "谁可以查看考勤报表"},
                         {"attendPublic", "外勤签到记录公开"},
                         {"explain1", "开启后，同事之间可以查看彼此的外勤签到记录"},
                         {"attendManager", "考勤管理员"},
                         {"explain2", "考勤管理员可以管理考勤规则，查看其管理范围内的考勤报表"}};

}  // namespace

AttendanceRuleSettingViewController::AttendanceRuleSettingViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
    makeCell(QStringLiteral("ruleManage"), QStringLiteral("考勤规则"), true);
    makeCell(QStringLiteral("noAttend"), QStringLiteral("不参与考勤人员"), true);
    for (const Row &row : kSection1) {
        const QString identifier = QString::fromLatin1(row.identifier);
        makeCell(identifier, QString::fromUtf8(row.title), !identifier.startsWith(QLatin1String("explain"))
                                                               && identifier != QLatin1String("attendPublic"));
    }
    // The status is the row's value: it stands by the chevron at every width.
    TableViewCell *place =
        makeCell(QStringLiteral("place"), QStringLiteral("位置上报"), true, TableViewCell::CellStyle::Value1);
    m_placeStatus = place->detailTextLabel();
    m_placeStatus->setText(QStringLiteral("未设置"));
    m_placeStatus->setProperty("tag", kPlaceStatusTag);
    m_placeStatus->setTextColor(QColor(0x99, 0x99, 0x99));
    makeCell(QStringLiteral("explain3"), QStringLiteral("开启后，成员的位置将按设置定时上报"), false);

    for (const char *explain : {"explain1", "explain2", "explain3"}) {
        TableViewCell *cell = m_cells.value(QString::fromLatin1(explain));
        cell->textLabel()->setTextFont(ChosenFontScale::font(12));
        cell->textLabel()->setTextColor(QColor(0x99, 0x99, 0x99));
        cell->textLabel()->setNumberOfLines(0);
    }
    TableViewCell *publicCell = m_cells.value(QStringLiteral("attendPublic"));
    publicCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_publicSwitch = new Switch(publicCell);
    publicCell->setAccessoryView(m_publicSwitch);
    QPointer<AttendanceRuleSettingViewController> self(this);
    m_publicSwitch->setValueChangedHandler([self](bool on) {
        if (self)
            self->publicSwitchChange(on);
    });
}

AttendanceRuleSettingViewController::~AttendanceRuleSettingViewController() = default;

TableViewCell *AttendanceRuleSettingViewController::makeCell(const QString &identifier, const QString &title, bool opens,
                                                             TableViewCell::CellStyle style)
{
    // The cells live with the page, kept out of sight until the table takes them.
    static const char *kHolder = "attendAdminCells";
    auto *holder = findChild<QWidget *>(QLatin1String(kHolder), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QWidget(this);
        holder->setObjectName(QLatin1String(kHolder));
        holder->hide();
    }
    auto *cell = new TableViewCell(style, identifier, holder);
    cell->textLabel()->setText(title);
    cell->textLabel()->setWordWrap(true);
    if (opens)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_cells.insert(identifier, cell);
    return cell;
}

void AttendanceRuleSettingViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("管理"));
    tableView()->setTableFooterView(new QWidget());
    const QString current = PelmoMainModule::mainModule()->coId();
    // A member without a stored colleague record counts as a manager.
    if (AttendAdminRequests::ownRole(current).value_or(0) < 3) {
        m_isAttendManager = true;
        loadRange();
    }
    if (isCompanyAdministrator())
        loadCoLocation();
    loadStatus();
    // The reporting row reads the stored rule as it is laid out.
    QPointer<AttendanceRuleSettingViewController> self(this);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Attendance}, nullptr, [self] {
            if (self)
                self->tableView()->reloadData();
        });
}

bool AttendanceRuleSettingViewController::isCompanyAdministrator() const
{
    QString coId = UIViewControllerPelmo::coId(this);
    if (coId.isEmpty())
        coId = PelmoMainModule::mainModule()->coId();
    return AttendAdminRequests::ownRole(coId).value_or(0) > 2;
}

void AttendanceRuleSettingViewController::loadRange()
{
    QPointer<AttendanceRuleSettingViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kRange, UIViewControllerPelmo::coId(this)),
        [self](const QVRResponsePtr &response) {
            if (self)
                self->m_manageDeparts = AttendAdminRequests::rangeOf(AttendAdminRequests::listOf(response)).departments;
        },
        [self](const QVRResponsePtr &response) {
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void AttendanceRuleSettingViewController::loadCoLocation()
{
    QPointer<AttendanceRuleSettingViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kCoLocation, PelmoMainModule::mainModule()->coId()),
        [self](const QVRResponsePtr &response) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!self || !answer)
                return;
            self->m_isCoLocation = answer->object.toString() == QLatin1String("1");
            self->tableView()->reloadData();
        },
        [](const QVRResponsePtr &) {});
}

void AttendanceRuleSettingViewController::loadStatus()
{
    QPointer<AttendanceRuleSettingViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kPublicStatus, PelmoMainModule::mainModule()->coId()),
        [self](const QVRResponsePtr &response) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!self || !answer || !self->m_publicSwitch)
                return;
            const QVariantMap object = answer->object.toMap();
            const QSignalBlocker quiet(self->m_publicSwitch);
            self->m_publicSwitch->setOn(object.value(QStringLiteral("isPublic")).toInt() == 1);
        },
        [](const QVRResponsePtr &) {});
}

void AttendanceRuleSettingViewController::publicSwitchChange(bool on)
{
    m_publicSwitch->setEnabled(false);
    auto param = ServiceParam::param(kSetPublic, PelmoMainModule::mainModule()->coId());
    param->put(QStringLiteral("isPublic"), on ? QStringLiteral("1") : QStringLiteral("2"));
    QPointer<AttendanceRuleSettingViewController> self(this);
    QPointer<Switch> control(m_publicSwitch);
    const bool sent = AttendAdminRequests::send(
        param,
        [control](const QVRResponsePtr &) {
            if (control)
                control->setEnabled(true);
        },
        [self, control, on](const QVRResponsePtr &response) {
            // A refused change shows the state the server still holds.
            if (control) {
                const QSignalBlocker quiet(control);
                control->setOn(!on);
                control->setEnabled(true);
            }
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    if (!sent) {
        const QSignalBlocker quiet(m_publicSwitch);
        m_publicSwitch->setOn(!on);
        m_publicSwitch->setEnabled(true);
    }
}

QString AttendanceRuleSettingViewController::identifierAt(const IndexPath &indexPath) const
{
    switch (indexPath.section) {
    case 0:
        return indexPath.row == 0 ? QStringLiteral("ruleManage") : QStringLiteral("noAttend");
    case 1:
        return indexPath.row >= 0 && indexPath.row < int(std::size(kSection1))
                   ? QString::fromLatin1(kSection1[indexPath.row].identifier)
                   : QString();
    case 2:
        return indexPath.row == 0 ? QStringLiteral("place") : QStringLiteral("explain3");
    default:
        return {};
    }
}

int AttendanceRuleSettingViewController::numberOfSections(TableView *)
{
    return 3;
}

int AttendanceRuleSettingViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 2;
    if (section == 1)
        return isCompanyAdministrator() ? int(std::size(kSection1)) : 1;
    return m_isCoLocation ? 2 : 0;
}

TableViewCell *AttendanceRuleSettingViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    const QString identifier = identifierAt(indexPath);
    if (identifier == QLatin1String("place"))
        updatePlaceStatus();
    return m_cells.value(identifier);
}

void AttendanceRuleSettingViewController::updatePlaceStatus()
{
    if (!PelmoMainModule::mainModule()->dbModule())
        return;
    const QString me = PelmoMainModule::mainModule()->mid();
    const QString current = PelmoMainModule::mainModule()->coId();
    const auto rows = QVRRecordClass::of<ReportRuleData>().searchWithWhere(
        QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {me, current}), QString(), 0, 1);
    if (rows.isEmpty())
        return;
    const auto rule = std::dynamic_pointer_cast<ReportRuleData>(rows.first());
    if (rule && rule->aOpen == QLatin1String("1"))
        m_placeStatus->setText(QStringLiteral("已开启"));
    else if (rule && rule->aOpen == QLatin1String("2"))
        m_placeStatus->setText(QStringLiteral("已关闭"));
}

int AttendanceRuleSettingViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    // A note wraps at the chosen size, its row growing past the designed
    // height when its lines need it (the cell keeps 15 points each side).
    const QString identifier = identifierAt(indexPath);
    const TableViewCell *cell = m_cells.value(identifier);
    if (!cell || !identifier.startsWith(QLatin1String("explain")))
        return kRowHeight;
    const int width = tableView && tableView->width() > 0 ? tableView->width() : QVRScreen::width();
    return qMax(kRowHeight, cell->textLabel()->heightForWidth(width - 30) + 12);
}

int AttendanceRuleSettingViewController::heightForHeaderInSection(TableView *, int section)
{
    return section < 2 ? 20 : 0;
}

QWidget *AttendanceRuleSettingViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section >= 2)
        return nullptr;
    auto *header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    header->setPalette(palette);
    return header;
}

void AttendanceRuleSettingViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const QString identifier = identifierAt(indexPath);
    if (identifier == QLatin1String("ruleManage"))
        open(kRulesManage);
    else if (identifier == QLatin1String("noAttend"))
        open(kNotAttend);
    else if (identifier == QLatin1String("attendAuth") || identifier == QLatin1String("attendManager"))
        open(identifier);
    else if (identifier == QLatin1String("place") || identifier == QLatin1String("explain3"))
        open(kReportedPosition);
}

void AttendanceRuleSettingViewController::open(const QString &what)
{
    const bool managers = what == QLatin1String("attendManager");
    const bool viewers = what == QLatin1String("attendAuth");
    const QString identifier = managers || viewers ? kManagerList : what;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!next || !navigationController()) {
        Log::info(QStringLiteral("attendance administration: %1 is not part of this build").arg(identifier));
        delete next;
        return;
    }
    if (identifier == kNotAttend)
        next->setProperty("noConfigure", QStringLiteral("1"));
    if (managers || viewers)
        next->setProperty("manageResult", viewers ? 1 : 0);
    if (identifier == kReportedPosition) {
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(next)) {
            QPointer<AttendanceRuleSettingViewController> self(this);
            comm->setFinishActionCallback([self](const QVariant &) {
                if (self)
                    self->tableView()->reloadData();
            });
        }
    }
    UIViewControllerPelmo::setCoId(next, UIViewControllerPelmo::coId(this));
    navigationController()->pushViewController(next, true);
}
