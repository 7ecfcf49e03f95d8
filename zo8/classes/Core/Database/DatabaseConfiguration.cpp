#include "DatabaseConfiguration.h"

#include "Cache/QVRFileCacheData.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/NewIdData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Foundation/NSStrUtil.h"
#include "foundation/Log.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <mutex>
#include <utility>

namespace {

using Reset = DatabaseConfiguration::Reset;
using Rule = DatabaseConfiguration::TableRule;

constexpr Reset D = Reset::Drop;
constexpr Reset E = Reset::Empty;
constexpr Reset K = Reset::Keep;

struct Row {
    const char *name;
    Reset reset;
    bool drop410;
    bool user;
    bool company;
};

// The tables in creation order: full reset, 4.1.0 upgrade drop, per-user and
// per-company deletion.
constexpr Row kTables[] = {
    {"LoginUserData", D, false, false, false},
    {"NoticeData", D, true, true, true},
    {"TalkData", D, false, true, false},
    {"PelmoMsgGroupData", D, false, true, false},
    {"TaskData", D, true, true, false},
    {"TaskProgressData", D, true, true, false},
    {"NewContactData", D, true, true, true},
    {"WeiboData", D, true, true, true},
    {"WeiboReplyData", D, true, true, true},
    {"CoInfoData", D, true, true, true},
    {"DiscussData", D, false, true, false},
    {"DiscussShowData", D, true, true, false},
    {"DiscussProgressData", D, false, true, false},
    {"ProjectData", D, true, true, false},
    {"PelmoMsgReceivedModel", D, false, true, false},
    {"DepartmentData", D, true, true, true},
    {"NewIdData", K, false, false, false},
    {"TaskAlertData", D, true, true, false},
    {"ProjectProgressData", D, true, true, false},
    {"CostConsultProjectData", D, true, true, true},
    {"SignInData", D, true, true, true},
    {"SignInDraftData", K, false, false, false},
    {"LocalPhoneContactData", D, true, false, false},
    {"PelmoDownloadFileModel", D, false, true, false},
    {"PelmoUploadFileModel", D, false, true, false},
    {"PelmoMsgSenderModel", D, false, true, false},
    {"WeiboTypeData", D, true, true, true},
    {"NoticeTypeData", D, true, true, true},
    {"WeiboHeadImageData", D, true, true, false},
    {"AttentionElementData", D, true, true, false},
    {"PelmoModulePlugData", D, true, true, true},
    {"DiscussRemindData", D, false, true, false},
    {"ChatRemindData", D, false, true, false},
    {"PelmoObjectMemoryModel", D, true, true, false},
    {"CompanyContactData", D, false, true, true},
    {"CachedContactData", D, false, false, false},
    {"FriendContactData", D, false, true, false},
    {"FriendLabelData", D, false, true, false},
    {"WorkCycleData", D, false, true, false},
    {"TaskMsgGroupData", D, false, true, false},
    {"ProjectMsgGroupData", D, false, true, false},
    {"CostProjectMsgGroupData", D, false, true, false},
    {"FileUploadRequest", D, false, true, false},
    {"FriendWaitCheckData", D, false, false, false},
    {"NewFriendData", D, false, false, false},
    {"CRMVisitData", E, false, true, true},
    {"CRMDraftData", E, false, false, false},
    {"CRMPurviewData", E, false, true, true},
    {"CRMClientData", E, false, true, true},
    {"CRMClientInofData", E, false, true, true},
    {"DiscussReadData", D, true, true, false},
    {"ApprovalMsgGroupData", D, false, true, false},
    {"ApprovalData", D, false, true, true},
    {"ApprovalReplyData", D, false, true, true},
    {"AttendanceRuleData", D, false, true, true},
    {"AttendSettingData", D, false, false, false},
    {"CRMClientInformationData", D, true, false, false},
    {"ManageResultData", D, true, true, true},
    {"AttendRankMsgGroupData", D, true, true, true},
    {"AttendHolidayData", D, false, true, true},
    {"AttendHolidayDayData", D, false, false, false},
    {"PelmoAddressModel", K, false, true, false},
    {"ReportRuleData", D, true, false, false},
    {"WalletRefundData", D, false, true, true},
};

// Local-id counters re-aligned at every start: class and id column.
constexpr std::pair<const char *, const char *> kCounters[] = {
    {"QVRFileCacheData", "cacheId"},
    {"TalkData", "talkId"},
    {"DiscussProgressData", "talkId"},
};

// Indexes of the look-ups whose cost would grow with what is stored: a
// conversation's pages (ordered as the pages ask, by the local key as a
// number), the local key a new message takes (checked free before each
// insert), a received message's copies by its send number, the unread
// messages the conversation rows count by conversation, the received rows a
// pulled batch holds already, the message centre's unread count and newest
// message, the conversation list in its order, a conversation's row by
// partner or discussion, and a partner's mute setting; at every start the
// largest local key of the counters (as a number), the own messages left in
// sending (a partial index: it holds only those rows, normally none) and
// the newest change time of the stored colleagues and friends; a person by
// member id (the members of each discussion row shown, looked up before the
// first draw) and a discussion by id. Made with the tables, so a database
// stored before an index gains it at its next start.
struct Index {
    const char *table;
    const char *name;
    const char *columns;
    const char *where = nullptr;  // a partial index: the rows it holds
};
constexpr Index kIndexes[] = {
    {"TalkData", "TalkData_conversation", "userMid,friendId,talkId+0"},
    {"TalkData", "TalkData_talkId", "talkId"},
    {"TalkData", "TalkData_sendNo", "userMid,sendNo"},
    {"TalkData", "TalkData_key", "cast(talkId as integer)"},
    {"TalkData", "TalkData_sending", "fromSelf", "dataStatu=5"},
    {"DiscussProgressData", "DiscussProgressData_conversation", "userMid,dId,talkId+0"},
    {"DiscussProgressData", "DiscussProgressData_talkId", "talkId"},
    {"DiscussProgressData", "DiscussProgressData_key", "cast(talkId as integer)"},
    {"DiscussProgressData", "DiscussProgressData_sending", "fromSelf", "dataStatu=5"},
    {"CompanyContactData", "CompanyContactData_modified", "userMid,coId,modifyTime"},
    {"CompanyContactData", "CompanyContactData_member", "userMid,mid,coId"},
    {"FriendContactData", "FriendContactData_modified", "userMid,modifyTime"},
    {"FriendContactData", "FriendContactData_member", "userMid,mid"},
    {"CachedContactData", "CachedContactData_member", "userMid,mid"},
    {"DiscussData", "DiscussData_discussion", "userMid,dId"},
    {"PelmoMsgReceivedModel", "PelmoMsgReceivedModel_unread", "userMid,msgType,readed,warn_type,belongId"},
    {"PelmoMsgReceivedModel", "PelmoMsgReceivedModel_sendNo", "userMid,send_no"},
    {"PelmoMsgReceivedModel", "PelmoMsgReceivedModel_centre", "userMid,couldInterMsgCenter,warn_type,readed"},
    {"PelmoMsgReceivedModel", "PelmoMsgReceivedModel_centreNewest", "userMid,couldInterMsgCenter,warn_type,gmtCreate"},
    {"ChatRemindData", "ChatRemindData_partner", "userMid,friendId"},
    {"PelmoMsgGroupData", "PelmoMsgGroupData_list", "userMid,sortIndex+0,currentTime,dataType,primaryKey"},
    {"PelmoMsgGroupData", "PelmoMsgGroupData_chat", "userMid,dataType,friendId"},
    {"PelmoMsgGroupData", "PelmoMsgGroupData_discussion", "userMid,dataType,entityId"},
};

struct Registry {
    std::mutex lock;
    QHash<QString, const QVRRecordClass *> classes;
    QList<DatabaseConfiguration::Table> extra;  // registered classes outside the list
};

Registry &registry()
{
    static Registry r;
    return r;
}

bool isListed(const QString &name)
{
    for (const Row &row : kTables) {
        if (name == QLatin1String(row.name))
            return true;
    }
    return false;
}

// The classes of the application core and the database stack; later record
// classes register themselves.
void registerCoreClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DatabaseConfiguration::registerRecordClass(QVRRecordClass::of<LoginUserData>());
        DatabaseConfiguration::registerRecordClass(QVRRecordClass::of<CoInfoData>());
        DatabaseConfiguration::registerRecordClass(QVRRecordClass::of<NewIdData>());
        DatabaseConfiguration::registerRecordClass(QVRRecordClass::of<PelmoObjectMemoryModel>());
    });
}

