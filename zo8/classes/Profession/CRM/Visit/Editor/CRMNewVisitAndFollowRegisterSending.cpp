// Drafts and publishing of the record editor: local drafts, the server
// draft sync, deleting a draft, the office-address question and the publish
// through the outbox (photos first).

#include "CRMNewVisitAndFollowRegisterViewController.h"

#include "Profession/Attendance/DeviceIdentity.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "Profession/CRM/Visit/Model/CRMBaseStoraageKeymodel.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRTextView.h"
#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

QVRDBHelper *db()
{
    return PelmoMainModule::mainModule()->dbModule();
}

QString loginMid()
{
    return PelmoMainModule::mainModule()->mid();
}

// Attachments are stored apart from the draft's row, under its local id, server id and company. A
// change to any of the three leads to another key, so the fields must be final before this is
// called.
CRMBaseStoraageKeymodel keyOf(const CRMDraftData &draft)
{
    CRMBaseStoraageKeymodel key(draft.draftId, draft.id);
    key.coId = draft.coId();
    return key;
}

// A missing result and an empty error text both fall back to the general network message, so the
// toast is not blank.
QString errorText(const QVRResponsePtr &result)
{
    const QString text = result ? result->getErrorObject().toString() : QString();
    return text.isEmpty() ? QStringLiteral("网络不给力，请稍后重试") : text;
}

}  // namespace

// Fills the editor from a stored draft. The labels hold the record's values, and saving and
// publishing read them back from there. The draft keeps the status as its title, so it goes into
// the label unchanged.
void CRMNewVisitAndFollowRegisterViewController::initialize(const std::shared_ptr<CRMDraftData> &draft)
{
    if (!draft)
        return;
    m_textView->setText(draft->content);
    m_textName->setText(draft->customerName);
    m_customerId = draft->customerId;
    m_scheduleName->setText(draft->busiStatus);
    m_address = draft->address();
    // An address with a time shows both; one without a time still counts as found and shows its
    // name; no address at all counts as failed, which makes placeMissing block a visit.
    if (m_address && NSStrUtil::notEmptyOrNull(m_address->time))
        setupTime(m_address);
    else
        setPlaceState(m_address ? PlaceState::Found : PlaceState::Failed, m_address ? m_address->adName : QString());
}

// Copies the screen into the draft but leaves draftId and id alone, since these belong to the
// caller. It also sets the company, which is part of the attachment key, so it has to run before
// keyOf. Without an address the place fields become empty strings.
void CRMNewVisitAndFollowRegisterViewController::writeDraftFields(CRMDraftData &draft) const
{
    draft.content = m_textView->text();
    draft.recordDate = m_address ? m_address->time : QString();
    draft.Place = m_timePlaceLab->text();
    draft.addr = m_address ? m_address->addr : QString();
    draft.adName = m_address ? m_address->adName : QString();
    draft.px = m_address ? m_address->pointx : QString();
    draft.py = m_address ? m_address->pointy : QString();
    draft.customerId = m_customerId;
    draft.customerName = m_textName->text();
    draft.busiStatus = m_scheduleName->text();
    draft.type = QStringLiteral("1");
    draft.setCoId(company());
    draft.setUserMid(loginMid());
    draft.mid = loginMid();
    draft.addressText = m_address ? QVRJSONSerializingDictionary::QVRJSONString(m_address->toDictionary()) : QString();
}

// Removes the attachments and then the rows of one draft, limited to the signed-in member. It
// reads the ids from the draft passed in, so the caller can hold on to it while a request runs.
void CRMNewVisitAndFollowRegisterViewController::deleteLocalDraft(const std::shared_ptr<CRMDraftData> &draft)
{
    if (!draft || !db())
        return;
    CRMBaseStoraageKeymodel key = keyOf(*draft);
    m_addFileSubview->clearStorageForKey(&key);
    // The server id joins the condition only when there is one: an empty id could match other
    // drafts that were not synced yet.
    if (NSStrUtil::notEmptyOrNull(draft->id))
        db()->deleteWithClass(QVRRecordClass::of<CRMDraftData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and (draftId=? or id=?)"),
                                         {loginMid(), draft->draftId, draft->id}));
    else
        db()->deleteWithClass(QVRRecordClass::of<CRMDraftData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and draftId=?"), {loginMid(), draft->draftId}));
}

