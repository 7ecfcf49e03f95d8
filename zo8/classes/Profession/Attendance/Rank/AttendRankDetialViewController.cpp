#include "AttendRankDetialViewController.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Model/AttendRecordOnDetailsData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace {

Label *makeLabel(QWidget *parent, qreal size, const QColor &colour)
{
    auto *text = new Label(parent);
    text->setTextFont(UIStyle::font(size));
    text->setTextColor(colour);
    return text;
}

}  // namespace

AttendRankDetialCell::AttendRankDetialCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *root = contentView();
    m_mlogo = new ImageView(root);
    m_mlogo->setCornerRadius(3);
    m_mlogo->setGeometry(12, 10, 40, 40);
    m_nameLabel = makeLabel(root, 15, QColor(0x333333));
    m_locationLabel = makeLabel(root, 12, QColor(0x999999));
    m_onTimeLabel = makeLabel(root, 12, QColor(0x666666));
    m_phoneLabel = makeLabel(root, 12, QColor(0x999999));
}

ImageView *AttendRankDetialCell::addBadge(const QString &name, int right, int y, int width)
{
    auto *badge = new ImageView(contentView());
    AttendRankSupport::setImage(badge, name);
    badge->setGeometry(right - width, y, width, 14);
    badge->show();
    m_badges.append(badge);
    return badge;
}

void AttendRankDetialCell::configuration(const std::shared_ptr<AttendRecordOnDetailsData> &record)
{
    // Badges of an earlier filling go first: they are drawn once per record.
    qDeleteAll(m_badges);
    m_badges.clear();
    const int w = QVRScreen::width();
    const int textLeft = 62;
    const int textWidth = w - textLeft - 90;
    if (!record) {
        AttendRankSupport::showAvatar(m_mlogo, nullptr);
        m_nameLabel->setText(QString());
        m_locationLabel->setText(QString());
        m_onTimeLabel->setText(QString());
        m_phoneLabel->setText(QString());
        m_nameLabel->setGeometry(textLeft, m_nameTop, textWidth, 20);
        return;
    }
    const auto person = AttendRankSupport::contact(record->mid, record->coId());
    AttendRankSupport::showAvatar(m_mlogo, person);
    m_nameLabel->setText(person ? person->mName : QString());
    int x = w - 10;
    if (!noAttend.isEmpty()) {
        addBadge(QStringLiteral("icon_weidaka.png"), x, 24, 34);
        m_locationLabel->hide();
        m_onTimeLabel->hide();
        m_phoneLabel->hide();
        m_nameTop = kNoAttendNameTop;
        m_nameLabel->setGeometry(textLeft, m_nameTop, textWidth, 20);
        return;
    }
    m_nameTop = kNameTop;
    m_locationLabel->show();
    m_onTimeLabel->show();
    m_phoneLabel->show();
    m_locationLabel->setText(record->addrOn);
    m_onTimeLabel->setText(QStringLiteral("上班打卡：%1").arg(AttendRankSupport::clockTime(record->gmtOn)));
    m_phoneLabel->setText(record->modelOn);
    struct Badge {
        bool shown;
        const char *name;
        int width;
    };
    const Badge order[] = {
        {record->statusOn == AttendRecordData::kStatusLateOrEarly, "icon_chidao.png", 24},
        {record->locusErrOn == AttendRecordData::kOutOfRange, "icon_fanweiwai.png", 34},
        {record->modelErrOn == AttendRecordData::kNewDevice, "icon_xinshebei.png", 34},
        {record->extra == AttendRecordData::kOvertime, "icon_jiaban.png", 24},
    };
    for (const Badge &badge : order) {
        if (!badge.shown)
            continue;
        addBadge(QLatin1String(badge.name), x, 15, badge.width);
        x -= badge.width + 5;
    }
    m_nameLabel->setGeometry(textLeft, m_nameTop - 6, textWidth, 18);
    m_onTimeLabel->setGeometry(textLeft, 25, w - textLeft - 12, 16);
    m_locationLabel->setGeometry(textLeft, 42, w - textLeft - 12, 16);
    m_phoneLabel->setGeometry(textLeft, 59, w - textLeft - 12, 16);
}

AttendRankDetialViewController::AttendRankDetialViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

AttendRankDetialViewController::~AttendRankDetialViewController() = default;

void AttendRankDetialViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("详情"));
    tableView()->setTableFooterView(new QWidget);
    UIViewControllerPelmo::setBackButton(this);
    if (clockedIn())
        loadDetial();
    tableView()->registerCell(AttendRankDetialCell::kIdentifier, [] { return new AttendRankDetialCell(); });
}

int AttendRankDetialViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

int AttendRankDetialViewController::heightForRow(TableView *, const IndexPath &)
{
    return rowHeight();
}

TableViewCell *AttendRankDetialViewController::cellForRow(TableView *tableView, const IndexPath &)
{
    auto *cell = qobject_cast<AttendRankDetialCell *>(tableView->dequeueReusableCell(AttendRankDetialCell::kIdentifier));
    if (!cell)
        cell = new AttendRankDetialCell();
    if (!clockedIn()) {
        cell->noAttend = QStringLiteral("1");
        m_data = std::make_shared<AttendRecordOnDetailsData>();
        m_data->mid = memberId;
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        m_data->setCoId(hub ? hub->coId() : QString());
    }
    cell->configuration(m_data);
    m_cell = cell;
    return cell;
}

void AttendRankDetialViewController::loadDetial()
{
    auto param = ServiceParam::param(AttendRankSupport::kOnDutyDetail, AttendRankSupport::company(this));
    param->put(QStringLiteral("rDate"), rDate);
    param->put(QStringLiteral("memberId"), memberId);
    QPointer<AttendRankDetialViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, AttendRankSupport::send(
                  param,
                  [self](const std::shared_ptr<PelmoResponseModel> &answer) {
                      if (!self || !answer)
                          return;
                      self->m_data = std::dynamic_pointer_cast<AttendRecordOnDetailsData>(
                          answer->getSingleObject(&AttendRecordOnDetailsData::staticMetaObject));
                      self->tableView()->reloadData();
                  },
                  [self](const std::shared_ptr<PelmoResponseModel> &answer) {
                      const QString text = AttendRankSupport::failureText(answer);
                      if (self && !text.isEmpty())
                          DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
                  }));
}