// Calls `action` with the class of every listed or registered table that
// passes `wanted`, in list order.
template <class Wanted, class Action>
void forEachTable(Wanted wanted, Action action)
{
    for (const DatabaseConfiguration::Table &table : DatabaseConfiguration::tableList()) {
        if (!wanted(table.rule))
            continue;
        if (const QVRRecordClass *cls = DatabaseConfiguration::recordClass(table.className))
            action(*cls, table.rule);
    }
}

}  // namespace

QList<DatabaseConfiguration::Table> DatabaseConfiguration::tableList()
{
    QList<Table> tables;
    tables.reserve(int(std::size(kTables)));
    for (const Row &row : kTables)
        tables.append(Table{QString::fromLatin1(row.name), Rule{row.reset, row.drop410, row.user, row.company}});
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    tables.append(r.extra);
    return tables;
}

void DatabaseConfiguration::registerRecordClass(const QVRRecordClass &cls)
{
    registerRecordClass(cls, TableRule());
}

void DatabaseConfiguration::registerRecordClass(const QVRRecordClass &cls, const TableRule &rule)
{
    // Keyed by table name: the list names tables, which are named after
    // their classes.
    const QString name = cls.tableName();
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.classes.contains(name))
        return;
    r.classes.insert(name, &cls);
    if (!isListed(name))
        r.extra.append(Table{name, rule});
}

