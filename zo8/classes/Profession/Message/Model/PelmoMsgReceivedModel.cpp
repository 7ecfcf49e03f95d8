/*
 * Interprets and updates received messages, with one static table tying each msgType to a title,
 * an entity class and sometimes a main record. The content field stays JSON text: object() parses
 * it on each call with the class from classForEntity(), and timeString() and objectRedundancy()
 * build on that entity when their category needs one. Trimming rewrites the text fields in place.
 * markRead() flags the records in memory first, then writes their rows and the conversation counts
 * in one transaction.
 */
#include "PelmoMsgReceivedModel.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "PelmoMsgGroupData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJsonReader.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRJsonWriter.h"

#include <algorithm>

QVR_MODEL_DEFINE(PelmoMsgReceivedModel)


namespace {

// The pointers refer to string literals, so the table can be constexpr and nothing needs freeing.
// mainTable and mainKey are set together or both null; mainTemp has a meaning only when they are
// set.
struct Category {
    int msgType;
    const char *title;   // nullptr: none
    const char *entity;  // nullptr: none
    const char *mainTable;
    const char *mainKey;
    bool mainTemp;
};

// Message-centre categories: title, entity class, and the stored main record
// (table, key column, whether only `temp` copies count).
constexpr Category kCategories[] = {
    {1, "同事圈", "WeiboData", nullptr, nullptr, false},
    {2, "回复同事圈", "WeiboReplyData", "WeiboData", "msgId", true},
    {3, "任务", "TaskData", nullptr, nullptr, false},
    {4, "任务动态", "TaskProgressData", "TaskMsgGroupData", "tkId", false},
    {5, "微会议", "DiscussData", nullptr, nullptr, false},
    {6, "微会议", "DiscussProgressData", nullptr, nullptr, false},
    {7, "项目", "ProjectData", nullptr, nullptr, false},
    {8, "项目进展", "ProjectProgressData", "ProjectMsgGroupData", "pjId", false},
    {9, "咨询项目", "CostConsultProjectData", nullptr, nullptr, false},
    {10, "咨询项目进展", "ProjectProgressData", "CostProjectMsgGroupData", "pjId", false},
    {11, "新同事", "ContactData", nullptr, nullptr, false},
    {12, "公告", "NoticeData", nullptr, nullptr, false},
    {13, "聊天", "TalkData", nullptr, nullptr, false},
    {14, nullptr, "ExteriorMsgData", nullptr, nullptr, false},
    {15, nullptr, "WorkBaseData", nullptr, nullptr, false},
    {16, "会议申请", "DiscussApplyData", nullptr, nullptr, false},
    {17, "会议申请", "DiscussApplyData", nullptr, nullptr, false},
    {18, "工作圈", "WorkCycleData", nullptr, nullptr, false},
    {19, "回复工作圈", "WorkCycleReplyData", "WorkCycleData", "msgId", true},
    {20, "好友申请", "FriendWaitCheckData", nullptr, nullptr, false},
    {21, "好友审核", "ContactData", nullptr, nullptr, false},
    {22, nullptr, nullptr, nullptr, nullptr, false},
    {23, "拜访记录", "CRMVisitData", "CRMVisitData", "msgId", true},
    {24, "回复拜访记录", "CRMVisitReplyData", "CRMVisitData", "msgId", true},
    {25, nullptr, "ApprovalData", "ApprovalData", "aId", true},
    {26, nullptr, "ApprovalReplyData", "ApprovalData", "aId", true},
    {27, nullptr, "ApprovalData", "ApprovalData", "aId", true},
    {28, nullptr, "ApprovalReplyData", "ApprovalData", "aId", true},
    {29, nullptr, nullptr, nullptr, nullptr, false},
    {30, nullptr, "TaskData", nullptr, nullptr, false},
    {31, nullptr, nullptr, nullptr, nullptr, false},
    {33, nullptr, "WalletRefundData", nullptr, nullptr, false},
    {34, nullptr, "FileSystemMsgGroupData", nullptr, nullptr, false},
};

// A msgType without a row, such as the default 0, gives null. Callers must check for that as well
// as for null fields inside a row that was found.
const Category *categoryOf(int msgType)
{
    for (const Category &c : kCategories) {
        if (c.msgType == msgType)
            return &c;
    }
    return nullptr;
}

}  // namespace

