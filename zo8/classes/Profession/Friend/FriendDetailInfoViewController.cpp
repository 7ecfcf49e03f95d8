#include "FriendDetailInfoViewController.h"

#include "FriendRequests.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Controls/QVRTableRowWidth.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/ContactPhoneActions.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"
#include "component/control/attach/QVRShowFileCells.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetricsF>
#include <QtMath>
#include <cmath>

namespace {

void postContactsChanged()
{
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(),
                                             QVariant(qint64(PelmoViewControllerUpdate::Contact)));
}

// The record of the store's friend list with the same member id follows
// the shown one's relation state.
void followInMemory(const std::shared_ptr<FriendContactData> &person)
{
    ContactModule *store = ContactModule::shared();
    if (!store || !person)
        return;
    for (const auto &held : store->friendContacts())
        if (held && held != person && held->friendMid() == person->friendMid())
            held->status = person->status;
}

}  // namespace

FriendDetailInfoViewController::FriendDetailInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

FriendDetailInfoViewController::~FriendDetailInfoViewController() = default;

bool FriendDetailInfoViewController::isSelf() const
{
    return m_friendMid == PelmoMainModuleProtocol::currentMid();
}

quint64 FriendDetailInfoViewController::status() const
{
    return m_friendData ? m_friendData->status : 0;
}

bool FriendDetailInfoViewController::showLabel() const
{
    return !isSelf() && status() == FriendContactData::Active;
}

QString FriendDetailInfoViewController::labelsText(const FriendLabelList &labels)
{
    QStringList titles;
    for (const FriendLabelDataPtr &label : labels)
        if (label && !label->title.isEmpty())
            titles << label->title;
    return titles.join(QStringLiteral("、"));
}

int FriendDetailInfoViewController::nameLineHeight()
{
    return ChosenFontScale::grown(24, kNamePoints);
}

int FriendDetailInfoViewController::subLineHeight()
{
    return ChosenFontScale::grown(20, kSubPoints);
}

int FriendDetailInfoViewController::headerHeightFor(int lastLineBottom)
{
    // The picture's 15-point margin under the last line, never below 95.
    return qMax(95, lastLineBottom + 1 + 15);
}

int FriendDetailInfoViewController::captionWidth()
{
    // Widens with the chosen size (70 at the standard one), so that
    // "个性签名" shows whole.
    return ChosenFontScale::rounded(70);
}

int FriendDetailInfoViewController::layoutWidth() const
{
    // Until the screen is placed in its window it is as wide as the window.
    return m_laidOutWidth > 0 ? m_laidOutWidth : QVRScreen::width();
}

int FriendDetailInfoViewController::lineWidth() const
{
    // 250 points at 375, following the window's width.
    return qMax(0, layoutWidth() - 92 - 33);
}

int FriendDetailInfoViewController::valueWidth() const
{
    // From the caption's column to 50 points off the row's right edge, where
    // the call key sits.
    return qMax(0, QVRTableRowWidth::of(tableView()) - 70 - captionWidth());
}

IndexPath FriendDetailInfoViewController::signRow() const
{
    return {0, m_labelRow ? 4 : 3};
}

void FriendDetailInfoViewController::placeName()
{
    const int width = layoutWidth();
    // The sex keeps its 24 points and a 4-point margin inside the row: a
    // longer name ends in its ellipsis there.
    m_nameWidth = qMin(nameWidthFor(m_name->text(), width), width - m_name->x() - 4 - 24 - 4);
    m_name->resize(m_nameWidth, m_name->height());
    m_sex->move(m_name->x() + m_nameWidth + 4, m_sex->y());
}

void FriendDetailInfoViewController::placeFooter()
{
    for (Button *button : {m_btnSendMsg, m_btnAddFriend, m_btnCycleAuthority})
        button->setGeometry(15, button->y(), qMax(0, layoutWidth() - 30), 44);
}

