/*
 * Derives an entry's feature number and source from its identifier, picks its icon and counts its
 * badge. The derivation runs twice: setPlugNo applies it as the record is filled, and moduleType()
 * repeats it on each read for the identifiers in knownNumbers(), so a number set otherwise does
 * not last for those. calculateUnReadCount goes through that getter to choose which local rows to
 * count for the hub's member and company.
 */
#include "PelmoModulePlugData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"

#include "Database/datastorage/db/QVRDBHelper.h"

#include <QHash>

QVR_MODEL_DEFINE(PelmoModulePlugData)

PELMO_DATABASE_TABLE(PelmoModulePlugData)

namespace {
// Identifiers whose feature number the getter always answers.
const QHash<QString, qint64> &knownNumbers()
{
    // "customer" and "customer_visit" are absent, so the getter leaves their number as it stands;
    // only setPlugNo gives them 20 and 19.
    static const QHash<QString, qint64> known = {
        {QStringLiteral("talk"), 8},      {QStringLiteral("create_company"), 13}, {QStringLiteral("meeting"), 2},
        {QStringLiteral("notice"), 9},    {QStringLiteral("weibo"), 1},           {QStringLiteral("project"), 4},
        {QStringLiteral("sign"), 5},      {QStringLiteral("file"), 6},            {QStringLiteral("cost_project"), 7},
        {QStringLiteral("task"), 3},      {QStringLiteral("stats"), 14},          {QStringLiteral("approval"), 16},
        {QStringLiteral("approve"), 21},  {QStringLiteral("track"), 23},
    };
    return known;
}

// These two get a feature number but keep the plugSource they came with. PelmoWorkPlugs::workPlugs
// selects stored rows with plugSource 1, so it lists them only if they arrived with that value.
bool keepsSource(const QString &plugNo)
{
    return plugNo == QLatin1String("talk") || plugNo == QLatin1String("create_company");
}
}

PelmoModulePlugData::PelmoModulePlugData() = default;
PelmoModulePlugData::~PelmoModulePlugData() = default;

std::shared_ptr<PelmoModulePlugData> PelmoModulePlugData::plugData(qint64 moduleType, qint64 plugSource)
{
    auto plug = std::make_shared<PelmoModulePlugData>();
    plug->setModuleType(moduleType);
    plug->plugSource = plugSource;
    return plug;
}

// 0 doubles as "not known" for deriveFromKnownNumber, so no identifier in the table may map to 0.
qint64 PelmoModulePlugData::moduleTypeForPlugNo(const QString &plugNo)
{
    return knownNumbers().value(plugNo, 0);
}

QString PelmoModulePlugData::builtInIconName(qint64 moduleType)
{
    static const QHash<qint64, QString> icons = {
        {1, QStringLiteral("webo_icon")},      {2, QStringLiteral("discuss")},       {3, QStringLiteral("task")},
        {4, QStringLiteral("project")},        {5, QStringLiteral("signIn_icon")},   {6, QStringLiteral("work_file")},
        {7, QStringLiteral("ccproject")},      {9, QStringLiteral("notice_icon")},   {14, QStringLiteral("Statistics")},
        {17, QStringLiteral("btn_journal")},   {18, QStringLiteral("btn_more")},     {19, QStringLiteral("btn_kehubaif")},
        {20, QStringLiteral("btn_kehu")},      {21, QStringLiteral("btn_shenpi")},
        {23, QStringLiteral("icon_guijidingwei")},
    };
    // A number without an entry, such as 8, 13 or 16, gives an empty string.
    return icons.value(moduleType);
}

