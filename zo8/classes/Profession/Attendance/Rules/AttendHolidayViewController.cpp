/*
 * Shows one year's holidays from the local store and asks the server when that year has none
 * stored or when the user refreshes. The arrows change m_year and reload through
 * loadHolidayFromDB(); each load raises m_generation, which ties an answer to the load it was sent
 * for. A tapped row opens the custom workday screen with this screen's lists, and changes made
 * there come back through workdayListChanged and are passed on to this screen's own opener.
 */
#include "AttendHolidayViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendCustomWorkdayViewController.h"
#include "AttendHolidayData.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

// Builds the bar and the table but shows no year yet: the caption and the first load wait for
// viewDidLoad(), which sets m_year. The caption takes the width left between the two 50-wide
// buttons, the table the height below the bar.
AttendHolidayViewController::AttendHolidayViewController(QWidget *parent)
    : BaseViewController(parent), m_table(new TableView(TableView::Style::Plain, this)), m_yearLabel(nullptr)
{
    setObjectName(kIdentifier);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(44);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    bar->setPalette(palette);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto *left = new Button(bar);
    left->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("btn_rili_left"))));
    left->setTitle(QStringLiteral("‹"));
    left->setFixedSize(50, 44);
    auto *right = new Button(bar);
    right->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("btn_rili_right"))));
    right->setTitle(QStringLiteral("›"));
    right->setFixedSize(50, 44);
    m_yearLabel = new Label(bar);
    m_yearLabel->setTextAlignment(Qt::AlignCenter);
    m_yearLabel->setTextFont(ChosenFontScale::font(13));
    m_yearLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    barLayout->addWidget(left);
    barLayout->addWidget(m_yearLabel, 1);
    barLayout->addWidget(right);
    layout->addWidget(bar);
    layout->addWidget(m_table, 1);
    QPointer<AttendHolidayViewController> self(this);
    left->setAction([self] {
        if (self)
            self->leftClick();
    });
    right->setAction([self] {
        if (self)
            self->rightClick();
    });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

// The table is a child widget and is destroyed only after this class's part is gone, so it must
// stop calling back here first.
AttendHolidayViewController::~AttendHolidayViewController()
{
    m_table->setDataSource(nullptr);
    m_table->setDelegate(nullptr);
}

void AttendHolidayViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("国家法定节假日"));
    UIViewControllerPelmo::setBackButton(this);
    m_table->setTableFooterView(new QWidget());
    // The year has to be set before the caption and the load below, which both read it.
    m_year = QDate::currentDate().year();
    m_yearLabel->setText(yearText());
    QPointer<AttendHolidayViewController> self(this);
    // Refresh goes straight to the server, even when the year is already stored.
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("刷新"), [self] {
        if (self)
            self->loadHolidayDetialList();
    });
    loadHolidayFromDB();
}

QString AttendHolidayViewController::yearText() const
{
    return QStringLiteral("%1年").arg(m_year);
}

// Years have no lower bound here, and stepping to a year with nothing stored sends a request by
// itself.
void AttendHolidayViewController::leftClick()
{
    --m_year;
    m_yearLabel->setText(yearText());
    loadHolidayFromDB();
}

void AttendHolidayViewController::rightClick()
{
    ++m_year;
    m_yearLabel->setText(yearText());
    loadHolidayFromDB();
}

// Raising the generation also cancels the display of an answer still on its way. If a request for
// 2025 went out as generation 5 and the user steps to a stored 2024, the generation becomes 6, and
// the late answer no longer replaces the 2024 rows.
void AttendHolidayViewController::loadHolidayFromDB()
{
    ++m_generation;
    const auto stored = AttendHolidayData::storedOfYear(m_year);
    if (stored.isEmpty()) {
        // Emptied before the request, so that the previous year's rows do not stand under the new
        // caption while the answer is awaited or after it fails.
        m_holidays.clear();
        m_table->reloadData();
        loadHolidayDetialList();
        return;
    }
    m_holidays = stored;
    m_table->reloadData();
}

// Year and generation are captured when the request is sent, because m_year may have moved on by
// the time the answer arrives. A year below 1 is requested as the current one.
void AttendHolidayViewController::loadHolidayDetialList()
{
    const int generation = ++m_generation;
    const qint64 year = m_year < 1 ? QDate::currentDate().year() : m_year;
    ProgressHUD::showHUDAddedTo(this, true);
    auto param = ServiceParam::param(kHolidays);
    param->put(QStringLiteral("year"), QString::number(year));
    QPointer<AttendHolidayViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, generation, year](const QVRResponsePtr &response) {
            // Once the screen is closed the answer is dropped whole: it is not stored either.
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            QList<AttendHolidayDataPtr> holidays;
            // No response or no array gives an empty list, and objects of another type are left
            // out.
            const auto objects = response ? response->getArrayObjects(&AttendHolidayData::staticMetaObject) : std::nullopt;
            for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                if (auto holiday = std::dynamic_pointer_cast<AttendHolidayData>(object))
                    holidays << holiday;
            // The answer is the year's whole list: what it no longer holds goes.
            if (!AttendHolidayData::replaceYear(year, holidays))
                Log::info(QStringLiteral("attendance holidays: the year's list was not stored"));
            // The check comes after storing on purpose: the answer is right for the year it was
            // asked for, whichever year is shown now. Only the rows on screen depend on the
            // generation, so stepping back to that year finds it stored.
            if (generation != self->m_generation)
                return;
            self->m_holidays = holidays;
            self->m_table->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            // A failure leaves both the stored year and the rows on screen as they were, and only
            // the message tells of it. After a failed refresh the old list therefore stays
            // readable, while a year with nothing stored stays empty.
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

int AttendHolidayViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_holidays.size());
}

TableViewCell *AttendHolidayViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("listCell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Subtitle, QStringLiteral("listCell"));
    // value() gives a null pointer for a row outside the list, where at() would assert; the cell's
    // texts are then left untouched.
    const AttendHolidayDataPtr holiday = m_holidays.value(indexPath.row);
    if (holiday) {
        cell->textLabel()->setText(QStringLiteral("%1 %2").arg(holiday->name, holiday->date));
        cell->detailTextLabel()->setText(holiday->remark);
    }
    return cell;
}

int AttendHolidayViewController::heightForRow(TableView *, const IndexPath &)
{
    // 55 at the standard size, grown by what the name line (17) and the
    // remark line (12) of the row's style grow.
    return ChosenFontScale::grown(ChosenFontScale::grown(55, 17), 12);
}

void AttendHolidayViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const AttendHolidayDataPtr holiday = m_holidays.value(indexPath.row);
    auto *custom = qobject_cast<AttendCustomWorkdayViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendCustomWorkdayViewController::kIdentifier));
    // All three are needed to open the screen. A controller already created but not pushed has no
    // other owner here, so it is deleted.
    if (!holiday || !custom || !navigationController()) {
        delete custom;
        return;
    }
    // The inputs go in before the push, because the calendar cell is built from them once, on
    // first use. The lists are values, so edits there do not reach this screen's copies by
    // themselves.
    custom->workdayList = workdayList;
    custom->dateList = dateList;
    custom->data = holiday;
    QPointer<AttendHolidayViewController> self(this);
    custom->workdayListChanged = [self](const QVariantList &list) {
        if (!self)
            return;
        // Keeping the new list here lets the next tapped holiday open with the days just edited;
        // the call after it hands the same list one level further up. dateList only travels
        // inwards and has no way back.
        self->workdayList = list;
        if (self->workdayListChanged)
            self->workdayListChanged(list);
    };
    navigationController()->pushViewController(custom, true);
}