void FriendDetailInfoViewController::resizeEvent(QResizeEvent *event)
{
    BaseTableViewController::resizeEvent(event);
    if (!m_name || width() == m_laidOutWidth)
        return;
    // A resized window: the head, the keys and the rows across the new width.
    m_laidOutWidth = width();
    if (!m_name->text().isEmpty())
        placeName();
    m_nickname->resize(lineWidth(), m_nickname->height());
    m_pelmo->resize(lineWidth(), m_pelmo->height());
    placeFooter();
    tableView()->reloadData();
}

int FriendDetailInfoViewController::nameWidthFor(const QString &text, int screenWidth)
{
    // Measured in the name's own font, at the chosen size.
    const double measured = QFontMetricsF(ChosenFontScale::font(kNamePoints)).horizontalAdvance(text);
    if (screenWidth == 320 && measured > 141)
        return 196;
    return int(std::ceil(measured)) + 5;
}

void FriendDetailInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("详细资料"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorColor(SettingColor::colorWithIntegerValue(0xE1E1E1));
    tableView()->setBackgroundColor(SettingColor::colorWithIntegerValue(0xF8F8F8));
    buildHeader();
    if (QVRDBMapper *db = FriendRequests::database())
        m_friendData = db->searchSingle<FriendContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {PelmoMainModuleProtocol::currentMid(), m_friendMid}),
            QString(), true);
    update();
    if (!m_friendMid.isEmpty())
        loadProfile();
    loadCompanies();
    // A friend sync stores the relation once a request is accepted (or
    // ended) on the other side: the open profile offers what it now allows.
    using Kind = PelmoRecordChange::Kind;
    QPointer<FriendDetailInfoViewController> self(this);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<Kind>{Kind::Member, Kind::Friend},
        [self](Kind, const QString &id) { return self && (id.isEmpty() || id == self->m_friendMid); },
        [self] {
            if (self)
                self->followStoredRelation();
        });
}

void FriendDetailInfoViewController::followStoredRelation()
{
    QVRDBMapper *db = FriendRequests::database();
    if (!db || m_friendMid.isEmpty() || isSelf())
        return;
    const auto stored = db->searchSingle<FriendContactData>(
        QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {PelmoMainModuleProtocol::currentMid(), m_friendMid}),
        QString(), true);
    if (!m_friendData) {
        if (!stored)
            return;
        m_friendData = stored;
    } else if (stored) {
        if (stored->status == m_friendData->status)
            return;
        m_friendData->status = stored->status;
    } else if (m_friendData->status == FriendContactData::Active || m_friendData->status == FriendContactData::Blacklisted) {
        // His row went: he ended the friendship.
        m_friendData->status = FriendContactData::Deleted;
    } else {
        return;
    }
    update();
    reloadRows();
}

