/*
 * Loads and shows one month, or one date range, of attendance for a member, with a head row and
 * one row per day. viewDidLoad() fixes the mode and the first period, and every load, from
 * opening, refreshing, paging or the month panel, goes through loadDataFromServiceWithPage(). An
 * accepted answer replaces m_attendData, updates m_datas and reloads the table, whose callbacks
 * read those two. m_yearSelect, m_monthSelect and m_ignoreFrom say which period is shown and must
 * be set before a load; m_currentYear belongs to the panel until a month is tapped.
 */
#include "IndividualAttendReportViewController.h"

#include "AttendReportImages.h"
#include "AttendanceData.h"
#include "IndividualAttendReportHeadTableViewCell.h"
#include "IndividualAttendReportTableViewCell.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QDate>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The dimmed area: a tap closes the panel.
class DimView : public QWidget {
public:
    // Alpha 128 of 255 lets about half of the report show through. The class has no Q_OBJECT and
    // so no signals of its own; the tap goes out through the std::function.
    explicit DimView(std::function<void()> tapped, QWidget *parent) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 128));
        setPalette(palette);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

QWidget *panelWhite(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

QWidget *panelLine(QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
    view->setPalette(palette);
    view->setGeometry(frame);
    return view;
}

}  // namespace

IndividualAttendReportViewController::IndividualAttendReportViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

IndividualAttendReportViewController::~IndividualAttendReportViewController() = default;

QVariant IndividualAttendReportViewController::attendDataValue() const
{
    return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m_attendData));
}

void IndividualAttendReportViewController::setAttendDataValue(const QVariant &value)
{
    // Takes a model pointer or a map, which is parsed. Anything else, a null pointer included,
    // leaves m_attendData as it was, so this setter cannot clear it.
    if (auto data = std::dynamic_pointer_cast<AttendanceData>(value.value<std::shared_ptr<QVRJsonModel>>()))
        m_attendData = data;
    else if (value.typeId() == QMetaType::QVariantMap)
        m_attendData = QVRJsonModel::objectFromDictionary<AttendanceData>(value.toMap());
}

void IndividualAttendReportViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    // Opened without a company, the screen reads the current one.
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    // Whether m_attendData is set at this moment decides the mode. An opener that supplies it also
    // has to supply m_year and m_month, since toInt() on empty text would give 0 for both.
    if (m_attendData) {
        navigationItem()->setTitle(QStringLiteral("个人考勤报表"));
    } else {
        // The mode is kept in its own flag because the first answer fills m_attendData in this
        // mode too, so testing that pointer later would no longer tell the two apart.
        m_ownMode = true;
        const QDate today = QDate::currentDate();
        m_year = QString::number(today.year());
        m_month = QString::number(today.month());
        navigationItem()->setTitle(QStringLiteral("我的考勤"));
    }
    // Two years are kept: m_currentYear is what the panel arrows turn, m_yearSelect is what
    // requests and the head row use. monthClick() brings them together again.
    m_currentYear = m_year.toInt();
    m_yearSelect = m_year.toInt();
    m_monthSelect = m_month.toInt();
    // The lambdas hold a QPointer, which becomes null when the screen is destroyed, so a late tap
    // or answer does nothing.
    QPointer<IndividualAttendReportViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("月份"), [self] {
        if (self)
            self->selectMonth();
    });
    tableView()->registerCell(IndividualAttendReportHeadTableViewCell::kIdentifier,
                              [] { return new IndividualAttendReportHeadTableViewCell(); });
    tableView()->registerCell(IndividualAttendReportTableViewCell::kIdentifier,
                              [] { return new IndividualAttendReportTableViewCell(); });
    m_datas.clear();
    loadDataFromServiceWithPage(1, [self] {
        if (self)
            self->endFoot();
    });
}

void IndividualAttendReportViewController::endFoot()
{
    if (footView())
        footView()->loadFinish();
}

void IndividualAttendReportViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    // The HUD put up here is taken down on each way out: answer, error and a request not sent.
    // complete runs on those ways as well, even for a dropped answer, so a refresh control does
    // not go on spinning; it is skipped when the screen is gone.
    ProgressHUD::showHUDAddedTo(this);
    const int size = AttendAdminRequests::pageSize();
    auto param = ServiceParam::param(kReport, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("year"), QString::number(m_yearSelect));
    param->put(QStringLiteral("month"), QString::number(m_monthSelect));
    // In the member's own mode, requests carry no memberId until an answer has filled
    // m_attendData; later ones send the mid that came with it.
    if (m_attendData)
        param->put(QStringLiteral("memberId"), m_attendData->mid);
    if (!m_ignoreFrom && NSStrUtil::notEmptyOrNull(m_from)) {
        param->put(QStringLiteral("fromDate"), m_from);
        param->put(QStringLiteral("toDate"), m_to);
    }
    param->setSize(size);
    const QString shown = shownKey();
    QPointer<IndividualAttendReportViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, page, size, shown, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            // An answer for a month other than the one now shown is dropped.
            if (shown == self->shownKey()) {
                UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                QVariantMap object;
                if (answer && answer->object.typeId() == QMetaType::QVariantMap)
                    object = answer->object.toMap();
                self->m_attendData = QVRJsonModel::objectFromDictionary<AttendanceData>(object);
                QList<RecordPtr> rows;
                for (const QVariant &entry : object.value(QStringLiteral("rList")).toList())
                    if (entry.typeId() == QMetaType::QVariantMap)
                        rows.append(QVRJsonModel::objectFromDictionary<AttendRecordData>(entry.toMap()));
                // Old rows stay on screen until page 1 has arrived and are then replaced; higher
                // pages are appended.
                if (page == 1)
                    self->m_datas.clear();
                self->m_datas.append(rows);
                // Moves on with an accepted answer, so after a failed load the foot control asks
                // for the same page again.
                self->m_currentPage = page;
                // Has to be set before reloadData(), because numberOfSections() reports 0 until
                // then.
                self->m_loadFinish = true;
                self->tableView()->reloadData();
                // A full page is taken to mean that more may follow. With size 20, 7 rows end the
                // list, while exactly 20 lead to one more request, whose empty result ends it.
                if (self->footView())
                    self->footView()->setHasMore(rows.size() == size);
            } else {
                ++self->m_dropped;
            }
            if (complete)
                complete();
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
            if (complete)
                complete();
        });
    if (!sent) {
        ProgressHUD::hideAllHUDsForView(this);
        if (complete)
            complete();
    }
}

QString IndividualAttendReportViewController::shownKey() const
{
    // The third part tells a range from a whole month. Opened on a range in May 2024, the key is
    // 2024-5-0; tapping May makes it 2024-5-1, so a late answer for the range no longer matches.
    return QStringLiteral("%1-%2-%3").arg(m_yearSelect).arg(m_monthSelect).arg(m_ignoreFrom ? 1 : 0);
}

void IndividualAttendReportViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<IndividualAttendReportViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self)
                self->endFoot();
        });
    }
}

// ---- month panel

void IndividualAttendReportViewController::selectMonth()
{
    if (m_showSelect) {
        hideMonthTool();
        return;
    }
    m_showSelect = true;
    if (!m_dimView) {
        QPointer<IndividualAttendReportViewController> self(this);
        m_dimView = new DimView([self] {
            if (self)
                self->hideMonthTool();
        }, this);
        m_dimView->setObjectName(QStringLiteral("monthDimView"));
    }
    // The frame is set at each opening, so it follows a size change since the last one. The dim
    // view is raised before the panel; the other way round it would cover the month buttons and
    // take their taps.
    m_dimView->setGeometry(rect());
    m_dimView->show();
    m_dimView->raise();
    if (!m_selectView)
        m_selectView = defaultTool(QPoint(0, 0));
    // m_monthLabel is created inside defaultTool(), so this must stay after the panel is made. It
    // shows the year last paged to, even if no month was tapped then.
    m_monthLabel->setText(QStringLiteral("%1年").arg(m_currentYear));
    m_selectView->show();
    m_selectView->raise();
}

void IndividualAttendReportViewController::hideMonthTool()
{
    m_showSelect = false;
    if (m_dimView)
        m_dimView->hide();
    if (m_selectView)
        m_selectView->hide();
}

QWidget *IndividualAttendReportViewController::defaultTool(const QPoint &origin)
{
    // The panel is a year bar 44 high over a grid of two rows with six months each. At width 390 a
    // cell is 65 and the panel 174 high.
    const int w = QVRScreen::width();
    const int cell = w / 6;
    QWidget *panel = panelWhite(this);
    panel->setObjectName(QStringLiteral("monthPanel"));
    panel->setGeometry(origin.x(), origin.y(), w, w / 3 + 44);
    QPointer<IndividualAttendReportViewController> self(this);
    auto *left = new Button(panel);
    left->setObjectName(QStringLiteral("yearLeft"));
    left->setImage(QPixmap::fromImage(AttendReportImages::image(QStringLiteral("btn_rili_left"))));
    left->setContentEdgeInsets(QMargins(15, 8, 15, 8));
    left->setGeometry(0, 0, 50, 44);
    left->setAction([self] {
        if (self)
            self->leftClick();
    });
    auto *right = new Button(panel);
    right->setObjectName(QStringLiteral("yearRight"));
    right->setImage(QPixmap::fromImage(AttendReportImages::image(QStringLiteral("btn_rili_right"))));
    right->setContentEdgeInsets(QMargins(15, 8, 15, 8));
    right->setGeometry(w - 50, 0, 50, 44);
    right->setAction([self] {
        if (self)
            self->rightClick();
    });
    m_monthLabel = new Label(panel);
    m_monthLabel->setGeometry(50, 0, w - 100, 44);
    m_monthLabel->setTextAlignment(Qt::AlignCenter);
    m_monthLabel->setTextFont(ChosenFontScale::font(13));
    m_monthLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    panelLine(panel, QRect(0, 44, w, 1));
    QWidget *grid = panelWhite(panel);
    grid->setGeometry(0, 45, w, w / 3);
    for (int month = 1; month <= 12; ++month) {
        // Months count from 1, cells from 0: month 8 gives row 1 and column 1, which is (65, 65)
        // with cells of 65.
        const int r = (month - 1) / 6;
        const int c = (month - 1) % 6;
        auto *button = new Button(QStringLiteral("%1月").arg(month), grid);
        button->setObjectName(QStringLiteral("month%1").arg(month));
        button->setTitleFont(ChosenFontScale::font(14));
        button->setTitleColor(Qt::black);
        button->setGeometry(cell * c, cell * r, cell, cell);
        button->setAction([self, month] {
            if (self)
                self->monthClick(month);
        });
    }
    panelLine(grid, QRect(0, cell, w, 1));
    for (int k = 1; k <= 5; ++k)
        panelLine(grid, QRect(cell * k, 0, 1, 2 * cell));
    return panel;
}

