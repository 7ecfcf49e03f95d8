// The folder rights record and the wire form of its entries: received
// entries of every type in whatever JSON types they come, and what a save
// sends for managers, people, departments and everyone.

#include "Profession/FileSystem/Model/FileSystemAuthData.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Only the member id is set, because that and the entry type are what a saved person entry
// carries. Nothing is stored on the device.
std::shared_ptr<CompanyContactData> rightsPerson(const QString &mid)
{
    auto p = std::make_shared<CompanyContactData>();
    p->mid = mid;
    return p;
}

// Takes any id, 0 included, so a test can check that a department without a real id is still sent.
std::shared_ptr<DepartmentData> rightsDepartment(qint64 id)
{
    auto d = std::make_shared<DepartmentData>();
    d->departmentId = id;
    return d;
}

// Parses the saved text back into an array, so the tests compare JSON values and do not depend on
// key order or spacing.
QJsonArray rightsSent(const QList<std::shared_ptr<BaseData>> &members, const QString &all)
{
    return QJsonDocument::fromJson(FileSystemAuthData::rightsText(members, all).toUtf8()).array();
}

TEST(FileAuthRecordTest, ReceivedEntriesReadTheirTypeFromNumbersAndText)
{
    struct Case {
        QJsonObject element;
        int type;
        const char *mid;
        const char *dpId;
    };
    // Numbers and text must read alike: mid 10003 as a number becomes "10003", and " 2 " is
    // trimmed to type 2. A missing or unreadable type gives 0, yet the mid beside it is still
    // read.
    const QList<Case> cases{
        {{{"type", 1}, {"mid", "10002"}, {"coId", "20001"}}, 1, "10002", ""},
        {{{"type", "1"}, {"mid", 10003}, {"coId", 20001}}, 1, "10003", ""},
        {{{"type", 2}, {"dpId", 30002}}, 2, "", "30002"},
        {{{"type", " 2 "}, {"dpId", "30003"}}, 2, "", "30003"},
        {{{"type", 3}}, 3, "", ""},
        {{{"type", "x"}, {"mid", "1"}}, 0, "1", ""},
        {{{"mid", "1"}}, 0, "1", ""},
    };
    for (const Case &c : cases) {
        const auto entry = FileSystemAuthData::entryOf(c.element.toVariantMap());
        EXPECT_EQ(entry.type, c.type) << QJsonDocument(c.element).toJson().constData();
        EXPECT_EQ(entry.mid, QLatin1String(c.mid));
        EXPECT_EQ(entry.dpId, QLatin1String(c.dpId));
    }
    // A value that is no map yields an entry of type 0 instead of failing.
    EXPECT_EQ(FileSystemAuthData::entryOf(QStringLiteral("junk")).type, 0);
}

TEST(FileAuthRecordTest, TheAnswerObjectFillsEveryField)
{
    // The fields mix numbers and text on purpose. classifyId 7000000003 is above the 32-bit limit
    // of 4294967295, so it must become text without being cut off or written with an exponent.
    const QJsonObject object{{"classifyId", 7000000003.0},
                             {"isPublic", "2"},
                             {"managerList", QJsonArray{QJsonObject{{"mid", "10001"}, {"coId", "20001"}}}},
                             {"downList", QJsonArray{QJsonObject{{"type", 1}, {"mid", "10003"}}, QJsonObject{{"type", 3}}}},
                             {"viewList", QJsonArray{}},
                             {"downAll", "1"},
                             {"viewAll", 2},
                             {"modifyMid", 10001}};
    const auto auth = FileSystemAuthData::fromObject(object.toVariantMap());
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->classifyId, QStringLiteral("7000000003"));
    EXPECT_EQ(auth->isPublic, QStringLiteral("2"));
    EXPECT_EQ(auth->managerList.size(), 1);
    EXPECT_EQ(auth->downList.size(), 2);
    EXPECT_EQ(auth->viewAll, QStringLiteral("2"));
    EXPECT_EQ(auth->modifyMid, QStringLiteral("10001"));
    // An answer that is no object gives a null record. The rights screen's auth() is tested for
    // null in the same way to tell a failed load.
    EXPECT_FALSE(FileSystemAuthData::fromObject(QVariantList{1, 2}));
    EXPECT_FALSE(FileSystemAuthData::fromObject(QVariant()));
}

TEST(FileAuthRecordTest, SavedRightsAndManagersKeepTheWireForm)
{
    // The plain BaseData is neither a person nor a department and must drop out, while the
    // department with id 0 stays: four members give three entries, in their given order.
    const QList<std::shared_ptr<BaseData>> mixed{rightsDepartment(30002), rightsPerson(QStringLiteral("10003")),
                                                 std::make_shared<BaseData>(), rightsDepartment(0)};
    const QJsonArray expected{QJsonObject{{"dpId", 30002}, {"type", 2}}, QJsonObject{{"mid", "10003"}, {"type", 1}},
                              QJsonObject{{"dpId", 0}, {"type", 2}}};
    struct Case {
        const char *name;
        QList<std::shared_ptr<BaseData>> members;
        const char *all;
        QJsonArray out;
    };
    // The all-flag counts only when the list is empty: "1" then gives the single type 3 entry,
    // while "2" or no flag gives no entries. With members present, "1" changes nothing.
    const QList<Case> cases{
        {"people and departments, others skipped", mixed, "2", expected},
        {"a list wins over the all-flag", mixed, "1", expected},
        {"everyone", {}, "1", QJsonArray{QJsonObject{{"type", 3}}}},
        {"nobody", {}, "2", QJsonArray{}},
        {"no flag", {}, "", QJsonArray{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rightsSent(c.members, QLatin1String(c.all)), c.out) << c.name;
    // Types on the wire: the member id as text, the department id and the
    // entry type as numbers.
    const QJsonArray wire = rightsSent(mixed, QStringLiteral("2"));
    EXPECT_TRUE(wire.at(0).toObject().value("dpId").isDouble());
    EXPECT_TRUE(wire.at(0).toObject().value("type").isDouble());
    EXPECT_TRUE(wire.at(1).toObject().value("mid").isString());

    // The order is kept and the last id has its comma too, so three managers give three commas. No
    // managers give an empty text, without a lone comma.
    EXPECT_EQ(FileSystemAuthData::managersText({rightsPerson("10001"), rightsPerson("10003"), rightsPerson("10002")}),
              QStringLiteral("10001,10003,10002,"));
    EXPECT_EQ(FileSystemAuthData::managersText({}), QString());
}

}  // namespace
