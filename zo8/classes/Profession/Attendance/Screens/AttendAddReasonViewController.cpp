#include "AttendAddReasonViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendTapArea.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/AttendPhotoUpload.h"
#include "Profession/Attendance/AttendPunchRequest.h"
#include "Profession/Attendance/VNTimeCenter.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Public/Place/NSMapUtil.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "Foundation/BaseTimeUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRTextView.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "services/PlaceSearch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kShortcutBorder(0xE0, 0xE0, 0xE0);
const QColor kShortcutTitle(0x38, 0x38, 0x38);
const QColor kShortcutPicked(0x57, 0x6B, 0x95);

void sendReasonRequest(const std::shared_ptr<ServiceParam> &param,
                       std::function<void(const std::shared_ptr<PelmoResponseModel> &)> done,
                       std::function<void(const QString &message)> failed)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        failed(QString());
        return;
    }
    network->baseNetworkTask(
        param, [done](const QVRResponsePtr &r) { done(std::dynamic_pointer_cast<PelmoResponseModel>(r)); },
        [failed](const QVRResponsePtr &r) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(r);
            failed(answer ? answer->msg : QString());
        });
}

}  // namespace

AttendAddReasonViewController::AttendAddReasonViewController(QWidget *parent) : BaseViewController(parent) {}

AttendAddReasonViewController::~AttendAddReasonViewController() = default;

QString AttendAddReasonViewController::placeholderFor(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("你迟到啦，请补充理由");
    case 2: return QStringLiteral("还没到下班时间，请补充理由");
    case 3: return QStringLiteral("今天不是工作日，请补充加班理由");
    case 4: return QStringLiteral("你不在打卡范围内，请拍照说明你的位置");
    default: return QStringLiteral("补充理由");
    }
}

int AttendAddReasonViewController::firstRowHeight() const
{
    return 125 + (m_addFileController && !m_addFileController->isHidden() ? int(m_addFileController->height()) : 0);
}

void AttendAddReasonViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("打卡说明"));
    setStyleSheet(QStringLiteral("AttendAddReasonViewController { background: #F2F2F2; }"));
    QPointer<AttendAddReasonViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->submit();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Section 0 row 0: the reason and its photos.
    m_firstRow = new QWidget(this);
    m_firstRow->setAutoFillBackground(true);
    m_firstRow->setStyleSheet(QStringLiteral("background: white;"));
    auto *first = new QVBoxLayout(m_firstRow);
    first->setContentsMargins(12, 8, 12, 8);
    m_textView = new QVRTextView(m_firstRow);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setPlaceholder(placeholderFor(type));
    m_textView->setTextFont(ChosenFontScale::font(15));
    m_textView->setFixedHeight(105);
    first->addWidget(m_textView);
    m_addFileController = new QVRAddFileSubView(m_firstRow);
    m_addFileController->setType(1);
    m_addFileController->emptyShow = true;
    m_addFileController->maxFileCount = 9;
    m_addFileController->controller = this;
    m_addFileController->textViewController = this;
    m_addFileController->ChangeCallback = [self] {
        if (!self)
            return;
        self->m_addFileController->setFixedHeight(int(self->m_addFileController->height()));
        self->m_firstRow->setFixedHeight(self->firstRowHeight());
    };
    m_addFileController->reloadData();
    m_addFileController->setFixedHeight(int(m_addFileController->height()));
    first->addWidget(m_addFileController);
    if (addExtraReason)
        m_addFileController->hide();
    m_firstRow->setFixedHeight(firstRowHeight());
    column->addWidget(m_firstRow);

    // Section 0 row 1: the place, with its refresh.
    auto *placeRow = new AttendTapArea(this);
    placeRow->setFixedHeight(50);
    placeRow->setAttribute(Qt::WA_StyledBackground);
    placeRow->setStyleSheet(QStringLiteral("background: white;"));
    placeRow->setAction([self] {
        if (self)
            self->tapPlace();
    });
    auto *placeLine = new QHBoxLayout(placeRow);
    placeLine->setContentsMargins(12, 0, 12, 0);
    m_labelPlace = new Label(placeRow);
    m_labelPlace->setTextFont(ChosenFontScale::font(14));
    m_labelPlace->setTextColor(QColor(0x66, 0x66, 0x66));
    m_labelPlace->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_activityView = new Label(QStringLiteral("…"), placeRow);
    m_activityView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_refresh = new Button(QStringLiteral("刷新"), placeRow);
    m_refresh->setTitleFont(ChosenFontScale::font(14));
    m_refresh->setTitleColor(QColor(0x44, 0xAD, 0xFF));
    // 50 × 30, wider where its title grown at the chosen size needs it.
    m_refresh->setFixedSize(qMax(50, m_refresh->sizeHint().width()), qMax(30, m_refresh->sizeHint().height()));
    m_refresh->setAction([self] {
        if (self)
            self->refreshLocation();
    });
    placeLine->addWidget(m_labelPlace, 1);
    placeLine->addWidget(m_activityView);
    placeLine->addWidget(m_refresh);
    if (addExtraReason)
        m_refresh->hide();
    column->addSpacing(1);
    column->addWidget(placeRow);

    // Section 1: the shortcuts of an out-of-range punch.
    m_kuaijieCell = new QWidget(this);
    m_kuaijieCell->setAutoFillBackground(true);
    m_kuaijieCell->setStyleSheet(QStringLiteral("background: white;"));
    m_kuaijieCell->setFixedHeight(50);
    auto *shortcuts = new QHBoxLayout(m_kuaijieCell);
    shortcuts->setContentsMargins(12, 0, 12, 0);
    shortcuts->setSpacing(15);
    m_chuchaiBtn = new Button(QStringLiteral("出差"), m_kuaijieCell);
    m_waichuBtn = new Button(QStringLiteral("外出"), m_kuaijieCell);
    for (Button *b : {m_chuchaiBtn, m_waichuBtn}) {
        b->setFixedSize(80, 30);
        b->setTitleFont(ChosenFontScale::font(14));
        shortcuts->addWidget(b);
    }
    shortcuts->addStretch(1);
    m_chuchaiBtn->setAction([self] {
        if (self)
            self->chuchaiClick();
    });
    m_waichuBtn->setAction([self] {
        if (self)
            self->waichuClick();
    });
    column->addSpacing(30);
    column->addWidget(m_kuaijieCell);
    m_kuaijieCell->setVisible(type == 4);
    if (type == 4)
        setkuaijieBtnStyle();
    column->addStretch(1);

    if (addExtraReason)
        setupTime(nullptr);
    else
        getLocation();
}