PelmoMsgReceivedModel::PelmoMsgReceivedModel() = default;
PelmoMsgReceivedModel::~PelmoMsgReceivedModel() = default;

QString PelmoMsgReceivedModel::alert() const
{
    // Tests for null, not empty: an empty but non-null text set by setAlert() is kept and hides
    // warn_content. Once copied, the alert no longer follows warn_content, so changes to that
    // field must come before the first read.
    if (m_alert.isNull())
        m_alert = warn_content;
    return m_alert;
}

void PelmoMsgReceivedModel::setAlert(const QString &value)
{
    m_alert = value;
}

qint64 PelmoMsgReceivedModel::sendNumber(bool *ok) const
{
    // Text that is not a number or does not fit 64 bits gives 0, which only *ok tells apart from a
    // real 0.
    return send_no.trimmed().toLongLong(ok);
}

namespace {

bool cutReceivedText(QString &text)
{
    if (text.size() <= PelmoMsgReceivedModel::kTextLimit)
        return false;
    qsizetype end = PelmoMsgReceivedModel::kTextLimit;
    // The unit at end - 1 is the last one kept. If it opens a surrogate pair, its other half lies
    // beyond the cut, so the whole character goes: a pair at 65535 and 65536 leaves 65535 units
    // instead of 65536.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    text.truncate(end);
    return true;
}

// Walks maps and lists recursively and cuts string values only; map keys stay as they are.
// Containers are edited as copies and assigned back only when something inside them was cut.
bool cutReceivedTexts(QVariant &value)
{
    bool cut = false;
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        if (cutReceivedText(text)) {
            value = text;
            cut = true;
        }
    } else if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        // The recursive call stands left of the || on purpose: with cut first, short-circuiting
        // would skip every value after the first one shortened.
        for (auto it = map.begin(); it != map.end(); ++it)
            cut = cutReceivedTexts(it.value()) || cut;
        if (cut)
            value = map;
    } else if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &each : list)
            cut = cutReceivedTexts(each) || cut;
        if (cut)
            value = list;
    }
    return cut;
}

}  // namespace

bool PelmoMsgReceivedModel::cutLongTexts()
{
    bool cut = cutReceivedText(warn_content);
    // Decoding JSON never makes a text longer than its source, so content within the limit cannot
    // hold a text beyond it and needs no parsing.
    if (content.size() <= kTextLimit)
        return cut;
    // Through the reader and writer of our own, so that ids keep every digit.
    QVariant json = QVRJsonReader::parse(QStringView(content));
    if (!json.isValid())
        return cutReceivedText(content) || cut;
    // Long JSON made up of short texts is left alone, so content as a whole may stay longer than
    // kTextLimit.
    if (!cutReceivedTexts(json))
        return cut;
    bool written = false;
    const QByteArray text = QVRJsonWriter::write(json, false, &written);
    // If writing fails, content keeps its old text and the answer speaks for warn_content only.
    if (!written)
        return cut;
    content = QString::fromUtf8(text);
    return true;
}

QString PelmoMsgReceivedModel::createPrimaryKey() const
{
    // Built for every message of a pull, more than once: one allocation.
    QString key(send_no.size() + 2, Qt::Uninitialized);
    // The buffer starts uninitialized, so every unit has to be written: "123" with local unset
    // allocates 5, copies three digits, then puts '+' at index 3 and '0' at index 4.
    QChar *out = key.data();
    std::copy(send_no.cbegin(), send_no.cend(), out);
    out[send_no.size()] = u'+';
    out[send_no.size() + 1] = local ? u'1' : u'0';
    return key;
}

QVRJsonModelPtr PelmoMsgReceivedModel::object(const QMetaObject *cls) const
{
    if (!cls)
        return nullptr;
    // Ids keep every digit: never through a double.
    const QVariant json = QVRJsonReader::parse(QStringView(content));
    if (json.typeId() != QMetaType::QVariantMap)
        return nullptr;
    QVRJsonModelPtr entity = QVRJsonModel::objectFromDictionary(cls, json.toMap());
    // Set after the dictionary is applied, so the message's own coId wins over one carried in
    // content.
    if (entity)
        entity->safeSetValue(coId(), QStringLiteral("coId"));
    return entity;
}

