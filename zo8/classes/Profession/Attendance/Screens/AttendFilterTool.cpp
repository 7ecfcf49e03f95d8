#include "AttendFilterTool.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "component/control/VNDatePicker.h"
#include "utils/ChangeFontLabel.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

namespace filtertool {

qint64 stampOf(const QDateTime &day)
{
    return day.toSecsSinceEpoch() * 1000;
}

}  // namespace filtertool

AttendFilterTool *AttendFilterTool::defaultFilterTool()
{
    auto *tool = new AttendFilterTool();
    const QVRTimeUtil::Fields now = QVRTimeUtil::fieldsForSeconds(QVRTimeUtil::nowSeconds());
    tool->m_oringinFromDate = QVRTimeUtil::localDateTime(QDate(now.year, now.month, 1), QTime(0, 0));
    tool->m_oringinToDate = QVRTimeUtil::localDateTime(QDate(now.year, now.month, now.day), QTime(0, 0));
    tool->resetAction();
    tool->setGeometry(0, 0, QVRScreen::width(), QVRScreen::height() - 64);
    return tool;
}

AttendFilterTool::AttendFilterTool(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    build();
}

VNDatePicker *AttendFilterTool::picker() const { return m_picker; }

AttendFilterTool::~AttendFilterTool()
{
    delete m_picker;
}