void PelmoModulePlugData::setPlugNo(const QString &plugNo)
{
    m_plugNo = plugNo;
    // A blank identifier is still stored, but number and source stay as they were.
    if (plugNo.trimmed().isEmpty())
        return;
    // The identifiers up to "approval" come before the web-application test,
    // "customer" and the rest after it.
    static const QStringList beforeWeb = {
        QStringLiteral("talk"), QStringLiteral("create_company"), QStringLiteral("meeting"),
        QStringLiteral("notice"), QStringLiteral("weibo"), QStringLiteral("project"), QStringLiteral("sign"),
        QStringLiteral("file"), QStringLiteral("cost_project"), QStringLiteral("task"), QStringLiteral("stats"),
        QStringLiteral("approval"),
    };
    if (beforeWeb.contains(plugNo)) {
        m_moduleType = moduleTypeForPlugNo(plugNo);
        if (!keepsSource(plugNo))
            plugSource = kSourceBuiltIn;
        return;
    }
    // This reads plugType, so plugType has to be set before plugNo. A web application named
    // "customer" becomes source 1 here and keeps its number; with another type it would get 20.
    if (plugType == kTypeWebApplication) {
        plugSource = kSourceBuiltIn;
        return;
    }
    static const QHash<QString, qint64> afterWeb = {
        {QStringLiteral("customer"), 20}, {QStringLiteral("customer_visit"), 19},
        {QStringLiteral("approve"), 21},  {QStringLiteral("track"), 23},
    };
    const auto it = afterWeb.constFind(plugNo);
    // An identifier in neither list keeps both the number and the source it came with.
    if (it == afterWeb.cend())
        return;
    m_moduleType = *it;
    plugSource = kSourceBuiltIn;
}

// Reading the number can therefore also change plugSource, which is not mutable and needs the
// cast. It ignores plugType: a web application named "approve" passes setPlugNo without a number,
// yet reads as 21.
void PelmoModulePlugData::deriveFromKnownNumber() const
{
    const qint64 known = moduleTypeForPlugNo(m_plugNo);
    if (!known)
        return;
    m_moduleType = known;
    if (!keepsSource(m_plugNo))
        const_cast<PelmoModulePlugData *>(this)->plugSource = kSourceBuiltIn;
}

qint64 PelmoModulePlugData::moduleType() const
{
    deriveFromKnownNumber();
    return m_moduleType;
}

void PelmoModulePlugData::calculateUnReadCount()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Reset first, so that without a hub or database, or for a feature without a case below, the
    // badge is cleared rather than left at an old count.
    m_unReadCount = 0;
    if (!db)
        return;
    const QString mid = hub->mid();
    const QString coId = hub->coId();
    // A table name without a record class counts as 0 rows.
    const auto count = [db](const char *table, const QString &clause, const QVariantList &values) {
        const QVRRecordClass *cls = DatabaseConfiguration::recordClass(QString::fromLatin1(table));
        return cls ? db->rowCount(*cls, QVRDBWhere(clause, values)) : 0;
    };
    switch (moduleType()) {
    case 1: {
        // Unread rows with warn_type 1 win and show their number; the others only raise a dot.
        // Three alerting and five silent rows give 3, no alerting and five silent give -1. The
        // silent count takes msgType 1 alone.
        const int alerting = count("PelmoMsgReceivedModel",
                                   QStringLiteral("userMid=? and readed=0 and warn_type=1 and (msgType=? or msgType=?) "
                                                  "and coId=?"),
                                   {mid, 1, 2, coId});
        if (alerting > 0) {
            m_unReadCount = alerting;
            return;
        }
        const int silent = count("PelmoMsgReceivedModel",
                                 QStringLiteral("userMid=? and readed=0 and warn_type=0 and msgType=? and coId=?"),
                                 {mid, 1, coId});
        m_unReadCount = silent > 0 ? -1 : 0;
        return;
    }
    // However many rows match, the result is only a dot, as for 19 below.
    case 21:
        m_unReadCount = count("ApprovalData",
                              QStringLiteral("userMid=? and coId=? and dStatus='12' and aStatus='1'"), {mid, coId}) > 0
                            ? -1
                            : 0;
        return;
    case 19:
        m_unReadCount = count("PelmoMsgReceivedModel",
                              QStringLiteral("userMid=? and coId=? and readed=0 and warn_type=0 and msgType=?"),
                              {mid, coId, 23}) > 0
                            ? -1
                            : 0;
        return;
    default:
        return;
    }
}

QString PelmoModulePlugData::createPrimaryKey() const
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside a value is not
    // expanded again. Entries from plugData() have no identifier, so their keys end in "+" and
    // coincide within one member and company.
    return QStringLiteral("%1+%2+%3").arg(userMid(), coId(), m_plugNo);
}