// ---- place

void AttendAddReasonViewController::refreshLocation()
{
    if (!addExtraReason)
        getLocation();
}

void AttendAddReasonViewController::getLocation()
{
    m_labelPlace->setText(QStringLiteral("正在获取地址..."));
    m_activityView->show();
    QPointer<AttendAddReasonViewController> self(this);
    NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        DispatchQueue::mainQueue()->sync([self, result, success, fix] {
            if (!self)
                return;
            const auto model = success && result ? AttendPunchRequest::placeOf(*result, fix) : nullptr;
            if (!model) {
                self->m_activityView->hide();
                self->m_labelPlace->setText(QStringLiteral("定位失败"));
                return;
            }
            // An answer without nearby places still has its address and
            // coordinate: the punch goes with those.
            self->m_addr = result->address;
            sendReasonRequest(
                ServiceParam::param(kServerTime, UIViewControllerPelmo::coId(self)),
                [self, model](const std::shared_ptr<PelmoResponseModel> &answer) {
                    if (!self)
                        return;
                    model->time = answer ? answer->object.toString() : QString();
                    self->m_address = model;
                    self->setupTime(model);
                },
                [self](const QString &) {
                    if (!self)
                        return;
                    self->m_activityView->hide();
                    self->m_labelPlace->setText(QStringLiteral("未获取到服务器时间"));
                });
        });
    });
}

void AttendAddReasonViewController::setupTime(const std::shared_ptr<PelmoAddressModel> &model)
{
    m_activityView->hide();
    QString time;
    QString place;
    if (model) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(model->time.toLongLong());
        time = QString::asprintf("%02d-%02d %02d:%02d", at.date().month(), at.date().day(), at.time().hour(),
                                 at.time().minute());
        place = model->addr;
    } else {
        time = QVRTimeUtil::getTimeStr1WithoutYear(recordTime.toLongLong());
        place = recordAddr;
    }
    QStringList parts;
    for (const QString &part : {time, place}) {
        if (!part.isEmpty())
            parts << part;
    }
    m_labelPlace->setText(parts.join(QLatin1Char(' ')));
}

void AttendAddReasonViewController::tapPlace()
{
    if (addExtraReason)
        return;
    ViewController *map = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (!map)
        return;
    map->setProperty("address", QVariant::fromValue(m_address));
    if (navigationController())
        navigationController()->pushViewController(map, true);
    else
        delete map;
}

// ---- shortcuts

void AttendAddReasonViewController::setkuaijieBtnStyle()
{
    for (Button *b : {m_chuchaiBtn, m_waichuBtn}) {
        b->setBorder(kShortcutBorder, 0.5);
        b->setCornerRadius(15);
        b->setBackgroundColor(Qt::transparent);
        b->setTitleColor(kShortcutTitle);
    }
}

void AttendAddReasonViewController::pickShortcut(Button *picked, Button *other, const QString &text)
{
    setkuaijieBtnStyle();
    if (picked->isSelected()) {
        picked->setSelected(false);
        m_textView->setText(QString());
        return;
    }
    picked->setSelected(true);
    picked->setBorder(kShortcutPicked, 0.5);
    m_textView->setText(text);
    other->setSelected(false);
}