// One button serves two purposes: with m_draftType set it stores the draft and closes, otherwise
// it asks and then deletes the opened draft.
void CRMNewVisitAndFollowRegisterViewController::depositAndDeleteDraft()
{
    if (!db())
        return;
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    if (m_draftType) {
        auto *hud = ProgressHUD::showHUDAddedTo(this);
        hud->setLabelText(QStringLiteral("正在保存草稿~"));
        // A draft also needs a found place; on refusal the progress display goes first and the
        // editor stays open.
        if (m_placeState != PlaceState::Found || !m_address) {
            ProgressHUD::hideAllHUDsForView(this);
            DialogUtil::showDlgAlert(kNoPlace);
            return;
        }
        std::shared_ptr<CRMDraftData> draft = m_draftData;
        const bool fresh = !draft;
        if (fresh) {
            draft = std::make_shared<CRMDraftData>();
            // The local id has to exist before the attachments are stored, because their key
            // contains it.
            draft->draftId = QString::number(db()->newIdforTable(QStringLiteral("CRMDraftData")));
        }
        writeDraftFields(*draft);
        CRMBaseStoraageKeymodel key = keyOf(*draft);
        m_addFileSubview->saveToStorageForKey(&key);
        // A new draft is inserted and an existing one updated, so saving again adds no second row.
        const bool stored = fresh ? draft->inserToStorage() : draft->updateToStorage();
        ProgressHUD::hideAllHUDsForView(this);
        if (!stored) {
            Log::warning(QStringLiteral("crm editor: the draft could not be stored"));
            hostToast(QStringLiteral("草稿保存失败"), false);
            return;
        }
        // The member is set after the row is stored, so a failed first save is treated as new
        // again next time.
        m_draftData = draft;
        close(true);
        return;
    }
    auto *alert = new AlertView(QStringLiteral("你确定要删除吗？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    // The answer is told apart by its button title, and the editor
                                    // may be gone by the time it comes.
                                    if (!self || title != QStringLiteral("确定") || !self->m_draftData)
                                        return;
                                    const auto draft = self->m_draftData;
                                    // A draft without a server id exists on this device alone, so
                                    // no request is needed.
                                    if (NSStrUtil::isEmptyOrNull(draft->id)) {
                                        self->deleteLocalDraft(draft);
                                        self->close(false);
                                        return;
                                    }
                                    const auto network = PelmoMainModule::mainModule()->networkModule();
                                    if (!network)
                                        return;
                                    ProgressHUD::showHUDAddedTo(self);
                                    auto param = ServiceParam::param(kDeleteServerDraft, self->company());
                                    param->put(QStringLiteral("msgId"), draft->id);
                                    // The server copy goes first and the local one follows on
                                    // success. The draft is captured, so the answer acts on the
                                    // draft that was confirmed.
                                    network->baseNetworkTask(
                                        param,
                                        [self, draft](const QVRResponsePtr &) {
                                            if (!self)
                                                return;
                                            ProgressHUD::hideAllHUDsForView(self);
                                            self->deleteLocalDraft(draft);
                                            self->close(false);
                                        },
                                        [self](const QVRResponsePtr &error) {
                                            if (!self)
                                                return;
                                            // The server still holds it: the draft stays.
                                            ProgressHUD::hideAllHUDsForView(self);
                                            self->hostToast(errorText(error), false);
                                        });
                                });
    alert->show(this);
}

// Sends a local draft to the server as a draft. One that already has a server id is left alone.
// Place and client are required here, but the text may still be empty, unlike in achieveAction.
void CRMNewVisitAndFollowRegisterViewController::synWeb()
{
    if (!m_draftData || NSStrUtil::notEmptyOrNull(m_draftData->id))
        return;
    if (m_repeat) {
        hostToast(kRepeat, true);
        return;
    }
    if (placeMissing())
        return;
    if (NSStrUtil::isEmptyOrNull(m_textName->text())) {
        hostToast(kNoClient, true);
        return;
    }
    // m_repeat blocks a second send while this one runs, and m_syn makes sendMsg and published
    // treat it as a sync. Both are released in published or where sendMsg gives up.
    m_repeat = true;
    m_syn = true;
    sendMsg(QString());
}

