#include "Core/Model/BaseData.h"

#include "../Hub/FakeMainModule.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBMapper.h"

#include <QUuid>
#include <atomic>

#include <gtest/gtest.h>

namespace {

// A record keyed by owner, company and entity id, as feature records are.
class NoteData : public BaseData {
    Q_GADGET
    QVR_MODEL(NoteData)
    Q_PROPERTY(QString noteId MEMBER noteId)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString hash MEMBER hash)
public:
    QString noteId;
    QString text;
    QString hash;
    QString createPrimaryKey() const override
    {
        return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId()).arg(temp ? 1 : 0).arg(noteId);
    }
};

}  // namespace

TEST(BaseData, CompanyFallsBackToTheGroupCompanyWhenEmpty)
{
    for (const QString &empty : {QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("null"),
                                 QStringLiteral("(null)")}) {
        BaseData r;
        r.gCoId = QStringLiteral("12");
        r.setCoId(empty);
        EXPECT_EQ(r.coId(), QStringLiteral("12")) << qPrintable(empty);
        EXPECT_EQ(r.storedCoId(), empty);
        r.setCoId(QStringLiteral("7"));
        EXPECT_EQ(r.coId(), QStringLiteral("7"));
    }
}

TEST(BaseData, OwnerIsTakenFromTheHubOnFirstReadAndKept)
{
    FakeMainModule hub;
    BaseData early;
    EXPECT_EQ(early.userMid(), QStringLiteral("0"));
    hub.login(QStringLiteral("10001"), QStringLiteral("1"), QStringLiteral("k"));
    EXPECT_EQ(early.userMid(), QStringLiteral("0"));

    BaseData late;
    EXPECT_EQ(late.userMid(), QStringLiteral("10001"));
    hub.login(QStringLiteral("10002"), QStringLiteral("1"), QStringLiteral("k"));
    EXPECT_EQ(late.userMid(), QStringLiteral("10001"));

    BaseData blank;
    blank.setUserMid(QStringLiteral(""));
    EXPECT_EQ(blank.userMid(), QStringLiteral(""));
}

TEST(BaseData, PrimaryKeyIsComputedOnceUntilCleared)
{
    FakeMainModule hub;
    hub.login(QStringLiteral("10001"), QStringLiteral("5"), QStringLiteral("k"));
    EXPECT_EQ(BaseData().primaryKeyValue(), QStringLiteral("0"));

    NoteData note;
    note.setCoId(QStringLiteral("5"));
    note.noteId = QStringLiteral("n1");
    EXPECT_EQ(note.primaryKeyValue(), QStringLiteral("10001+5+0+n1"));
    note.temp = true;
    EXPECT_EQ(note.primaryKeyValue(), QStringLiteral("10001+5+0+n1"));
    note.setPrimaryKey(QString());
    EXPECT_EQ(note.primaryKeyValue(), QStringLiteral("10001+5+1+n1"));
    // A key read back from a row is kept as it is.
    note.setValue(QStringLiteral("primaryKey"), QStringLiteral("stored"));
    EXPECT_EQ(note.valueForKey(QStringLiteral("primaryKey")).toString(), QStringLiteral("stored"));
}

TEST(BaseData, MapperHooksAndCopyRules)
{
    NoteData note;
    EXPECT_EQ(note.getTableName(), QStringLiteral("NoteData"));
    EXPECT_EQ(BaseData().getTableName(), QStringLiteral("BaseData"));
    EXPECT_EQ(note.getPrimaryKey(), QStringLiteral("primaryKey"));
    EXPECT_EQ(note.primaryKey(), QStringLiteral("primaryKey"));
    EXPECT_EQ(note.getTableVersion(), 4090);
    for (const char *name : {"description", "debugDescription", "superclass", "hash"}) {
        EXPECT_FALSE(note.couldInsertToDb(QLatin1String(name))) << name;
        EXPECT_FALSE(note.propertyCouldCopy(QLatin1String(name))) << name;
    }
    for (const char *name : {"primaryKey", "userMid", "coId", "local", "temp", "text"}) {
        EXPECT_TRUE(note.couldInsertToDb(QLatin1String(name))) << name;
        EXPECT_TRUE(note.propertyCouldCopy(QLatin1String(name))) << name;
    }
    note.mid = QStringLiteral("3");
    EXPECT_EQ(note.msgMid(), QStringLiteral("3"));
    EXPECT_TRUE(note.remotePrimarykey().isNull());
    EXPECT_TRUE(note.validation());
}