void FriendDetailInfoViewController::buildHeader()
{
    // The row outlets first: placing the header lays the rows out.
    auto detail = [](const QString &objectName) {
        auto *value = new Label();
        value->setObjectName(objectName);
        return value;
    };
    m_label = detail(QStringLiteral("label"));
    m_phone = detail(QStringLiteral("phone"));
    m_mail = detail(QStringLiteral("mail"));
    m_place = detail(QStringLiteral("place"));
    m_sign = detail(QStringLiteral("sign"));
    m_sign->setNumberOfLines(0);
    m_btnCall = new Button(QStringLiteral("☎"));
    m_btnCall->setObjectName(QStringLiteral("btnCall"));
    m_btnCall->setFixedSize(36, 36);
    m_btnCall->setTitleColor(QColor(0x3A, 0x8E, 0xE6));
    m_btnCall->setAction([this] { callAction(); });
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_phone),
                       static_cast<QWidget *>(m_mail), static_cast<QWidget *>(m_place),
                       static_cast<QWidget *>(m_sign), static_cast<QWidget *>(m_btnCall)}) {
        w->setParent(this);
        w->hide();
    }
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(95);
    m_mlogo = new ImageView(header);
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setGeometry(15, 15, 65, 65);
    m_mlogo->setCornerRadius(3);
    m_mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mlogo->setImage(publicImage(QStringLiteral("people")));
    m_logoTap = new Button(header);
    m_logoTap->setObjectName(QStringLiteral("mlogoTap"));
    m_logoTap->setGeometry(m_mlogo->geometry());
    m_logoTap->setAction([this] { lookImageAction(); });
    m_name = new Label(header);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(92, 18, 150, nameLineHeight());
    m_name->setTextFont(ChosenFontScale::font(kNamePoints));
    m_sex = new Label(header);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->setGeometry(250, 18, 24, nameLineHeight());
    m_nickname = new Label(header);
    m_nickname->setObjectName(QStringLiteral("nickname"));
    m_nickname->setGeometry(92, 42, lineWidth(), subLineHeight());
    m_nickname->setTextColor(QColor(0x88, 0x88, 0x88));
    m_nickname->setTextFont(ChosenFontScale::font(kSubPoints));
    m_pelmo = new Label(header);
    m_pelmo->setObjectName(QStringLiteral("pelmo"));
    m_pelmo->setGeometry(92, 60, lineWidth(), subLineHeight());
    m_pelmo->setTextColor(QColor(0x88, 0x88, 0x88));
    m_pelmo->setTextFont(ChosenFontScale::font(kSubPoints));
    tableView()->setTableHeaderView(header);

    auto *footer = new QWidget();
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFixedHeight(130);
    auto bigButton = [footer](const QString &title, const QString &objectName, int y, bool filled) {
        auto *button = new Button(title, footer);
        button->setObjectName(objectName);
        button->move(15, y);
        button->setCornerRadius(3);
        button->setBackgroundColor(filled ? QColor(0x3A, 0x8E, 0xE6) : QColor(Qt::white));
        button->setTitleColor(filled ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33));
        if (!filled)
            button->setBorder(QColor(0xD0, 0xD0, 0xD0), 1);
        return button;
    };
    m_btnSendMsg = bigButton(QStringLiteral("发消息"), QStringLiteral("btnSendMsg"), 20, true);
    m_btnSendMsg->setAction([this] { btnSendMsgAction(); });
    m_btnAddFriend = bigButton(QStringLiteral("加为好友"), QStringLiteral("btnAddFriend"), 20, true);
    m_btnAddFriend->setAction([this] { btnAddFriendAction(); });
    // Styled as the layout has it; it does nothing.
    m_btnCycleAuthority = bigButton(QStringLiteral("朋友圈权限"), QStringLiteral("btnCycleAuthority"), 74, false);
    m_btnCycleAuthority->hide();
    m_btnSendMsg->hide();
    m_btnAddFriend->hide();
    placeFooter();
    tableView()->setTableFooterView(footer);

}

// ---- loading ----