void AttendFilterTool::build()
{
    const int w = QVRScreen::width();
    m_searchBar = new SearchBar(this);
    m_searchBar->setPlaceholder(QStringLiteral("搜索成员"));
    m_searchBar->setStyleSheet(QStringLiteral("border: 0.5px solid #E5E5E5;"));
    m_searchBar->setGeometry(0, 0, w, 44);
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setBeginEditingHandler([this] { m_resultTable->show(); m_resultTable->raise(); });
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchTextDidChange(text); });
    m_searchBar->setCancelButtonHandler([this] { searchCancel(); });

    auto *dateLabel = new Label(QStringLiteral("日期"), this);
    dateLabel->setTextFont(UIStyle::font(14));
    dateLabel->setGeometry(15, 60, 60, 32);
    m_datePicker1 = new Button(this);
    m_datePicker1->setObjectName(QStringLiteral("datePicker1"));
    m_datePicker1->setGeometry(75, 60, (w - 120) / 2, 32);
    m_datePicker1->setAction([this] { datepicker1Action(); });
    auto *to = new Label(QStringLiteral("至"), this);
    to->setTextAlignment(Qt::AlignCenter);
    to->setGeometry(75 + (w - 120) / 2, 60, 30, 32);
    m_datePicker2 = new Button(this);
    m_datePicker2->setObjectName(QStringLiteral("datePicker2"));
    m_datePicker2->setGeometry(105 + (w - 120) / 2, 60, (w - 120) / 2, 32);
    m_datePicker2->setAction([this] { datepicker2Action(); });
    for (Button *b : {m_datePicker1, m_datePicker2}) {
        b->setTitleFont(UIStyle::font(14));
        b->setTitleColor(QColor(0x595959));
        b->setBackgroundColor(QColor(0xF2F2F2));
        b->setCornerRadius(3);
    }

    m_statusLabel = new Label(QStringLiteral("打卡状态"), this);
    m_statusLabel->setTextFont(UIStyle::font(14));
    m_statusLabel->setGeometry(15, 108, 100, 24);
    static const char *const titles[] = {"迟到", "早退", "范围外", "新设备", "未打卡", "加班", "未签退"};
    const int bw = (w - 30 - 30) / 4;
    for (int i = 0; i < 7; ++i) {
        auto *b = new Button(QString::fromUtf8(titles[i]), this);
        b->setObjectName(QStringLiteral("status%1").arg(i + 1));
        b->setTitleFont(UIStyle::font(13));
        b->setCornerRadius(3);
        b->setGeometry(15 + (i % 4) * (bw + 10), 140 + (i / 4) * 42, bw, 32);
        const int code = i + 1;
        b->setAction([this, code] { statusClick(code); });
        setButtonLook(b, false);
        m_statusButtons.append(b);
    }

    auto *reset = new Button(QStringLiteral("重置"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    reset->setGeometry(15, 240, (w - 40) / 2, 40);
    reset->setTitleColor(QColor(0x595959));
    reset->setBackgroundColor(QColor(0xF2F2F2));
    reset->setAction([this] { resetAction(); });
    auto *confirm = new Button(QStringLiteral("确定"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setGeometry(25 + (w - 40) / 2, 240, (w - 40) / 2, 40);
    confirm->setTitleColor(Qt::white);
    confirm->setBackgroundColor(QColor(0x45AEFF));
    confirm->setAction([this] { confirmAction(); });

    // The panel stands in for a layout file: its texts take the chosen size,
    // and the caption grows with its line.
    ChangeFontLabel::applySelectedFontSize(this);
    for (QWidget *view : {static_cast<QWidget *>(dateLabel), static_cast<QWidget *>(to),
                          static_cast<QWidget *>(m_datePicker1), static_cast<QWidget *>(m_datePicker2)})
        view->resize(view->width(), qMax(32, view->fontMetrics().height()));
    m_statusLabel->resize(100, qMax(24, m_statusLabel->fontMetrics().height()));

    m_resultTable = new TableView(TableView::Style::Plain, this);
    m_resultTable->setObjectName(QStringLiteral("resultTable"));
    m_resultTable->setGeometry(0, 44, w, QVRScreen::height() - 108);
    m_resultTable->registerCell(ContactBaseTableViewCell::kIdentifier, [] { return new ContactBaseTableViewCell(); });
    m_resultTable->setDataSource(this);
    m_resultTable->setDelegate(this);
    m_resultTable->hide();
}

QString AttendFilterTool::dayTitle(qint64 ms)
{
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(ms / 1000);
    return QString::asprintf("%d-%d-%d", f.year, f.month, f.day);
}

void AttendFilterTool::hideStatus()
{
    m_statusLabel->hide();
    for (Button *b : m_statusButtons)
        b->hide();
}

void AttendFilterTool::setButtonLook(Button *button, bool selected)
{
    button->setTitleColor(selected ? QColor(Qt::white) : QColor(0x595959));
    button->setBackgroundColor(selected ? QColor(0x45AEFF) : QColor(0xF2F2F2));
    button->setSelected(selected);
}

void AttendFilterTool::cannelAllButtons()
{
    m_selectStatus = 0;
    for (Button *b : m_statusButtons)
        setButtonLook(b, false);
}

void AttendFilterTool::statusClick(int code)
{
    Button *button = statusButton(code);
    if (!button)
        return;
    if (m_selectStatus == code) {
        m_selectStatus = 0;
        setButtonLook(button, false);
        return;
    }
    cannelAllButtons();
    m_selectStatus = code;
    setButtonLook(button, true);
}

void AttendFilterTool::datepicker1Action()
{
    if (!m_picker)
        m_picker = VNDatePicker::newDatePicker();
    m_picker->setFinishCallBack([this](const QString &day) {
        m_fromDate = day;
        m_datePicker1->setTitle(dayTitle(day.toLongLong()));
    });
    m_picker->showInView(this);
}

void AttendFilterTool::datepicker2Action()
{
    if (!m_picker)
        m_picker = VNDatePicker::newDatePicker();
    m_picker->setFinishCallBack([this](const QString &day) {
        m_toDate = day;
        m_datePicker2->setTitle(dayTitle(day.toLongLong()));
    });
    m_picker->showInView(this);
}

void AttendFilterTool::searchTextDidChange(const QString &text)
{
    ContactModule *store = ContactModule::shared();
    if (!store || text.trimmed().isEmpty())
        return;
    store->searchCompanyContacts(
        [this](const ContactModule::ContactList &found, const QVariantMap &) {
            m_resultArr.clear();
            for (const auto &contact : found)
                m_resultArr.append(contact);
        },
        0, text, PelmoMainModule::mainModule()->coId());
    m_resultTable->show();
    m_resultTable->raise();
    m_resultTable->reloadData();
}

void AttendFilterTool::searchCancel()
{
    m_resultArr.clear();
    m_searchBar->setText(QString());
    m_resultTable->hide();
    m_resultTable->reloadData();
    m_selectContact.reset();
}

void AttendFilterTool::confirmAction()
{
    // A range that ends before it begins finds nothing; the panel stays for
    // the user to mend it.
    if (m_fromDate.toLongLong() > m_toDate.toLongLong()) {
        ProgressHUD::showToast(this, QStringLiteral("开始日期不能晚于结束日期"));
        return;
    }
    QVariantMap filter;
    if (m_selectContact)
        filter.insert(QStringLiteral("mid"), m_selectContact->mid);
    if (m_selectStatus != 0)
        filter.insert(QStringLiteral("status"), QString::asprintf("%d", m_selectStatus));
    filter.insert(QStringLiteral("from"), m_fromDate);
    filter.insert(QStringLiteral("to"), m_toDate);
    if (!m_finishCallback)
        return;
    m_finishCallback(filter);
    hide();
    setParent(nullptr);
}

void AttendFilterTool::resetAction()
{
    cannelAllButtons();
    m_fromDate = QString::number(filtertool::stampOf(m_oringinFromDate));
    m_toDate = QString::number(filtertool::stampOf(m_oringinToDate));
    m_datePicker1->setTitle(dayTitle(filtertool::stampOf(m_oringinFromDate)));
    m_datePicker2->setTitle(dayTitle(filtertool::stampOf(m_oringinToDate)));
    m_selectContact.reset();
    m_searchBar->setText(QString());
}

int AttendFilterTool::numberOfRowsInSection(TableView *, int)
{
    return int(m_resultArr.size());
}

TableViewCell *AttendFilterTool::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ContactBaseTableViewCell *>(tableView->dequeueReusableCell(ContactBaseTableViewCell::kIdentifier));
    cell->configuration(m_resultArr.value(indexPath.row), 0);
    return cell;
}

int AttendFilterTool::heightForRow(TableView *, const IndexPath &)
{
    return ContactBaseTableViewCell::rowHeight();
}

void AttendFilterTool::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto contact = m_resultArr.value(indexPath.row);
    if (!contact)
        return;
    m_selectContact = contact;
    m_searchBar->setText(contact->mName);
    m_searchBar->resignFirstResponder();
    m_resultArr.clear();
    m_resultTable->hide();
    m_resultTable->reloadData();
}
