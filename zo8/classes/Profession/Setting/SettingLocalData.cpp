#include "SettingLocalData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"

#include <QSet>

namespace {

const QString kSender = QStringLiteral("PelmoMsgSenderModel");
const QString kFileRequest = QStringLiteral("FileUploadRequest");
const QString kUploadFile = QStringLiteral("PelmoUploadFileModel");

void deleteWhere(QVRDBHelper *db, const QString &table, const QVRDBWhere &where)
{
    if (const QVRRecordClass *cls = DatabaseConfiguration::recordClass(table))
        db->deleteWithClass(*cls, where);
}

}  // namespace

namespace SettingLocalData {

void clearCache(const QString &mid)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (mid.isEmpty() || !db)
        return;
    const QSet<QString> outbox{kSender, kFileRequest, kUploadFile};
    const QVRDBWhere mine(QStringLiteral("userMid=?"), {mid});
    for (const DatabaseConfiguration::Table &table : DatabaseConfiguration::tableList())
        if (table.rule.perUser && !outbox.contains(table.className))
            deleteWhere(db, table.className, mine);

    // Sent entries go; the rest keeps its file requests and upload records.
    deleteWhere(db, kSender, QVRDBWhere(QStringLiteral("userMid=? and transportStatus=3"), {mid}));
    const QString pending =
        QStringLiteral("(select transportId from PelmoMsgSenderModel where userMid=? and transportStatus<>3)");
    if (DatabaseConfiguration::recordClass(kSender)) {
        deleteWhere(db, kFileRequest,
                    QVRDBWhere(QStringLiteral("userMid=? and transportId not in ") + pending, {mid, mid}));
        deleteWhere(db, kUploadFile,
                    QVRDBWhere(QStringLiteral("userMid=? and relateTransportId not in ") + pending, {mid, mid}));
    } else {
        deleteWhere(db, kFileRequest, mine);
        deleteWhere(db, kUploadFile, mine);
    }
}

void clearChatRecords(const QString &mid)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (mid.isEmpty() || !db)
        return;
    const QVRDBWhere mine(QStringLiteral("userMid=?"), {mid});
    deleteWhere(db, QStringLiteral("TalkData"), mine);
    deleteWhere(db, QStringLiteral("DiscussProgressData"), mine);
    deleteWhere(db, QStringLiteral("PelmoMsgGroupData"), QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {mid, 1}));
}

}  // namespace SettingLocalData