void FriendDetailInfoViewController::loadProfile()
{
    auto param = FriendRequests::param(FriendRequests::kProfile);
    param->put(QStringLiteral("fmid"), m_friendMid);
    const quint64 travelled = status();
    QPointer<FriendDetailInfoViewController> self(this);
    m_profileRequest = FriendRequests::send(
        param, nullptr,
        [self, travelled](const QVRResponsePtr &response) {
            if (!self)
                return;
            auto fresh = std::dynamic_pointer_cast<FriendContactData>(
                response->getSingleObject(&FriendContactData::staticMetaObject));
            if (!fresh)
                return;
            if (self->m_friendData) {
                // The stored relation state stays; the rest is the server's.
                fresh->status = travelled;
                self->m_friendData->copyData(*fresh);
            } else {
                self->m_friendData = fresh;
            }
            self->update();
            // A profile first known from this answer may be a friend's: his
            // label row comes with it.
            self->reloadRows();
            self->m_friendData->updateToStorage();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void FriendDetailInfoViewController::loadCompanies()
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    m_coIdNumber.clear();
    QVRDBMapper *db = FriendRequests::database();
    if (db)
        m_coInfos = db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {me}), QString(), 0, 1000, true);
    QStringList ids;
    QVariantList values{me, m_friendMid};
    for (const auto &company : m_coInfos)
        if (company) {
            ids << QStringLiteral("?");
            values << company->coId();
        }
    if (db && !ids.isEmpty())
        m_coIdNumber = db->search<CompanyContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and mid=? and status<>2 and coId in (%1)").arg(ids.join(QLatin1Char(','))),
                       values),
            QString(), 0, 1000, true);
    reloadRows();

    QPointer<FriendDetailInfoViewController> self(this);
    m_companyRequest = FriendRequests::send(
        FriendRequests::param(FriendRequests::kCompanies), nullptr,
        [self, me](const QVRResponsePtr &response) {
            const auto companies = PelmoCompanyLoader::companiesOf(response, me);
            PelmoCompanyLoader::replaceCompanies(me, companies);
            if (!self)
                return;
            self->m_coInfos = companies;
            self->reloadRows();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self->window(), FriendRequests::failureMessage(error));
        });
}

// ---- head and buttons ----

void FriendDetailInfoViewController::update()
{
    if (!m_name)
        return;
    const auto d = m_friendData;
    const QString shown = d ? d->displayName() : QString();
    if (!shown.isEmpty()) {
        m_name->setText(shown);
        placeName();
    }
    if (d) {
        m_sign->setText(d->mSignValue());
        m_place->setText(d->cityNameValue());
        const bool remarked = !d->summaryValue().isEmpty();
        m_nickname->setText(remarked ? QStringLiteral("昵称:%1").arg(d->mName) : QString());
        m_nameTop = remarked ? kRemarkedNameTop : kPlainNameTop;
        m_numberBottom = remarked ? kRemarkedNumberBottom : kPlainNumberBottom;
        // Beside the 65-point picture: name and number, or with a remark
        // name, nickname and number, each line whole.
        const int top = m_mlogo->y();
        const int nameY = remarked ? top - 2 : top + m_nameTop;
        m_name->move(m_name->x(), nameY);
        m_sex->move(m_sex->x(), nameY);
        m_nickname->setVisible(remarked);
        // Lines that grow at the chosen size push the ones below them down,
        // and the header grows to hold the last (95 points at the standard size).
        const int nameGrowth = nameLineHeight() - 24;
        const int subGrowth = subLineHeight() - 20;
        m_nickname->setGeometry(92, nameY + nameLineHeight(), lineWidth(), subLineHeight());
        const int numberY = remarked ? nameY + 45 + nameGrowth + subGrowth
                                     : m_mlogo->geometry().bottom() + 1 + m_numberBottom - 20 + nameGrowth;
        m_pelmo->setGeometry(92, numberY, lineWidth(), subLineHeight());
        if (QWidget *header = m_mlogo->parentWidget(); header && header->height() != headerHeightFor(m_pelmo->geometry().bottom())) {
            header->setFixedHeight(headerHeightFor(m_pelmo->geometry().bottom()));
            tableView()->setTableHeaderView(header);
        }
        m_phone->setText(d->mobileValue());
        m_mail->setText(d->emailValue());
        m_pelmo->setText(d->mNoValue());
        const quint64 sex = d->sexValue();
        if (sex == 1 || sex == 2) {
            m_sex->setText(sex == 1 ? QStringLiteral("♂") : QStringLiteral("♀"));
            m_sex->setProperty("imageName", sex == 1 ? QStringLiteral("iv_sex_nan.png") : QStringLiteral("iv_sex_nv.png"));
            m_sex->setTextColor(sex == 1 ? QColor(0x3A, 0x8E, 0xE6) : QColor(0xF0, 0x62, 0x92));
        }
        m_label->setText(labelsText(d->labels()));
        m_btnCall->setVisible(!d->mobileValue().isEmpty());
    } else {
        m_btnCall->setVisible(false);
    }
    const QString logo = d ? d->mLogoValue() : QString();
    if (!logo.isEmpty())
        CacheImageView::setImageWithURL(m_mlogo, QStringLiteral("%1&th=%2").arg(logo).arg(kThumbnail),
                                        publicImage(QStringLiteral("people")));
    else
        m_mlogo->setImage(publicImage(QStringLiteral("people")));

    const quint64 state = status();
    if (isSelf()) {
        m_btnSendMsg->hide();
        m_btnAddFriend->hide();
    } else if (state == FriendContactData::Service) {
        m_btnSendMsg->show();
        m_btnAddFriend->hide();
    } else if (state == 0 || state == FriendContactData::Deleted) {
        m_btnSendMsg->hide();
        m_btnAddFriend->show();
    } else {
        m_btnSendMsg->show();
        m_btnAddFriend->hide();
        if (!m_menuButton) {
            m_menuButton = true;
            QPointer<FriendDetailInfoViewController> self(this);
            UIViewControllerPelmo::setRightBtnImage(this, AttachImages::image(QStringLiteral("title_btn_menu_normal")),
                                                  [self] {
                                                      if (self)
                                                          self->btnEditAction();
                                                  });
        }
    }
}

