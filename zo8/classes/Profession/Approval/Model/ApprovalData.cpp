/*
 * Gives an approval its database key, its reply list and typed views of its JSON text. The
 * approvers, files and expense lines stay stored as text and are decoded again on each call, so
 * changing a returned object does not change the approval. Replies are matched by the integer
 * value of their id.
 */
#include "ApprovalData.h"

#include "ApprovalDetailedData.h"
#include "ApprovalProgressData.h"
#include "ApprovalReplyData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoFileModel.h"

QVR_MODEL_DEFINE(ApprovalData)
PELMO_DATABASE_TABLE(ApprovalData)

ApprovalData::ApprovalData() = default;
ApprovalData::~ApprovalData() = default;

QStringList ApprovalData::jsonKeys()
{
    return {QStringLiteral("lMans"),         QStringLiteral("lNMans"),         QStringLiteral("files"),
            QStringLiteral("detailList"),    QStringLiteral("approvalMans"),   QStringLiteral("approvalNotifyMans"),
            QStringLiteral("attendance"),    QStringLiteral("attendanceList")};
}

QString ApprovalData::createPrimaryKey() const
{
    // Member 7, company 3, a stored approval 55 gives "7+3+0+55". The four parts are filled in one
    // pass, so a "%1" inside an id stays literal.
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId(), QLatin1String(temp ? "1" : "0"), aId);
}

void ApprovalData::addReply(const std::shared_ptr<ApprovalReplyData> &reply)
{
    if (!reply)
        return;
    // Compared as numbers, so "07" and "7" are the same reply; text that is not a number counts as
    // 0.
    const qint64 id = reply->rpId.toLongLong();
    for (const auto &held : std::as_const(replys)) {
        if (held && held->rpId.toLongLong() == id)
            return;
    }
    // The new list is built aside and then assigned, so a copy of the list taken earlier keeps its
    // content.
    QList<std::shared_ptr<ApprovalReplyData>> next = replys;
    next.append(reply);
    replys = next;
}

void ApprovalData::deleteReply(const std::shared_ptr<ApprovalReplyData> &reply)
{
    if (!reply)
        return;
    const qint64 id = reply->rpId.toLongLong();
    qsizetype found = -1;
    for (qsizetype i = 0; i < replys.size(); ++i) {
        // The scan goes on after a match, so with duplicates the last one is removed.
        if (replys.at(i) && replys.at(i)->rpId.toLongLong() == id)
            found = i;
    }
    if (found < 0)
        return;
    QList<std::shared_ptr<ApprovalReplyData>> next = replys;
    next.removeAt(found);
    replys = next;
}

QList<std::shared_ptr<ApprovalDetailedData>> ApprovalData::getDetaliList() const
{
    return RecordJson::decodeList<ApprovalDetailedData>(detailList);
}

QList<std::shared_ptr<ApprovalProgressData>> ApprovalData::progressList() const
{
    QList<std::shared_ptr<ApprovalProgressData>> out;
    for (const QVariant &item : RecordJson::list(lMans)) {
        auto entry = std::dynamic_pointer_cast<ApprovalProgressData>(
            RecordJson::decode(&ApprovalProgressData::staticMetaObject, item, {}));
        // Items that do not decode to a progress entry are skipped, so the result can be shorter
        // than the stored array.
        if (!entry)
            continue;
        // The company is taken from this approval, whatever the item said.
        entry->setCoId(coId());
        out.append(entry);
    }
    return out;
}

QList<std::shared_ptr<PelmoFileModel>> ApprovalData::fileList() const
{
    return files.isEmpty() ? QList<std::shared_ptr<PelmoFileModel>>() : RecordJson::fileModels(files);
}

PelmoImageStruct ApprovalData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // While in progress the applicant's picture is shown, afterwards that of the member in mid.
    // Without a hub, a member id or a known contact the logo is empty.
    const QString member = aStatus == kInProgress ? cId : mid;
    const auto person = hub && !member.isEmpty() ? hub->contact(member, QString()) : std::nullopt;
    return PelmoImageStruct::imageStruct(0, person ? person->mLogo : QString());
}