const QVRRecordClass *DatabaseConfiguration::recordClass(const QString &className)
{
    registerCoreClasses();
    {
        Registry &r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        if (const QVRRecordClass *cls = r.classes.value(className))
            return cls;
    }
    return QVRRecordClass::forName(className);
}

QVRDBMapper *DatabaseConfiguration::db()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *mapper = hub ? hub->dbModule() : nullptr;
    if (!mapper)
        Log::warning(QStringLiteral("DatabaseConfiguration: no database helper"));
    return mapper;
}

int DatabaseConfiguration::majorVersion(const QString &version)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(version.section(QLatin1Char('.'), 0, 0));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const int major = m.captured(1).toInt(&ok);
    return ok ? major : 0;
}

void DatabaseConfiguration::baseConfiguration()
{
    baseConfiguration(QCoreApplication::applicationVersion());
}

void DatabaseConfiguration::baseConfiguration(const QString &installedVersion)
{
    QVRDBMapper *mapper = db();
    if (!mapper)
        return;
    registerCoreClasses();

    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString versionKey = UserDefaultsKeyManager::getCurrentVersion();
    const bool hasStored = defaults.contains(versionKey) && !defaults.objectForKey(versionKey).isNull();
    const QString stored = hasStored ? defaults.stringForKey(versionKey) : QString();
    const int major = majorVersion(installedVersion);

    if (major > 3 && hasStored && stored.startsWith(QLatin1String("3."))) {
        Log::info(QStringLiteral("DatabaseConfiguration: reset after version %1").arg(stored));
        clearTables();
    } else if (!hasStored || stored != QLatin1Char('V') + installedVersion) {
        if (installedVersion == QLatin1String("4.1.0")) {
            clearForUpgrade();
        } else if (major >= 5) {
            if (const QVRRecordClass *received = recordClass(QStringLiteral("PelmoMsgReceivedModel"))) {
                mapper->deleteWithClass(
                    *received,
                    QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and (msgType=? or msgType=?)"),
                               {PelmoMainModuleProtocol::currentMid(), 3, 4}));
            }
            if (const QVRRecordClass *groups = recordClass(QStringLiteral("TaskMsgGroupData")))
                mapper->dropTableWithClass(*groups);
        } else if (const QVRRecordClass *plugs = recordClass(QStringLiteral("PelmoModulePlugData"))) {
            mapper->dropTableWithClass(*plugs);
        }
    }

    if (auto *helper = dynamic_cast<QVRDBHelper *>(mapper)) {
        for (const auto &[name, column] : kCounters) {
            const QString className = QString::fromLatin1(name);
            const QVRRecordClass *cls = className == QLatin1String("QVRFileCacheData")
                                            ? &QVRRecordClass::of<QVRFileCacheData>()
                                            : recordClass(className);
            if (cls)
                helper->calibrationId(*cls, QString::fromLatin1(column));
        }
    }

    createTables();
}