void FriendDetailInfoViewController::lookImageAction()
{
    if (!m_friendData || m_friendData->mLogoValue().isEmpty() || !m_mlogo)
        return;
    QObject *view = m_mlogo;
    const QString url = QStringLiteral("%1&th=%2").arg(m_friendData->mLogoValue()).arg(kLarge);
    std::make_shared<QVRFewImageShowTool>()->operate(
        this,
        [view, url](QVariantMap &options) {
            options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(view));
            options.insert(QStringLiteral("QVRFewImageViews"), QVariantList{QVariant::fromValue(view)});
            options.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{url});
        },
        {});
}

// ---- table ----

void FriendDetailInfoViewController::reloadRows()
{
    // The rows follow the relation only at a reload: the record is shared,
    // and a state changed elsewhere must not change the table's count
    // under its laid-out rows.
    m_labelRow = showLabel();
    tableView()->reloadData();
}

int FriendDetailInfoViewController::numberOfSections(TableView *)
{
    // No rows before the view has its outlets: a layer drawn under a fade
    // lays out the hidden screens inside it, loaded or not, and a row made
    // then kept no outlet (the phone's call button was not there yet).
    if (!m_btnCall)
        return 0;
    return m_coIdNumber.isEmpty() ? 1 : 2;
}

int FriendDetailInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 1)
        return 1;
    return m_labelRow ? 5 : 4;
}

TableViewCell *FriendDetailInfoViewController::detailCell(const QString &identifier, const QString &caption, Label *value)
{
    // One cell per row, reused: the outlets live in it once placed. Its value
    // is laid out across the row's width each time, so a resized window
    // moves it along.
    TableViewCell *cell = tableView()->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
        cell->setObjectName(identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        auto *title = new Label(cell->contentView());
        title->setText(caption);
        title->setGeometry(15, 0, captionWidth(), 44);
        title->setTextColor(QColor(0x88, 0x88, 0x88));
        if (value) {
            value->setParent(cell->contentView());
            value->show();
        }
    }
    if (value) {
        const int valueLeft = 15 + captionWidth() + 5;
        value->setGeometry(valueLeft, 0, valueWidth(),
                           identifier == QLatin1String("signLabel") ? heightForRow(tableView(), signRow()) : 44);
    }
    return cell;
}

