// The sending half of SignInNewRecordViewController: the device check, the
// uploads, request 1051 and where the screen goes afterwards; and the
// draft operations.

#include "SignInNewRecordViewController.h"

#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/SignIn/Model/SignInStorageKeyModel.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/DeviceIdentity.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRPlaySoundUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

QString signInFileIds(const QList<PelmoFileModelPtr> &files)
{
    QStringList ids;
    for (const auto &file : files)
        if (file && !file->id.isEmpty())
            ids << file->id;
    return ids.join(QLatin1Char(','));
}

}  // namespace

void SignInNewRecordViewController::isNewDevice()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kDeviceCheck, company());
    param->put(QStringLiteral("mac"), DeviceIdentity::mac());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    QPointer<SignInNewRecordViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (self)
                self->m_isNewDevice =
                    AttendAutoSignIn::answerObject(response).value(QStringLiteral("ret")).toInt() == 1;
        },
        [](const QVRResponsePtr &) {});
}

void SignInNewRecordViewController::upload(const QVariantList &items, Ids done)
{
    const auto module = FileTransferRegistration::uploadModule();
    if (!module) {
        done(false, QString());
        return;
    }
    QPointer<SignInNewRecordViewController> self(this);
    // The module reports a failure once for the whole batch.
    module->uploadFiles(items, ServiceParam::param(kUpload, company()), kUploadSource,
                        [self, done](bool ok, const QList<PelmoFileModelPtr> &files) {
                            const QString ids = ok ? signInFileIds(files) : QString();
                            dispatchMainAsync([self, done, ok, ids] {
                                if (self)
                                    done(ok, ids);
                            });
                        });
}

void SignInNewRecordViewController::submitAction()
{
    if (m_hasPublish)
        return;
    if (!m_address) {
        DialogUtil::showDlgAlert(kNoPlace);
        return;
    }
    m_hasPublish = true;
    QPointer<SignInNewRecordViewController> self(this);
    if (m_isNewDevice) {
        if (!m_photo.isNull()) {
            selfieTaken(m_photo);
            return;
        }
        if (m_draft && !(m_draft->deviceUrl.isEmpty() && !m_draft->deviceUrl.isNull())) {
            sendWithPictures(m_draft->deviceUrl);
            return;
        }
        // A draft whose selfie did not go up, or a form opened before the
        // device check answered: the selfie is taken now.
        askSelfie();
        return;
    }
    ProgressHUD::showHUDAddedTo(this, true);
    sendWithPictures(QString());
}

void SignInNewRecordViewController::askSelfie()
{
    ViewController *camera = ControllerManager::instantiateViewControllerWithIdentifier(kPhotoIdentifier);
    if (!camera) {
        m_hasPublish = false;
        ProgressHUD::showToast(this, QStringLiteral("新设备需要自拍验证"));
        return;
    }
    camera->setProperty("signInAddImage", true);
    QPointer<SignInNewRecordViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(camera))
        comm->setFinishActionCallback([self](const QVariant &picture) {
            if (!self)
                return;
            const QImage image = picture.value<QImage>();
            if (image.isNull()) {
                self->m_hasPublish = false;
                return;
            }
            self->selfieTaken(image);
        });
    auto *container = new BaseNavViewController(camera);
    // Closed without a picture: "发送" works again.
    QObject::connect(camera, &QObject::destroyed, this, [self] {
        if (self)
            dispatchMainAsync([self] {
                if (self && self->m_hasPublish && ProgressHUD::allHUDsForView(self).isEmpty())
                    self->m_hasPublish = false;
            });
    });
    presentViewController(container, true);
}

void SignInNewRecordViewController::selfieTaken(const QImage &picture)
{
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<SignInNewRecordViewController> self(this);
    upload({QVariant::fromValue(picture)}, [self](bool ok, const QString &ids) {
        if (!ok || ids.isEmpty()) {
            self->sendFailed(kUploadFailed);
            return;
        }
        self->sendWithPictures(ids);
    });
}

void SignInNewRecordViewController::sendWithPictures(const QString &selfieIds)
{
    const QVariantList pictures = m_addFileController->uploadFiles();
    if (pictures.isEmpty()) {
        uploadSignIn(QString(), selfieIds);
        return;
    }
    QPointer<SignInNewRecordViewController> self(this);
    upload(pictures, [self, selfieIds](bool ok, const QString &ids) {
        if (!ok || ids.isEmpty()) {
            self->sendFailed(kUploadFailed);
            return;
        }
        self->uploadSignIn(ids, selfieIds);
    });
}

void SignInNewRecordViewController::uploadSignIn(const QString &fileIds, const QString &deviceImage)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || !m_address) {
        sendFailed(QString());
        return;
    }
    auto param = ServiceParam::param(kSignIn, company());
    param->put(QStringLiteral("addr"), m_address->addr);
    param->put(QStringLiteral("adName"), m_address->adName);
    param->put(QStringLiteral("prov"), m_address->prov);
    param->put(QStringLiteral("city"), m_address->city);
    param->put(QStringLiteral("dist"), m_address->dist);
    param->put(QStringLiteral("street"), m_address->street);
    param->put(QStringLiteral("stNum"), m_address->stNum);
    param->put(QStringLiteral("pointx"), m_address->pointx);
    param->put(QStringLiteral("pointy"), m_address->pointy);
    param->put(QStringLiteral("signDate"), m_address->time);
    param->put(QStringLiteral("comm"), m_textView->toPlainText());
    if (!fileIds.isEmpty())
        param->put(QStringLiteral("fiIds"), fileIds);
    if (!deviceImage.isEmpty())
        param->put(QStringLiteral("sFiIds"), deviceImage);
    param->put(QStringLiteral("model"), QVRFoundationDevice::detailModel());
    param->put(QStringLiteral("mac"), DeviceIdentity::mac());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    QPointer<SignInNewRecordViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (self)
                self->accepted();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                self->sendFailed(response ? response->getErrorObject().toString() : QString());
        });
}

