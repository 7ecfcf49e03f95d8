/*
 * Shows one member's counts in a table of four fixed rows and opens the client list behind a
 * tapped count. The rows are built once when the view loads, stay hidden while the counts are
 * requested, and are filled when the answer comes. A statistic type number ties everything
 * together: it selects the record field, keys the count button and travels on to the client list.
 * The opener's record supplies the member and must be set before the view loads, because the
 * request goes out from there. The table callbacks only read the finished rows and their stored
 * heights.
 */
#include "CRMStatisticalDetailsViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/CRM/Admin/CRMAdminRequests.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "Network/NetworkUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The record field each statistic type shows.
const QMap<quint64, const char *> &statisticFields()
{
    // Each type given to makeRow needs an entry here, since the field name serves both as the
    // button's object name and as the property its text is read from. There is no type 14; the
    // numbers go from 13 to 15.
    static const QMap<quint64, const char *> fields{
        {1, "dayAddcustomerCount"},   {2, "dayAddcustomermsgCount"},   {3, "dayMakeabargainCount"},
        {4, "weekAddcustomerCount"},  {5, "weekAddcustomermsgCount"},  {6, "weekMakeabargainCount"},
        {7, "monthAddcustomerCount"}, {8, "monthAddcustomermsgCount"}, {9, "monthMakeabargainCount"},
        {10, "firstvisitCount"},      {11, "intentionCount"},          {12, "offerpriceCcount"},
        {13, "makeabargainCount"},    {15, "postponeCount"}};
    return fields;
}

// Reads the field by name through the meta object, so the names in the map must match the record's
// declared properties exactly. Type 4, for example, reads "weekAddcustomerCount". A name the
// record does not declare gives an empty text.
QString statisticText(const CRMStatisticsData &data, quint64 type)
{
    const QMetaObject *meta = &CRMStatisticsData::staticMetaObject;
    const int at = meta->indexOfProperty(statisticFields().value(type));
    return at < 0 ? QString() : meta->property(at).readOnGadget(&data).toString();
}
}

CRMStatisticalDetailsViewController::CRMStatisticalDetailsViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

CRMStatisticalDetailsViewController::~CRMStatisticalDetailsViewController() = default;

void CRMStatisticalDetailsViewController::setDatasValue(const QVariant &value)
{
    // A variant of another type yields a null pointer here; viewDidLoad puts an empty record in
    // its place. Setting the value does not send a new request.
    m_datas = value.value<CRMStatisticsDataPtr>();
}

Button *CRMStatisticalDetailsViewController::countButton(quint64 type) const
{
    return m_buttons.value(type);
}

void CRMStatisticalDetailsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("更多统计"));
    // Qt fills a child widget with its palette's Window colour only when auto fill is on; without
    // it the grey set below would not be painted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    setPalette(palette);
    // The request and the list action read m_datas without a check, so an opener that set nothing
    // gets an empty record.
    if (!m_datas)
        m_datas = std::make_shared<CRMStatisticsData>();
    // The order of these appends is the order in the table. The numbers 133, 128 and 190 are
    // heights before the chosen font size is added.
    m_rows.append(makeRow(QStringLiteral("昨日"),
                          {{1, QStringLiteral("新增客户")}, {2, QStringLiteral("拜访客户")}, {3, QStringLiteral("成交客户")}},
                          133));
    m_rows.append(makeRow(QStringLiteral("本周"),
                          {{4, QStringLiteral("新增客户")}, {5, QStringLiteral("拜访客户")}, {6, QStringLiteral("成交客户")}},
                          128));
    m_rows.append(makeRow(QStringLiteral("本月"),
                          {{7, QStringLiteral("新增客户")}, {8, QStringLiteral("拜访客户")}, {9, QStringLiteral("成交客户")}},
                          128));
    m_rows.append(makeRow(QStringLiteral("客户状态"),
                          {{10, QStringLiteral("潜在")},
                           {11, QStringLiteral("意向")},
                           {12, QStringLiteral("报价")},
                           {13, QStringLiteral("成交")},
                           {15, QStringLiteral("暂缓")}},
                          190));
    // Needs the status row to exist: the note goes into the column layout makeRow gave it, below
    // the panel of counts.
    m_reportDate = new Label(m_rows.last()->contentView());
    m_reportDate->setObjectName(QStringLiteral("report_date"));
    m_reportDate->setTextColor(QColor(0x90, 0x90, 0x95));
    m_reportDate->setTextFont(ChosenFontScale::font(12));
    m_rows.last()->contentView()->layout()->addWidget(m_reportDate);
    // Only the growth of the 12-point note is added, so its ungrown height has to fit in the 190
    // passed above.
    m_rows.last()->setProperty("rowHeight",
                               m_rows.last()->property("rowHeight").toInt() + ChosenFontScale::grown(0, 12.0));
    // Nothing shows until the counts have come.
    setShown(false);
    // Sent last, since the answer fills the buttons and the note and shows the rows; hiding them
    // after it could undo that.
    loadStatisticsDataFromService();
}