TableViewCell *FriendDetailInfoViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1) {
        if (TableViewCell *held = tableView()->dequeueReusableCell(QStringLiteral("colleagueCell")))
            return held;
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("colleagueCell"));
        cell->setObjectName(QStringLiteral("colleagueCell"));
        cell->textLabel()->setText(QStringLiteral("同事资料"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const int row = m_labelRow ? indexPath.row : indexPath.row + 1;
    switch (row) {
    case 0: {
        TableViewCell *cell = detailCell(QStringLiteral("cellLabel"), QStringLiteral("标签"), m_label);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    case 1: {
        TableViewCell *cell = detailCell(QStringLiteral("phoneLabel"), QStringLiteral("手机"), m_phone);
        m_btnCall->setParent(cell->contentView());
        m_btnCall->move(QVRTableRowWidth::of(tableView()) - 50, 4);
        m_btnCall->setVisible(m_friendData && !m_friendData->mobileValue().isEmpty());
        return cell;
    }
    case 2:
        return detailCell(QStringLiteral("mailLabel"), QStringLiteral("邮箱"), m_mail);
    case 3:
        return detailCell(QStringLiteral("placeLabel"), QStringLiteral("地区"), m_place);
    default:
        return detailCell(QStringLiteral("signLabel"), QStringLiteral("个性签名"), m_sign);
    }
}

int FriendDetailInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1)
        return 44;
    const int row = m_labelRow ? indexPath.row : indexPath.row + 1;
    if (row != 4 || !m_friendData || !m_sign)
        return 44;
    // The text takes up to 100 points at the standard size; at a grown size
    // its lines are higher and hold fewer characters, each by the factor, so
    // the box grows by the factor twice to hold as much of it.
    const double factor = ChosenFontScale::factor();
    const int most = qCeil(100 * qMax(1.0, factor * factor));
    const QRect box = QFontMetrics(m_sign->font())
                          .boundingRect(QRect(0, 0, valueWidth(), most), Qt::TextWordWrap,
                                        m_friendData->mSignValue());
    return std::max(44, std::min(box.height(), most) + 26);
}

void FriendDetailInfoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section == 1) {
        const auto rows = m_coIdNumber;
        ContactRowSupport::pushScreen(this, QStringLiteral("ContactEmployeeInfoViewController"),
                                      [rows](ViewController *s) { s->setProperty("coIdNumber", QVariant::fromValue(rows)); });
        return;
    }
    if (!m_labelRow || indexPath.row != 0 || !m_friendData)
        return;
    const auto current = m_friendData->labels();
    const auto record = m_friendData;
    QPointer<FriendDetailInfoViewController> self(this);
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendSelectLabelsViewController"),
                                  [self, current, record](ViewController *s) {
                                      if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s))
                                          comm->setFinishActionCallback([self](const QVariant &chosen) {
                                              if (self)
                                                  self->applyLabels(chosen.value<FriendLabelList>());
                                          });
                                      s->setProperty("currentLabels", QVariant::fromValue(current));
                                      s->setProperty("currentContact",
                                                     QVariant::fromValue(std::static_pointer_cast<ContactData>(record)));
                                  });
}

void FriendDetailInfoViewController::applyLabels(const FriendLabelList &picked)
{
    if (!m_friendData)
        return;
    const FriendLabelList chosen = FriendRequests::inServerOrder(picked);
    m_friendData->setLabels(chosen);
    update();
    m_labelRequest = FriendRequests::sendLabels(m_friendData, chosen, this);
}

// ---- menu and relation ----