// Runs between the checks of achieveAction and the publish of a visit. It is entered with m_repeat
// set, so each path must either go on to sendMsg or release the flag; otherwise the editor would
// refuse further sends.
void CRMNewVisitAndFollowRegisterViewController::askOfficeAddress()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        m_repeat = false;
        return;
    }
    auto param = ServiceParam::param(kOfficeQuestion, company());
    param->put(QStringLiteral("customerId"), m_customerId);
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            // Only the answer "0" leads to the question; any other answer, or one of an unexpected
            // type, publishes at once without the office flag.
            if (!answer || answer->retValue().toString() != QStringLiteral("0")) {
                self->sendMsg(QString());
                return;
            }
            auto *alert = new AlertView(QStringLiteral("是否将拜访位置设为客户办公地址？"), QString(),
                                        QStringLiteral("取消"), {QStringLiteral("确定")},
                                        [self](int, const QString &title) {
                                            // Both buttons publish. Cancel declines the office
                                            // address, not the record.
                                            if (self)
                                                self->sendMsg(title == QStringLiteral("确定") ? QStringLiteral("1")
                                                                                             : QString());
                                        });
            alert->show(self);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->hostToast(errorText(error), false);
            self->m_repeat = false;
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Serves both the publish and the draft sync, told apart by m_syn. An officeFlag of "1" adds the
// office address mark; an empty one leaves it out.
void CRMNewVisitAndFollowRegisterViewController::sendMsg(const QString &officeFlag)
{
    const auto outbox =
        std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox) {
        m_repeat = m_syn = false;
        return;
    }
    ProgressHUD::showHUDAddedTo(this);
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    // Read once at the start, because published clears m_syn while the last step here still needs
    // to know which kind of send this was.
    const bool sync = m_syn;
    auto complete = [self](bool success, const QVRResponsePtr &result) {
        if (!self)
            return;
        const auto *answer = dynamic_cast<const PelmoResponseModel *>(result.get());
        self->published(success, answer ? answer->object : QVariant(), success ? QString() : errorText(result));
    };

    // A publish that failed goes again as the same outbox entry, never as a second record.
    if (!sync && m_sentTransportId > 0) {
        if (outbox->sendMsgRetry(m_sentTransportId, complete))
            return;
        // The outbox did not take the retry, so the id is forgotten and a new entry is built
        // below.
        m_sentTransportId = 0;
    }

    auto param = ServiceParam::param(kPublish, company());
    const QString content = m_textView->text();
    const QString status = m_scheduleName->text();
    // The status label's text goes out as its code, nothing for another text.
    QString statusNumber;
    // Looks for the code whose title equals the label: the title of code 3 goes out as "3". An
    // empty label is excluded, so it cannot match a code with an empty title.
    for (quint64 code = 1; code <= 5 && statusNumber.isEmpty(); ++code)
        if (!status.isEmpty() && CrmEnum::getCrmBusiStatus(code) == status)
            statusNumber = QString::number(code);
    // Place and time belong to visits; a communication record goes out without them even if an
    // address is set.
    const bool withPlace = m_type && m_address;
    if (withPlace) {
        for (const char *name : {"addr", "adName", "prov", "city", "dist", "street", "stNum", "pointx", "pointy"}) {
            const QString key = QString::fromLatin1(name);
            param->put(key, m_address->valueForKey(key));
        }
        param->put(QStringLiteral("recordDate"), m_address->time);
    }
    param->put(QStringLiteral("content"), content);
    param->put(QStringLiteral("customerId"), m_customerId);
    param->put(QStringLiteral("busiStatus"), statusNumber);
    param->put(QStringLiteral("type"), m_type ? QStringLiteral("1") : QStringLiteral("2"));
    if (officeFlag == QStringLiteral("1"))
        param->put(QStringLiteral("locuStatus"), QStringLiteral("1"));
    param->put(QStringLiteral("model"), QVRFoundationDevice::detailModel());
    param->put(QStringLiteral("mac"), DeviceIdentity::mac());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    // With a server draft open, its id goes along with the request.
    if (m_draftData && NSStrUtil::notEmptyOrNull(m_draftData->id))
        param->put(QStringLiteral("msgId"), m_draftData->id);
    if (sync)
        param->put(QStringLiteral("msgType"), QStringLiteral("1"));

    // The local record is built from the same values as the request, so the two have to be changed
    // together. Its status is the code, whereas a draft holds the title.
    auto pending = std::make_shared<CRMVisitData>();
    pending->mid = loginMid();
    pending->content = content;
    pending->setCoId(company());
    pending->customerId = m_customerId;
    pending->customerName = m_textName->text();
    pending->busiStatus = statusNumber;
    pending->type = m_type ? QStringLiteral("1") : QStringLiteral("2");
    pending->source = QString::fromLatin1(CRMVisitData::kOwnSource);
    if (withPlace) {
        pending->gmtCreate = m_address->time;
        pending->recordDate = m_address->time;
        pending->addr = m_address->addr;
        pending->adName = m_address->adName;
        pending->px = m_address->pointx;
        pending->py = m_address->pointy;
    }

    // Stays null without attachments, and the record then goes out with no upload step.
    std::shared_ptr<FileUploadRequest> upload;
    const QVariantList files = m_addFileSubview->uploadFiles();
    if (!files.isEmpty()) {
        upload = std::make_shared<FileUploadRequest>();
        upload->source = kUploadSource;
        upload->setParam(ServiceParam::param(kUploadParams));
        upload->setFiles(files);
        upload->fileParamName = QStringLiteral("fiIds");
    }
    const auto entry = outbox->sendMsg(
        param, pending,
        [](const std::shared_ptr<PelmoMsgSenderModel> &model) {
            model->msgType = kOutboxType;
            model->failedAutoRetry = true;
        },
        upload, complete);
    // Nothing was queued, so the progress display and both flags are released here.
    if (!entry) {
        ProgressHUD::hideAllHUDsForView(this);
        m_repeat = m_syn = false;
        return;
    }
    // Kept for publishes alone: a later publish must not retry an entry that was a draft sync.
    if (!sync)
        m_sentTransportId = entry->transportId();
}