// Builds a complete row and enters its buttons in m_buttons, but leaves appending the row to the
// caller. That append must come before the next call: the reuse identifier is taken from the size
// of m_rows, giving statisticsRow0 to statisticsRow3.
TableViewCell *CRMStatisticalDetailsViewController::makeRow(const QString &title,
                                                            const QList<QPair<quint64, QString>> &counts, int height)
{
    // Its own reuse identifier keeps the table from dropping the row.
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default,
                                   QStringLiteral("statisticsRow%1").arg(m_rows.size()), this);
    // A child widget shows together with its parent unless hidden, so the cell would appear on the
    // screen before the table has placed it.
    cell->hide();
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The row grows by what its count line and its two 17-point captions
    // (the row's and the counts') grow at the chosen size.
    const int captionGrowth = ChosenFontScale::grown(0, 17.0);
    // Kept as a dynamic property for heightForRow. If a 22-point line grows by 4 and a 17-point
    // line by 3, a row of 133 becomes 133 + 4 + 2 * 3 = 143.
    cell->setProperty("rowHeight", ChosenFontScale::grown(height, 22.0) + 2 * captionGrowth);
    auto *column = new QVBoxLayout(cell->contentView());
    column->setContentsMargins(15, 8, 15, 8);
    auto *caption = new Label(title);
    caption->setTextColor(QColor(0x33, 0x33, 0x33));
    column->addWidget(caption);
    // A framed panel around the counts of the row.
    auto *panel = new QWidget();
    panel->setObjectName(QStringLiteral("panel"));
    // The #panel selector keeps border and background off the labels and buttons inside the panel.
    panel->setStyleSheet(QStringLiteral("#panel{border:1px solid #E6E6E7;border-radius:3px;background:white;}"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    QPointer<CRMStatisticalDetailsViewController> self(this);
    // As many columns as counts puts them all on one line: with five statuses, i / 5 stays 0 and i
    // % 5 runs from 0 to 4. An empty list never reaches the division.
    const int perRow = int(counts.size());
    for (int i = 0; i < counts.size(); ++i) {
        const quint64 type = counts.at(i).first;
        auto *box = new QVBoxLayout();
        // Starts without a title; initStatisticalDetails sets it once the counts are there.
        auto *count = new Button(QString());
        count->setObjectName(QString::fromLatin1(statisticFields().value(type)));
        count->setTitleColor(QColor(0x2D, 0x8C, 0xF0));
        count->setTitleFont(ChosenFontScale::font(22));
        // The type is captured by value, so each button keeps its own number after the loop has
        // moved on.
        count->setAction([self, type] {
            if (self)
                self->statisticalDetailsListAction(type);
        });
        auto *name = new Label(counts.at(i).second);
        name->setTextAlignment(Qt::AlignCenter);
        name->setTextColor(QColor(0x90, 0x90, 0x95));
        box->addWidget(count);
        box->addWidget(name);
        grid->addLayout(box, i / perRow, i % perRow);
        // A type may stand in one row only: a second insert would replace the first button, which
        // would then never get its count.
        m_buttons.insert(type, count);
    }
    column->addWidget(panel);
    return cell;
}

// Hides the contents rather than the cells, so the rows keep their place and height while empty.
void CRMStatisticalDetailsViewController::setShown(bool shown)
{
    for (TableViewCell *row : std::as_const(m_rows))
        row->contentView()->setVisible(shown);
}

void CRMStatisticalDetailsViewController::loadStatisticsDataFromService()
{
    auto param = ServiceParam::param(1525, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("oid"), m_datas->oId);
    // The answer may come after the screen is gone. The guarded pointer is null by then, and both
    // callbacks return before touching a member.
    QPointer<CRMStatisticalDetailsViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMAdminRequests::send(
                  param, this,
                  [self](const QVRResponsePtr &response) {
                      if (!self)
                          return;
                      // Comes before the answer is examined, so an unusable answer ends the
                      // progress display too.
                      ProgressHUD::hideAllHUDsForView(self, true);
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      // Becomes null when the response is of another kind or holds no such record.
                      // Nothing is redrawn then: on a first load the rows stay hidden, on a later
                      // one the old counts remain.
                      self->m_statisticsData = answer ? std::dynamic_pointer_cast<CRMStatisticsData>(
                                                            answer->getSingleObject(&CRMStatisticsData::staticMetaObject))
                                                      : nullptr;
                      if (!self->m_statisticsData)
                          return;
                      // The counts show as the server computed them now; the
                      // member is the opener's.
                      self->m_statisticsData->oId = self->m_datas->oId;
                      self->initStatisticalDetails();
                  },
                  [self](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      ProgressHUD::hideAllHUDsForView(self, true);
                      // The rows are left as they were, hidden if no counts have come before.
                      CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
                  }));
}