void FriendDetailInfoViewController::btnEditAction()
{
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    QPointer<FriendDetailInfoViewController> self(this);
    auto entry = [self](const QString &title, const QString &icon, void (FriendDetailInfoViewController::*run)()) {
        return std::make_shared<QVRBasePupopItem>(
            title, PelmoImage::imageNamed(icon),
            [self, run] {
                if (self)
                    (self.data()->*run)();
            },
            0);
    };
    QList<QVRBasePupopItemPtr> items{
        entry(QStringLiteral("设置备注及标签"), QStringLiteral("icon_tag"), &FriendDetailInfoViewController::openRemarkEditor)};
    if (status() == FriendContactData::Active) {
        items << entry(QStringLiteral("加入黑名单"), QStringLiteral("icon_heimingdan"), &FriendDetailInfoViewController::enterBlackList)
              << entry(QStringLiteral("删除"), QStringLiteral("icon_amputate"), &FriendDetailInfoViewController::deleteFriend);
    } else if (status() == FriendContactData::Blacklisted) {
        items << entry(QStringLiteral("移出黑名单"), QStringLiteral("icon_heimingdan"), &FriendDetailInfoViewController::outBlackList)
              << entry(QStringLiteral("删除"), QStringLiteral("icon_amputate"), &FriendDetailInfoViewController::deleteFriend);
    }
    m_pupopView->setItems(items);
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void FriendDetailInfoViewController::openRemarkEditor()
{
    const auto record = m_friendData;
    if (!record)
        return;
    QPointer<FriendDetailInfoViewController> self(this);
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendInfoEditViewController"),
                                  [self, record](ViewController *s) {
                                      s->setProperty("friendData", QVariant::fromValue(record));
                                      if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s)) {
                                          comm->setFinishActionCallback([self](const QVariant &) {
                                              if (!self)
                                                  return;
                                              self->update();
                                              postContactsChanged();
                                          });
                                          comm->setBackActionCallback([self](const QVariant &) {
                                              if (self)
                                                  self->update();
                                          });
                                      }
                                  });
}

void FriendDetailInfoViewController::changeRelation(quint64 state)
{
    if (!m_friendData)
        return;
    auto param = FriendRequests::param(FriendRequests::kRelation);
    param->put(QStringLiteral("fmid"), m_friendData->friendMid());
    param->put(QStringLiteral("status"), QString::number(state));
    QPointer<FriendDetailInfoViewController> self(this);
    m_relationRequest = FriendRequests::send(
        param, this,
        [self, state](const QVRResponsePtr &) {
            if (self)
                self->relationChanged(state);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void FriendDetailInfoViewController::relationChanged(quint64 state)
{
    const auto record = m_friendData;
    if (state == FriendContactData::Deleted) {
        if (ContactModule *store = ContactModule::shared())
            store->deleteFriendContact(record);
        else
            record->deleteToStorage();
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    // Blacklisted (3) or taken off the blacklist (1): he stays a friend, and
    // the stored row and the store's list carry the new state.
    record->status = state;
    record->updateToStorage();
    followInMemory(record);
    update();
    reloadRows();
    postContactsChanged();
}

void FriendDetailInfoViewController::enterBlackList()
{
    changeRelation(FriendContactData::Blacklisted);
}

void FriendDetailInfoViewController::outBlackList()
{
    changeRelation(FriendContactData::Active);
}

void FriendDetailInfoViewController::deleteFriend()
{
    changeRelation(FriendContactData::Deleted);
}

// ---- buttons ----

void FriendDetailInfoViewController::btnSendMsgAction()
{
    const QString mid = m_friendMid;
    ContactRowSupport::pushScreen(this, QStringLiteral("TalkViewController"),
                                  [mid](ViewController *s) { s->setProperty("mid", mid); });
}

void FriendDetailInfoViewController::btnAddFriendAction()
{
    const QString identifier = QStringLiteral("FriendValidateViewController");
    ViewController *screen = ControllerManager::contains(identifier)
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(identifier)
                                 : nullptr;
    if (!screen)
        return;
    screen->setProperty("mid", m_friendMid);
    if (NavigationController *nav = navigationController())
        nav->presentViewController(new BaseNavViewController(screen), true);
    else
        delete screen;
}

void FriendDetailInfoViewController::callAction()
{
    if (m_friendData)
        ContactPhoneActions::showSheet(this, m_friendData->mobileValue());
}

void FriendDetailInfoViewController::backAction()
{
    const auto callback = backActionCallback();
    BaseTableViewController::backAction();
    if (callback)
        callback(QVariant());
}