TEST(BaseData, StorageFailsCleanlyWithoutADatabase)
{
    FakeMainModule hub;  // no database helper
    auto note = std::make_shared<NoteData>();
    EXPECT_FALSE(note->inserToStorage());
    EXPECT_FALSE(note->updateToStorage());
    EXPECT_FALSE(note->deleteToStorage());
    bool called = false, result = true;
    note->inserToStorageAsync([&](bool ok) { called = true; result = ok; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
}

TEST(BaseData, StoresUpdatesAndDeletesThroughTheHubsDatabase)
{
    FakeMainModule hub;
    QVRDBMapper db(QStringLiteral("basedata-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)));
    hub.setDbModule(&db);
    hub.login(QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("key"));
    ASSERT_TRUE(db.createTableWithModelClass<NoteData>());

    auto note = std::make_shared<NoteData>();
    note->noteId = QStringLiteral("7");
    note->setCoId(QStringLiteral("5"));
    note->text = QStringLiteral("first");
    ASSERT_TRUE(note->inserToStorage());
    const QString key = note->primaryKeyValue();
    EXPECT_EQ(key, QStringLiteral("100+5+0+7"));

    note->text = QStringLiteral("second");
    ASSERT_TRUE(note->updateToStorage());
    auto rows = db.search<NoteData>(QVRDBWhere(QStringLiteral("primaryKey=?"), {key}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->text, QStringLiteral("second"));
    EXPECT_EQ(rows.first()->noteId, QStringLiteral("7"));

    auto other = std::make_shared<NoteData>();
    other->noteId = QStringLiteral("8");
    std::atomic<int> answer{-1};
    other->inserToStorageAsync([&](bool ok) { answer = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return answer.load() >= 0; }));
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(db.rowCount<NoteData>(), 2);

    ASSERT_TRUE(note->deleteToStorage());
    EXPECT_EQ(db.rowCount<NoteData>(), 1);
    EXPECT_TRUE(db.search<NoteData>(QVRDBWhere(QStringLiteral("primaryKey=?"), {key})).isEmpty());
}

TEST(BaseData, DictionaryLeavesOutTheKeyAndTheLogTextHasNoSpaces)
{
    FakeMainModule hub;
    hub.login(QStringLiteral("10001"), QStringLiteral("5"), QStringLiteral("k"));
    NoteData note;
    note.text = QStringLiteral("a b  c");
    note.noteId = QStringLiteral("n\\1");
    note.gCoId = QStringLiteral("5");
    (void)note.primaryKeyValue();
    const QVariantMap dict = note.toDictionary();
    EXPECT_FALSE(dict.contains(QStringLiteral("primaryKey")));
    EXPECT_EQ(dict.value(QStringLiteral("text")).toString(), QStringLiteral("a b  c"));
    EXPECT_EQ(dict.value(QStringLiteral("coId")).toString(), QStringLiteral("5"));
    const QString line = note.toString();
    EXPECT_FALSE(line.contains(QLatin1Char(' ')));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_FALSE(line.contains(QLatin1Char('\\')));
    EXPECT_TRUE(line.contains(QStringLiteral("\"text\":\"abc\""))) << qPrintable(line);
    EXPECT_FALSE(line.contains(QStringLiteral("primaryKey")));
}

TEST(BaseData, FilledFromAServerDictionary)
{
    auto note = QVRJsonModel::objectFromDictionary<NoteData>(
        {{QStringLiteral("mid"), 42}, {QStringLiteral("coId"), QStringLiteral("9")},
         {QStringLiteral("local"), true}, {QStringLiteral("text"), QStringLiteral("x")}});
    EXPECT_EQ(note->mid, QStringLiteral("42"));
    EXPECT_EQ(note->coId(), QStringLiteral("9"));
    EXPECT_TRUE(note->local);
    EXPECT_EQ(note->text, QStringLiteral("x"));
}

#include "BaseDataTest.moc"

QVR_MODEL_DEFINE(NoteData)