void SignInNewRecordViewController::sendFailed(const QString &text)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    if (!text.isEmpty())
        ProgressHUD::showToast(this, text);
    m_hasPublish = false;
}

void SignInNewRecordViewController::accepted()
{
    ProgressHUD::hideAllHUDsForView(this, true);
    NotificationCenter::defaultCenter().post(kDeviceNotification);
    QVRPlaySoundUtil::shareForPlayingSoundEffectWith(QStringLiteral("ios7Tap.wav")).play();
    if (m_draft) {
        SignInStorageKeyModel key(m_draft->draftId);
        m_addFileController->clearStorageForKey(&key);
        m_draft->deleteToStorage();
    }
    if (m_updateDraftCallback)
        m_updateDraftCallback(QVariant());
    const Callback finish = finishActionCallback();
    if (!m_photo.isNull()) {
        leave(true);
    } else {
        const QString key = UserDefaultsKeyManager::getRemindKey(PelmoMainModule::mainModule()->mid(), company());
        if (UserDefaults::standardUserDefaults().stringForKey(key) == QLatin1String("1") && !m_from.isEmpty()) {
            setFinishActionCallback({});
            clockInPrompt();
            return;
        }
        leave(false);
    }
    if (finish)
        finish(QVariant());
}

void SignInNewRecordViewController::clockInPrompt()
{
    QPointer<SignInNewRecordViewController> self(this);
    auto *alert = new AlertView(
        QStringLiteral("提示"), QStringLiteral("今天还没打卡哦"), QStringLiteral("取消"), {QStringLiteral("去打卡")},
        [self](int, const QString &title) {
            if (!self)
                return;
            NavigationController *nav = self->navigationController();
            if (!nav)
                return;
            ViewController *second = nav->viewControllers().value(1);
            if (title == QStringLiteral("去打卡")) {
                if (second)
                    nav->popToViewController(second, true);
                NotificationCenter::defaultCenter().post(kToAttendNotification);
                return;
            }
            if (self->m_from.toInt() == 2) {
                nav->popViewController(true);
                return;
            }
            if (second)
                nav->popToViewController(second, false);
            if (ViewController *history = ControllerManager::instantiateViewControllerWithIdentifier(kHistoryIdentifier))
                nav->pushViewController(history, true);
        });
    alert->show(this);
}

void SignInNewRecordViewController::saveToDraft()
{
    if (!m_address || m_address->time.isEmpty()) {
        DialogUtil::showDlgAlert(kNoPlace);
        return;
    }
    if (m_photo.isNull()) {
        insertDraft(QString(), false);
        return;
    }
    QPointer<SignInNewRecordViewController> self(this);
    upload({QVariant::fromValue(m_photo)}, [self](bool ok, const QString &ids) {
        self->insertDraft(ok ? ids : QStringLiteral(""), true);
    });
}

void SignInNewRecordViewController::insertDraft(const QString &deviceUrl, bool withDeviceUrl)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return;
    auto draft = std::make_shared<SignInDraftData>();
    draft->setCoId(company());
    draft->draftId = db->newIdforTable(SignInDraftData::kTable);
    if (withDeviceUrl)
        draft->deviceUrl = deviceUrl.isNull() ? QStringLiteral("") : deviceUrl;
    ProgressHUD::showHUDAddedTo(this, true);
    auto key = std::make_shared<SignInStorageKeyModel>(draft->draftId);
    QPointer<SignInNewRecordViewController> self(this);
    m_addFileController->saveToStorageForKey(key.get(), [self, draft, key] {
        if (!self)
            return;
        draft->comm = self->m_textView->toPlainText();
        draft->addr = self->m_address->addr;
        draft->adName = self->m_address->adName;
        draft->pointx = self->m_address->pointx;
        draft->pointy = self->m_address->pointy;
        draft->setSdate(self->m_address->time);
        draft->addressJson = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(self->m_address->toDictionary())).toJson(QJsonDocument::Compact));
        if (!draft->inserToStorage()) {
            // The form stays as it is; its pictures are not kept for nothing.
            self->m_addFileController->clearStorageForKey(key.get());
            ProgressHUD::hideAllHUDsForView(self, true);
            ProgressHUD::showToast(self, kDraftFailed);
            return;
        }
        self->m_draft = draft;
        dispatchAfter(1000, DispatchQueue::mainQueue(), [self] {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            if (self->m_updateDraftCallback)
                self->m_updateDraftCallback(QVariant());
            self->leave(true);
        });
    });
}

void SignInNewRecordViewController::deleteDraft()
{
    QPointer<SignInNewRecordViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("确定删除吗？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定") || !self->m_draft)
                                        return;
                                    SignInStorageKeyModel key(self->m_draft->draftId);
                                    self->m_addFileController->clearStorageForKey(&key);
                                    self->m_draft->deleteToStorage();
                                    if (self->m_updateDraftCallback)
                                        self->m_updateDraftCallback(QVariant());
                                    if (NavigationController *nav = self->navigationController())
                                        nav->popViewController(true);
                                });
    alert->show(this);
}
