/*
 * Shows one outbox send as a table row and keeps it current while its file uploads. configuration
 * fills the views from a record and remembers it in m_msg; the observers set up in the constructor
 * lead to fileUploadStatuChange, which runs configuration again when a notice has the same
 * transportId. Since the table reuses cells for other records, late updates are checked against
 * m_msg before they draw. Updates that arrive through observers are moved to the main thread
 * first.
 */
#include "FileuploadTableViewCell.h"

#include "Core/Controls/FileLogo.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Foundation/QVRKVOObject.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/Dispatch.h"
#include "ui/UIStyle.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Going through QVariant accepts the value both as a number and as text, 12 or "12". Unreadable
// JSON or a missing key gives 0.
qint64 itypeOf(const PelmoUploadFileModel &upload)
{
    const QJsonObject param = QJsonDocument::fromJson(upload.param.toUtf8()).object();
    return param.value(QStringLiteral("itype")).toVariant().toLongLong();
}

// Looks for the file's member within its company first, then for the record's userMid without a
// company. When neither is found the name is empty.
QString senderName(const PelmoUploadFileModel &upload)
{
    const auto contacts = PelmoMainModule::mainModule()->contactModule();
    if (!contacts)
        return QString();
    auto contact = contacts->getContact(upload.mid, upload.coId());
    if (!contact)
        contact = contacts->getContact(upload.userMid(), QString());
    return contact ? contact->displayName : QString();
}

}  // namespace

FileuploadTableViewCell::FileuploadTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("fileUploadCell"), parent)
{
    m_logo = new ImageView(contentView());
    m_name = new Label(contentView());
    m_name->setTextFont(UIStyle::font(15));
    m_detail = new Label(contentView());
    m_detail->setTextColor(QColor(0x99, 0x99, 0x99));
    m_detail->setTextFont(UIStyle::font(12));
    m_progress = new Label(contentView());
    m_progress->setTextColor(QColor(0x3A, 0x8E, 0xE6));
    m_progress->setTextFont(UIStyle::font(12));
    m_progress->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPointer<FileuploadTableViewCell> self(this);
    auto observe = [self](const Notification &n) {
        // Progress may be posted off the main thread; the views live here.
        if (isMainThread()) {
            if (self)
                self->fileUploadStatuChange(n);
            return;
        }
        // The notice is copied into the queued call, and the cell may be destroyed before that
        // runs, so the pointer is tested again there.
        dispatchMainAsync([self, n] {
            if (self)
                self->fileUploadStatuChange(n);
        });
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_tokens << center.addObserver(PelmoTransportNotification::progressName(), observe);
    m_tokens << center.addObserver(PelmoTransportNotification::statusName(), observe);
}

FileuploadTableViewCell::~FileuploadTableViewCell()
{
    // The observers are registered with a shared centre that outlives the cell, so each token has
    // to be given back.
    for (const auto token : m_tokens)
        NotificationCenter::defaultCenter().removeObserver(token);
}

void FileuploadTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // The logo's 40 with 10 above and below makes the 60 that the upload list returns as row
    // height. At a width of 375 the status label runs from 275 to 363, which leaves 12 at the
    // right edge.
    m_logo->setGeometry(12, 10, 40, 40);
    m_name->setGeometry(62, 9, w - 62 - 90, 22);
    m_detail->setGeometry(62, 33, w - 62 - 12, 18);
    m_progress->setGeometry(w - 100, 9, 88, 22);
}

// Combines two stages, the file upload and the message that follows it. A failure of either wins,
// and success needs both at 3, so an uploaded file whose message is still at 1 shows as waiting.
// Progress is a fraction: 0.456 is shown as 46%. Without an upload record its status counts as 0,
// which leaves only failed or waiting.
QString FileuploadTableViewCell::statusText(quint64 uploadStatus, float uploadProgress, quint64 msgStatus,
                                            bool hasUpload)
{
    if (!hasUpload)
        uploadStatus = 0;
    if (uploadStatus == 2 || msgStatus == 2)
        return QStringLiteral("上传失败");
    if (uploadStatus == 3 && msgStatus == 3)
        return QStringLiteral("上传成功");
    if (uploadStatus == 1)
        return QStringLiteral("上传中...") + QString::number(double(uploadProgress) * 100.0, 'f', 0)
            + QLatin1Char('%');
    return QStringLiteral("等待上传");
}

void FileuploadTableViewCell::configuration(const std::shared_ptr<PelmoMsgSenderModel> &msg)
{
    // Set even when null, so that notices for the record shown before no longer match.
    m_msg = msg;
    if (!msg)
        return;
    const auto upload = msg->firstFile();
    const qint64 itype = upload ? itypeOf(*upload) : 0;
    if (upload) {
        FileLogo::setFileLogoImage(m_logo, *upload, itype);
        m_name->setText(upload->name);
        const QString date = QVRTimeUtil::getTimeStrStyle4(upload->cdate.toLongLong());
        const QString name = senderName(*upload);
        m_detail->setText(date.isEmpty()
                              ? QStringLiteral("%1 来自%2").arg(upload->fileSizeDescription(), name)
                              : QStringLiteral("%1  %2 来自%3").arg(upload->fileSizeDescription(), date, name));
    }
    m_progress->setText(statusText(upload ? upload->transportStatus() : 0, upload ? upload->transportProgress() : 0,
                                   msg->transportStatus(), bool(upload)));
    if (!upload)
        return;
    QPointer<FileuploadTableViewCell> self(this);
    // Weak references keep the observer, which is attached to the upload, from keeping that upload
    // and its message alive.
    const std::weak_ptr<PelmoUploadFileModel> weakUpload = upload;
    const std::weak_ptr<PelmoMsgSenderModel> shown = msg;
    QVRKVOObject::addObservePropertForKeyPath(*upload, QStringLiteral("fileSize"), [self, weakUpload, shown, itype](bool) {
        dispatchMainAsync([self, weakUpload, shown, itype] {
            const auto record = weakUpload.lock();
            // These checks run when the queued call does, not when the size changed: by then the
            // cell may be gone, the upload released or the row showing another message.
            if (!self || !record || self->m_msg != shown.lock())
                return;
            const QString date = QVRTimeUtil::getTimeStrStyle4(record->cdate.toLongLong());
            self->m_detail->setText(date.isEmpty() ? record->fileSizeDescription()
                                                   : QStringLiteral("%1  %2").arg(date, record->fileSizeDescription()));
            FileLogo::setFileLogoImage(self->m_logo, *record, itype);
        });
    });
}

void FileuploadTableViewCell::fileUploadStatuChange(const Notification &notification)
{
    const auto record = PelmoTransportNotification::recordOf<PelmoMsgSenderModel>(notification.object);
    // The notice may bring another object for the same send; configuration then makes that one the
    // cell's current record.
    if (!record || !m_msg || record->transportId() != m_msg->transportId())
        return;
    configuration(record);
}