void DatabaseConfiguration::createTables()
{
    QVRDBMapper *mapper = db();
    if (!mapper)
        return;
    forEachTable([](const TableRule &) { return true; }, [mapper](const QVRRecordClass &cls, const TableRule &) {
        // Also when an upgraded table answers false: its rows are kept.
        mapper->createTableWithModelClass(cls);
        for (const Index &index : kIndexes) {
            const QString table = QString::fromLatin1(index.table);
            if (table == cls.tableName())
                mapper->executeSQL(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)%4")
                                       .arg(QString::fromLatin1(index.name), table, QString::fromLatin1(index.columns),
                                            index.where ? QStringLiteral(" WHERE ") + QLatin1String(index.where)
                                                        : QString()),
                                   {}, table);
        }
    });
}

void DatabaseConfiguration::clearTables()
{
    QVRDBMapper *mapper = db();
    if (!mapper)
        return;
    forEachTable([](const TableRule &rule) { return rule.fullReset != Reset::Keep; },
                 [mapper](const QVRRecordClass &cls, const TableRule &rule) {
                     if (rule.fullReset == Reset::Empty)
                         mapper->deleteWithClass(cls, QVRDBWhere());
                     else
                         mapper->dropTableWithClass(cls);
                 });
}

void DatabaseConfiguration::clearForUpgrade()
{
    QVRDBMapper *mapper = db();
    if (!mapper)
        return;
    forEachTable([](const TableRule &rule) { return rule.dropFor410; },
                 [mapper](const QVRRecordClass &cls, const TableRule &) { mapper->dropTableWithClass(cls); });
}

namespace {

// Deletes the rows matching `where` from every table `wanted` picks, in one
// transaction: a commit per table made a leaving or a log-out wait for
// dozens of flushes to the disk.
template <class Wanted>
void deleteFromTables(QVRDBMapper *mapper, Wanted wanted, const QVRDBWhere &where)
{
    QList<QPair<QString, QVariantList>> statements;
    forEachTable(wanted, [&statements, &where](const QVRRecordClass &cls, const Rule &) {
        const QString table = cls.tableName();
        if (table.isEmpty())
            return;
        QString sql = QStringLiteral("delete from %1").arg(table);
        const QVariantList values = QVRDBMapper::extractQuery(sql, where);
        statements.append({sql, values});
    });
    mapper->inTransaction(
        [&statements](QVRDatabase *database, bool *) {
            for (const auto &statement : statements)
                database->executeUpdate(statement.first, statement.second);
        },
        QString());
}

}  // namespace

void DatabaseConfiguration::deleteAllDataWithMid(const QString &mid)
{
    if (NSStrUtil::isEmptyOrNull(mid))
        return;
    if (QVRDBMapper *mapper = db())
        deleteFromTables(mapper, [](const TableRule &rule) { return rule.perUser; },
                         QVRDBWhere(QStringLiteral("userMid=?"), {mid}));
}

void DatabaseConfiguration::deleteAllDataWithCoId(const QString &coId)
{
    if (NSStrUtil::isEmptyOrNull(coId))
        return;
    if (QVRDBMapper *mapper = db())
        deleteFromTables(mapper, [](const TableRule &rule) { return rule.perCompany; },
                         QVRDBWhere(QStringLiteral("userMid=? and coId=?"),
                                    {PelmoMainModuleProtocol::currentMid(), coId}));
}