// Ends both kinds of send. After a failed publish m_sentTransportId stays set, which lets the next
// attempt reuse the same outbox entry.
void CRMNewVisitAndFollowRegisterViewController::published(bool success, const QVariant &object, const QString &error)
{
    ProgressHUD::hideAllHUDsForView(this);
    if (!success) {
        hostToast(error, true);
        m_repeat = false;
        m_syn = false;
        return;
    }
    if (m_syn) {
        m_syn = false;
        m_repeat = false;
        QVariantMap map = object.toMap();
        // The object may come as a map or as JSON text. Text that is not a JSON object gives an
        // empty map and ends in the failure branch below.
        if (map.isEmpty() && object.typeId() == QMetaType::QString)
            map = QJsonDocument::fromJson(object.toString().toUtf8()).object().toVariantMap();
        const auto synced = QVRJsonModel::objectFromDictionary<CRMDraftData>(map);
        if (!synced || NSStrUtil::isEmptyOrNull(synced->id)) {
            Log::warning(QStringLiteral("crm editor: the sync answer carried no server draft id"));
            hostToast(QStringLiteral("同步失败"), true);
            return;
        }
        // The server's draft gets a local id of its own, so its row and attachments can stand
        // beside the old ones until synDraft removes those.
        synced->draftId = QString::number(db()->newIdforTable(QStringLiteral("CRMDraftData")));
        synDraft(synced);
        return;
    }
    // Published: the draft it came from goes with its attachments.
    m_sentTransportId = 0;
    // Applies when the editor was opened on a stored draft.
    if (m_draftData && !m_draftType)
        deleteLocalDraft(m_draftData);
    close(true);
}

// Replaces the local draft with its synced copy. The new attachments and row are written before
// the old ones are deleted, so a failed insert loses nothing.
void CRMNewVisitAndFollowRegisterViewController::synDraft(const std::shared_ptr<CRMDraftData> &synced)
{
    if (!synced || placeMissing())
        return;
    ProgressHUD::showHUDAddedTo(this);
    // Takes the current screen content rather than the server's answer; the server id and the new
    // local id stay as they are.
    writeDraftFields(*synced);
    CRMBaseStoraageKeymodel key = keyOf(*synced);
    m_addFileSubview->saveToStorageForKey(&key);
    if (!synced->inserToStorage()) {
        // The old rows and attachments stay as they were.
        ProgressHUD::hideAllHUDsForView(this);
        m_addFileSubview->clearStorageForKey(&key);
        hostToast(QStringLiteral("草稿保存失败"), false);
        return;
    }
    // Only now the local draft gives way: its rows and its attachment key.
    if (const auto old = m_draftData) {
        CRMBaseStoraageKeymodel oldKey = keyOf(*old);
        m_addFileSubview->clearStorageForKey(&oldKey);
        // The synced row has a different draftId, so this condition does not touch it.
        db()->deleteWithClass(QVRRecordClass::of<CRMDraftData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and draftId=?"), {loginMid(), old->draftId}));
    }
    m_draftData = synced;
    ProgressHUD::hideAllHUDsForView(this);
    hostToast(kSynced, true);
    showSynced();
    close(true);
}

// Used after a sync and when a draft with a server id is opened. The background image is removed
// so that the grey colour shows, which is why viewDidLoad must set that image first.
void CRMNewVisitAndFollowRegisterViewController::showSynced()
{
    m_synBut->setTitle(kSynced);
    m_synBut->setBackgroundColor(QColor(0xBB, 0xBB, 0xBB));
    m_synBut->setBackgroundImage(QPixmap());
    m_synBut->setEnabled(false);
}
