#include "SignInSomeOneHistoryViewController.h"

#include "SignInAllHistoryTableViewCell.h"
#include "SignInListSupport.h"

#include "Profession/SignIn/Model/SignInData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/BaseTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace signinsomeone {

QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString weekDayText(int weekday)
{
    static const QStringList names{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                                   QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                                   QStringLiteral("周六")};
    return weekday >= 1 && weekday <= 7 ? names.at(weekday - 1) : QString();
}

QVariant asRecords(const QList<std::shared_ptr<SignInData>> &page)
{
    QVariantList list;
    for (const auto &record : page)
        list.append(QVariant::fromValue(record));
    return list;
}

}  // namespace signinsomeone


using signinsomeone::twoDigits;
using signinsomeone::weekDayText;

SignInSomeOneHistoryViewController::SignInSomeOneHistoryViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

SignInSomeOneHistoryViewController::~SignInSomeOneHistoryViewController()
{
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
}

QString SignInSomeOneHistoryViewController::company() const
{
    return SignInListSupport::company(this);
}

int SignInSomeOneHistoryViewController::firstPageSize() const
{
    return qBound(10, int(m_datas.size()), 40);
}

void SignInSomeOneHistoryViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_heading = new QWidget(this);
    m_heading->setObjectName(QStringLiteral("dayHeading"));
    m_heading->setAttribute(Qt::WA_StyledBackground);
    m_heading->setStyleSheet(QStringLiteral("#dayHeading { background: white; }"));
    m_labelMonth = new Label(m_heading);
    m_labelMonth->setTextFont(UIStyle::font(14));
    m_labelMonth->setTextColor(QColor(0x999999));
    m_labelDay = new Label(m_heading);
    m_labelDay->setTextFont(UIStyle::font(24, true));
    m_labelWeekDay = new Label(m_heading);
    m_labelWeekDay->setTextFont(UIStyle::font(14));
    m_labelWeekDay->setTextColor(QColor(0x999999));
    m_topline = new QWidget(m_heading);
    m_topline->setAttribute(Qt::WA_StyledBackground);
    m_topline->setStyleSheet(QStringLiteral("background: #DFDFDF;"));
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (const auto person = ContactData::getContact(m_mid, company()))
        setTitle(QStringLiteral("“%1”的签到").arg(person->displayName()));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(SignInAllHistoryTableViewCell::kIdentifier,
                              [] { return new SignInAllHistoryTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    Q_UNUSED(hub)
    // A record deleted on another list leaves this one too.
    m_observer = SignInListSupport::observeDeleted(this, [this](const QString &siId) {
        const auto before = m_datas.size();
        m_datas.removeIf([&siId](const std::shared_ptr<SignInData> &r) { return r && r->siId == siId; });
        if (m_datas.size() == before)
            return;
        m_heights.clear();
        tableView()->reloadData();
        refreshHeading();
    });
    loadDataFromService(QVariant(), nullptr);
}

void SignInSomeOneHistoryViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    if (!m_heading)
        return;
    m_heading->setGeometry(0, 0, width(), kHeadingHeight);
    m_labelDay->setGeometry(15, 8, 40, 34);
    m_labelMonth->setGeometry(55, 8, 60, 17);
    m_labelWeekDay->setGeometry(55, 25, 60, 17);
    m_topline->setGeometry(0, kHeadingHeight - 1, width(), 1);
    tableView()->setGeometry(0, kHeadingHeight, width(), height() - kHeadingHeight);
    m_heading->raise();
}

QVariant SignInSomeOneHistoryViewController::nextId()
{
    return m_datas.isEmpty() ? QVariant() : QVariant(m_datas.last()->sdate());
}

void SignInSomeOneHistoryViewController::finishLoading()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void SignInSomeOneHistoryViewController::loadDataFromService(const QVariant &key, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = !key.isValid() || key.toString().isEmpty();
    const int size = first ? firstPageSize() : 10;
    auto param = ServiceParam::param(kHistory, company());
    param->setSize(size);
    param->put(QStringLiteral("oid"), m_mid);
    if (!first)
        param->put(QStringLiteral("nextDate"), key.toString());
    QPointer<SignInSomeOneHistoryViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, first, size, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto page = SignInListSupport::recordsOf(response);
            if (first) {
                self->m_datas.clear();
                self->m_heights.clear();
            }
            self->m_datas.append(page);
            self->finishLoading();
            self->tableView()->reloadData();
            self->refreshHeading();
            if (self->footView())
                self->footView()->setHasMore(page.size() >= size);
            if (complete)
                complete(signinsomeone::asRecords(page));
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->finishLoading();
            self->tableView()->reloadData();
            self->refreshHeading();
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void SignInSomeOneHistoryViewController::refreshHeading()
{
    if (m_datas.isEmpty() || !m_labelMonth)
        return;
    const QList<IndexPath> visible = tableView()->indexPathsForVisibleRows();
    const int row = visible.isEmpty() ? 0 : visible.first().row;
    const auto record = m_datas.value(row);
    if (!record)
        return;
    const auto parts = BaseTimeUtil::getComponent(record->sdate().toLongLong());
    m_labelMonth->setText(twoDigits(parts ? parts->month : 0) + QStringLiteral("月"));
    m_labelDay->setText(twoDigits(parts ? parts->day : 0));
    m_labelWeekDay->setText(weekDayText(parts ? parts->weekday : 0));
}

void SignInSomeOneHistoryViewController::scrollViewDidScroll(TableView *tableView)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(tableView);
    refreshHeading();
}

void SignInSomeOneHistoryViewController::deleteRecord(const std::shared_ptr<SignInData> &record)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (!network || !record || record->mid != hub->mid())
        return;
    auto param = ServiceParam::param(kDelete, company());
    param->put(QStringLiteral("siId"), record->siId);
    ProgressHUD::showHUDAddedTo(this);
    QPointer<SignInSomeOneHistoryViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, record](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            // The rows below may lose or gain their day heading.
            self->m_datas.removeAll(record);
            self->m_heights.clear();
            self->tableView()->reloadData();
            self->refreshHeading();
            SignInListSupport::postDeleted(record->siId);
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

void SignInSomeOneHistoryViewController::tableViewCell(TableViewCell *, const QString &operationType,
                                                       const QVariant &object)
{
    const auto record = object.value<std::shared_ptr<SignInData>>();
    if (operationType == QLatin1String("lookPlace"))
        SignInListSupport::showPlace(this, record);
    else if (operationType == QLatin1String("delete"))
        deleteRecord(record);
}

int SignInSomeOneHistoryViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *SignInSomeOneHistoryViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<SignInAllHistoryTableViewCell *>(
        tableView->dequeueReusableCell(SignInAllHistoryTableViewCell::kIdentifier));
    cell->setDelegate(this);
    cell->setController(this);
    cell->configuration(m_datas.value(indexPath.row),
                        indexPath.row > 0 ? m_datas.value(indexPath.row - 1) : nullptr);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

int SignInSomeOneHistoryViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto record = m_datas.value(indexPath.row);
    if (!record)
        return 0;
    const auto above = indexPath.row > 0 ? m_datas.value(indexPath.row - 1) : nullptr;
    // Measured once per record and the space above it.
    const QString key = record->siId + QLatin1Char('|')
                        + QString::number(SignInBaseTableViewCell::topSpace(*record, above.get()));
    const auto it = m_heights.constFind(key);
    if (it != m_heights.constEnd())
        return *it;
    const int height = int(SignInAllHistoryTableViewCell::calculateHeight(*record, above.get()) + 0.5);
    m_heights.insert(key, height);
    return height;
}
