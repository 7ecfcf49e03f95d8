#include "TrailDetailViewController.h"

#include "TrailData.h"
#include "TrailMapDrawing.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "component/control/ZTDatePickCustomView.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr int kTrailDateBar = 44;

class TrailDetailTableViewCell : public QVRCustomSeparatorCell {
public:
    static inline const QString kIdentifier = QStringLiteral("TrailDetailTableViewCell");
    TrailDetailTableViewCell()
        : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier),
          time(new Label(contentView())),
          device(new Label(contentView())),
          addName(new Label(contentView()))
    {
        time->setTextFont(ChosenFontScale::font(13));
        device->setTextFont(ChosenFontScale::font(12));
        device->setTextColor(QColor(0x99, 0x99, 0x99));
        device->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addName->setTextFont(ChosenFontScale::font(12));
        addName->setTextColor(QColor(0x59, 0x59, 0x59));
    }
    void configuration(const TrailDetailData &row)
    {
        const qint64 at = row.gmt_create.toLongLong();
        time->setText(at ? QVRTimeUtil::getTimeStr1(at) : QString());
        device->setText(row.model);
        addName->setText(row.addr);
        layOut();
    }
    // The lines grow with the chosen size, the row with them.
    static int timeHeight() { return ChosenFontScale::grown(20, 13.0); }
    static int placeHeight() { return ChosenFontScale::grown(20, 12.0); }
    static int height() { return 55 + timeHeight() + placeHeight() - 40; }

    Label *time;
    Label *device;
    Label *addName;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QVRCustomSeparatorCell::resizeEvent(event);
        layOut();
    }

private:
    void layOut()
    {
        // The time keeps 160 points until it needs more; the device gives way.
        const int timeWidth = std::max(160, UIStyle::textWidth(time->font(), time->text()) + 2);
        time->setGeometry(12, 6, timeWidth, timeHeight());
        const int deviceX = std::max(width() - 172, 12 + timeWidth + 8);
        device->setGeometry(deviceX, 6, std::max(0, width() - 12 - deviceX), timeHeight());
        addName->setGeometry(12, 8 + timeHeight(), width() - 24, placeHeight());
    }
};

}  // namespace

TrailDetailViewController::TrailDetailViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TrailDetailViewController::~TrailDetailViewController() = default;

void TrailDetailViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    // Opened without a company, the screen reads the current one.
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("轨迹明细"));
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    if (!m_localeDate.isValid())
        m_localeDate = QDateTime::currentDateTime();
    tableView()->registerCell(TrailDetailTableViewCell::kIdentifier, [] { return new TrailDetailTableViewCell(); });
    m_trailTimeAndDistance = new Button(QVRTimeUtil::getTimeStr1Short(dayMs()), this);
    m_trailTimeAndDistance->setObjectName(QStringLiteral("trailTimeAndDistance"));
    m_trailTimeAndDistance->setTitleFont(ChosenFontScale::font(13));
    m_trailTimeAndDistance->setTitleColor(QColor(0x38, 0x38, 0x38));
    m_trailTimeAndDistance->setBackgroundColor(Qt::white);
    QPointer<TrailDetailViewController> self(this);
    m_trailTimeAndDistance->setAction([self] {
        if (self)
            self->trailTimeAction();
    });
    loadDataFromServiceWithPage(1, {});
}

void TrailDetailViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    if (!m_trailTimeAndDistance)
        return;
    m_trailTimeAndDistance->setGeometry(0, 0, width(), kTrailDateBar);
    tableView()->setGeometry(0, kTrailDateBar, width(), height() - kTrailDateBar);
}

qint64 TrailDetailViewController::dayMs() const
{
    return m_localeDate.toSecsSinceEpoch() * 1000;
}

void TrailDetailViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    auto param = ServiceParam::param(kReports, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("memberId"), m_mid);
    param->put(QStringLiteral("trDate"), QString::number(dayMs()));
    param->put(QStringLiteral("page"), QString::number(page));
    const int size = AttendAdminRequests::pageSize();
    param->setSize(size);
    m_currentPage = page;
    m_asked = true;
    const QString day = QVRTimeUtil::getTimeStr1Short(dayMs());
    QPointer<TrailDetailViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, page, size, day, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (day != QVRTimeUtil::getTimeStr1Short(self->dayMs())) {
                if (complete)
                    complete();
                return;
            }
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariantMap object = answer ? answer->object.toMap() : QVariantMap();
            self->m_trailTimeAndDistance->setTitle(
                TrailMapDrawing::dayTitle(self->dayMs(), object.value(QStringLiteral("distance")).toLongLong()));
            const QVariantList rows = object.value(QStringLiteral("tracks")).toList();
            if (page == 1)
                self->m_detailData.clear();
            self->m_detailData.append(rows);
            if (self->footView())
                self->footView()->setHasMore(rows.size() == size);
            if (complete)
                complete();
            self->tableView()->reloadData();
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (complete)
                complete();
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void TrailDetailViewController::setDay(const QDateTime &day)
{
    m_localeDate = day;
    m_trailTimeAndDistance->setTitle(QVRTimeUtil::getTimeStr1Short(dayMs()));
    loadDataFromServiceWithPage(1, {});
}

void TrailDetailViewController::trailTimeAction()
{
    auto *picker = new ZTDatePickCustomView();
    QPointer<TrailDetailViewController> self(this);
    picker->setCustomDatePickBlock([self](const QDateTime &date) {
        if (self)
            self->setDay(date);
    });
    picker->show(window());
}

void TrailDetailViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<TrailDetailViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

int TrailDetailViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_asked && m_detailData.isEmpty());
    return int(m_detailData.size());
}

TableViewCell *TrailDetailViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TrailDetailTableViewCell *>(tableView->dequeueReusableCell(TrailDetailTableViewCell::kIdentifier));
    if (const auto row = QVRJsonModel::objectFromDictionary<TrailDetailData>(m_detailData.value(indexPath.row).toMap()))
        cell->configuration(*row);
    return cell;
}

int TrailDetailViewController::heightForRow(TableView *, const IndexPath &)
{
    return TrailDetailTableViewCell::height();
}

int TrailDetailViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}