void IndividualAttendReportViewController::leftClick()
{
    // Turns the year on the panel alone; nothing is loaded before a month is tapped. The label is
    // checked because it is null-tested state that defaultTool() fills in.
    --m_currentYear;
    if (m_monthLabel)
        m_monthLabel->setText(QStringLiteral("%1年").arg(m_currentYear));
}

void IndividualAttendReportViewController::rightClick()
{
    ++m_currentYear;
    if (m_monthLabel)
        m_monthLabel->setText(QStringLiteral("%1年").arg(m_currentYear));
}

void IndividualAttendReportViewController::monthClick(int month)
{
    hideMonthTool();
    // These three must be set before the load, which reads them for the request and for its key.
    // With the panel turned back from 2024 to 2023, tapping March asks for year 2023, month 3.
    m_ignoreFrom = true;
    m_monthSelect = month;
    m_yearSelect = m_currentYear;
    QPointer<IndividualAttendReportViewController> self(this);
    loadDataFromServiceWithPage(1, [self] {
        if (self)
            self->endFoot();
    });
}

// ---- table

int IndividualAttendReportViewController::numberOfSections(TableView *)
{
    // There are no sections before the first accepted answer, so no blank head row appears.
    // Afterwards section 0 is the head and section 1 the days.
    return m_loadFinish ? 2 : 0;
}

int IndividualAttendReportViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return m_attendData ? 1 : 0;
    return int(m_datas.size());
}

TableViewCell *IndividualAttendReportViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *head = static_cast<IndividualAttendReportHeadTableViewCell *>(
            tableView->dequeueReusableCell(IndividualAttendReportHeadTableViewCell::kIdentifier));
        // A reused head cell keeps its from and to, so they are cleared after a month was picked;
        // otherwise configuration() would go on showing the old range.
        if (m_ignoreFrom) {
            head->from.clear();
            head->to.clear();
        } else if (NSStrUtil::notEmptyOrNull(m_from)) {
            head->from = m_from;
            head->to = m_to;
        }
        if (m_attendData)
            head->configuration(*m_attendData, QString::number(m_yearSelect), QString::number(m_monthSelect));
        return head;
    }
    auto *row = static_cast<IndividualAttendReportTableViewCell *>(
        tableView->dequeueReusableCell(IndividualAttendReportTableViewCell::kIdentifier));
    // value() gives a default, null pointer for an index outside the list, and the row is then
    // returned without being configured.
    if (const RecordPtr record = m_datas.value(indexPath.row))
        row->configuration(*record);
    return row;
}

int IndividualAttendReportViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return qRound(IndividualAttendReportHeadTableViewCell::height(ChosenFontScale::size()));
    return IndividualAttendReportTableViewCell::height();
}

int IndividualAttendReportViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}

void IndividualAttendReportViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != 1)
        return;
    const RecordPtr record = m_datas.value(indexPath.row);
    if (!record)
        return;
    ViewController *detail = ControllerManager::contains(kDetail)
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(kDetail)
                                 : nullptr;
    // Without a navigation controller nothing would take the new screen over, so it is deleted
    // here; delete on null does nothing.
    if (!detail || !navigationController()) {
        Log::info(QStringLiteral("attendance report: the day detail is not part of this build"));
        delete detail;
        return;
    }
    // The values are set before the push, so they are in place by the time the detail screen is
    // shown. They go by property name, so the detail's class need not be known here.
    detail->setProperty("memberId", m_attendData ? m_attendData->mid : QString());
    detail->setProperty("rDate", record->recordDate);
    // Only the member's own report lets him handle his days.
    if (m_ownMode)
        detail->setProperty("allowEdit", QStringLiteral("1"));
    if (record->extra == AttendRecordData::kOvertime)
        detail->setProperty("extra", QStringLiteral("2"));
    navigationController()->pushViewController(detail, true);
    tableView->reloadData();
}