void CRMStatisticalDetailsViewController::initStatisticalDetails()
{
    if (!m_statisticsData)
        return;
    setShown(true);
    // Goes over the buttons rather than the record's fields, so a new count appears here as soon
    // as makeRow has added its button.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setTitle(CRMStatisticsData::countText(statisticText(*m_statisticsData, it.key())));
    const QString report = m_statisticsData->reportDate;
    // The date is a number in text form. An empty one blanks the note, where converting it would
    // give 0 and show the time for that.
    m_reportDate->setText(NSStrUtil::notEmptyOrNull(report)
                              ? QStringLiteral("注:更新时间%1").arg(QVRTimeUtil::getTimeStr1(report.toLongLong()))
                              : QString());
    tableView()->reloadData();
}

void CRMStatisticalDetailsViewController::statisticalDetailsListAction(quint64 type)
{
    if (!NetworkUtil::getNetworkStatue()) {
        QWidget *key = Window::keyWindow();
        CRMAdminRequests::toast(key ? key : static_cast<QWidget *>(this),
                                QStringLiteral("网络连接异常，请检查网络设置是否正常!"));
        return;
    }
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(
        QStringLiteral("CRMStatisticalDetailsListViewController"));
    // Until it is pushed the new screen has no other owner here, so it is deleted when there is no
    // navigation controller. Deleting null does nothing.
    if (!list || !navigationController()) {
        delete list;
        return;
    }
    // The three values are set by property name and before the push, so the list has them when it
    // comes up.
    list->setProperty("oId", m_datas->oId);
    // The opener's set of counts, else the one just loaded.
    const QString countId = !m_datas->countId.isEmpty() || !m_statisticsData ? m_datas->countId
                                                                              : m_statisticsData->countId;
    // With "5" from the opener and "7" loaded, "5" goes on; with an empty opener's id, "7" does.
    // Before any answer the opener's id is passed even if empty.
    list->setProperty("countId", countId);
    list->setProperty("type", type);
    navigationController()->pushViewController(list, true);
}

int CRMStatisticalDetailsViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

TableViewCell *CRMStatisticalDetailsViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    // Hands out the same cell each time, so its buttons keep their titles across reloads. A row
    // outside the list gives null.
    return m_rows.value(indexPath.row);
}

int CRMStatisticalDetailsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const TableViewCell *row = m_rows.value(indexPath.row);
    return row ? row->property("rowHeight").toInt() : 0;
}