QVRJsonModelPtr PelmoMsgReceivedModel::object() const
{
    return object(classForEntity());
}

const QMetaObject *PelmoMsgReceivedModel::classForEntity() const
{
    const QString name = entityClassName(msgType);
    if (name.isEmpty())
        return nullptr;
    const QVRRecordClass *cls = QVRRecordClass::forName(name);
    return cls ? cls->metaObject() : nullptr;
}

QVRRecordPtr PelmoMsgReceivedModel::objectRedundancy() const
{
    const Category *category = categoryOf(msgType);
    if (!category || !category->mainTable)
        return nullptr;
    const QVRJsonModelPtr entity = object();
    // The cast of a null entity is null too, so unreadable content and an entity without the
    // display protocol both leave here.
    const auto *display = dynamic_cast<const PelmoMessageDisplayProtocol *>(entity.get());
    if (!display)
        return nullptr;
    const QString key = display->displayMainKey();
    const QVRRecordClass *cls = DatabaseConfiguration::recordClass(QString::fromLatin1(category->mainTable));
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (key.isEmpty() || !cls || !db)
        return nullptr;
    // The column name comes from the table above and is put into the text, while the key is bound
    // as a value. Category 2 gives "msgId=? and temp=?" with the key and "1"; category 4 gives
    // just "tkId=?".
    QString condition = QStringLiteral("%1=?").arg(QString::fromLatin1(category->mainKey));
    QVariantList values{key};
    if (category->mainTemp) {
        condition += QStringLiteral(" and temp=?");
        values.append(QStringLiteral("1"));
    }
    return db->searchSingle(*cls, QVRDBWhere(condition, values));
}

QString PelmoMsgReceivedModel::timeString() const
{
    const QString time = QVRTimeUtil::getTimeStrStyle2(gmtCreate.toLongLong());
    if (msgType == kCategoryExterior) {
        // This category has no title in the table; the text comes from the entity, which means
        // parsing content on each call.
        const QVRJsonModelPtr entity = object();
        const QString title = entity ? entity->valueForKey(QStringLiteral("title")).toString() : QString();
        return time + QLatin1Char(' ') + title;
    }
    const QString title = categoryTitle(msgType);
    return title.isNull() ? time : time + QLatin1Char(' ') + title;
}

QString PelmoMsgReceivedModel::categoryTitle(int msgType)
{
    const Category *category = categoryOf(msgType);
    return category && category->title ? QString::fromUtf8(category->title) : QString();
}

QString PelmoMsgReceivedModel::entityClassName(int msgType)
{
    const Category *category = categoryOf(msgType);
    return category && category->entity ? QString::fromLatin1(category->entity) : QString();
}

bool PelmoMsgReceivedModel::markRead(QVRDBMapper *db, const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages)
{
    QStringList rowids;
    for (const auto &message : messages) {
        if (!message)
            continue;
        // Records without a row yet are flagged as well but add nothing to the statement. The flag
        // stays set in memory even when the write below does not succeed.
        message->readed = 1;
        if (message->rowid() > 0)
            rowids.append(QString::number(message->rowid()));
    }
    // Having no rows to write counts as success, with or without a database; rows without a
    // database count as failure.
    if (!db || rowids.isEmpty())
        return rowids.isEmpty();
    // The lambda captures this by reference and it is returned right after the call, so executeDB
    // must have run the lambda by the time it returns.
    bool written = false;
    // With the stored counts of their conversation rows, in one write.
    db->executeDB(
        [&](QVRDatabase *connection) {
            if (!connection || !connection->beginTransaction())
                return;
            // Row ids come from the store itself, never from outside input.
            written = connection->executeUpdate(
                QStringLiteral("update PelmoMsgReceivedModel set readed=1 where rowid in (%1)").arg(rowids.join(QLatin1Char(','))),
                QVariantList());
            // Runs on the same connection before the commit, so the read flags and the counts are
            // committed or rolled back together.
            if (written)
                PelmoMsgGroupData::storeUnreadCounts(connection, PelmoMainModuleProtocol::currentMid(), messages);
            if (!written || !connection->commit()) {
                connection->rollback();
                written = false;
            }
        },
        QStringLiteral("PelmoMsgReceivedModel"));
    return written;
}