void AttendAddReasonViewController::chuchaiClick()
{
    pickShortcut(m_chuchaiBtn, m_waichuBtn, QStringLiteral("今天出差了"));
}

void AttendAddReasonViewController::waichuClick()
{
    pickShortcut(m_waichuBtn, m_chuchaiBtn, QStringLiteral("今天外出了"));
}

// ---- sending

void AttendAddReasonViewController::submit()
{
    if (m_hasPublish)
        return;
    if (addExtraReason) {
        const QString comment = m_textView->text();
        if (comment.isNull()) {
            DialogUtil::sharedInstance()->showDlgTextOnly(this, QStringLiteral("请说明原因"));
            return;
        }
        addEXReason(comment);
        return;
    }
    if (!m_address) {
        DialogUtil::showDlgAlert(QStringLiteral("未获取到地址"));
        return;
    }
    m_hasPublish = true;
    ProgressHUD::showHUDAddedTo(this);
    const QVariantList files = m_addFileController->uploadFiles();
    if (files.isEmpty()) {
        uploadAttendance(QString());
        return;
    }
    QPointer<AttendAddReasonViewController> self(this);
    AttendPhotoUpload::upload(files, UIViewControllerPelmo::coId(this), [self](bool success, const QString &fileIds) {
        if (!self)
            return;
        // Sending the punch without them would drop every photo, the
        // uploaded ones too: the member tries again or removes them.
        if (!success || fileIds.isEmpty()) {
            self->punchFailed(QStringLiteral("照片上传失败，请重试"));
            return;
        }
        self->uploadAttendance(fileIds);
    });
}

void AttendAddReasonViewController::uploadAttendance(const QString &fileIds)
{
    if (deviceImage.isNull()) {
        sendPunch(fileIds, QString());
        return;
    }
    QPointer<AttendAddReasonViewController> self(this);
    AttendPhotoUpload::upload({deviceImage}, PelmoMainModule::mainModule()->coId(),
                              [self, fileIds](bool, const QString &selfieIds) {
                                  if (self)
                                      self->sendPunch(fileIds, selfieIds);
                              });
}

void AttendAddReasonViewController::sendPunch(const QString &fileIds, const QString &selfieIds)
{
    QPointer<AttendAddReasonViewController> self(this);
    VNTimeCenter::getServerTime([self, fileIds, selfieIds](const QVariant &serverTime) {
        if (!self)
            return;
        const int kind = self->clickType >= 1 && self->clickType <= 4 ? int(self->clickType) : 0;
        auto param = AttendPunchRequest::param(PelmoMainModule::mainModule()->coId(), kind, serverTime,
                                               !self->m_yestoday.isNull(), *self->m_address);
        param->put(QStringLiteral("comm"), self->m_textView->text());
        param->put(QStringLiteral("sFiIds"), selfieIds);
        param->put(QStringLiteral("fiIds"), fileIds);
        const bool withSelfie = !self->deviceImage.isNull();
        sendReasonRequest(
            param,
            [self, kind, withSelfie](const std::shared_ptr<PelmoResponseModel> &) {
                if (!self)
                    return;
                if (withSelfie && kind == 1)
                    AttendAutoSignIn::addAttendedKey();
                NotificationCenter::defaultCenter().post(QStringLiteral("AttendanceIndexUpdateNotification"));
                AttendAutoSignIn::deleteLocalNotiWithType(kind);
                ProgressHUD::hideAllHUDsForView(self);
                self->dismissViewController(true);
            },
            [self](const QString &message) {
                if (self)
                    self->punchFailed(message);
            });
    });
}

void AttendAddReasonViewController::punchFailed(const QString &message)
{
    ProgressHUD::hideAllHUDsForView(this);
    if (!message.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(this, message);
    m_hasPublish = false;
}

void AttendAddReasonViewController::addEXReason(const QString &comment)
{
    auto param = ServiceParam::param(kExplain, PelmoMainModule::mainModule()->coId());
    param->put(QStringLiteral("rId"), rId);
    param->put(QStringLiteral("aType"), QString::number(clickType));
    param->put(QStringLiteral("comm"), comment);
    QPointer<AttendAddReasonViewController> self(this);
    sendReasonRequest(
        param,
        [self](const std::shared_ptr<PelmoResponseModel> &) {
            if (!self)
                return;
            ViewController *presenter = self->navigationController() ? self->navigationController()->presentingViewController()
                                                                      : nullptr;
            DialogUtil::sharedInstance()->showDlgTextOnly(presenter ? presenter : self.data(), QStringLiteral("添加说明成功"));
            self->dismissViewController(true);
            NotificationCenter::defaultCenter().post(QStringLiteral("AttendAddReasonNotification"));
        },
        [self](const QString &message) {
            if (self && !message.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, message);
        });
}
