#include "Core/Model/WorkBaseData.h"
#include "Core/Model/WorkProgressData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "../Hub/FakeMainModule.h"

#include <gtest/gtest.h>

class WorkBasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.login(QStringLiteral("10001"), QStringLiteral("5"), QStringLiteral("k"));
        hub.addContact(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("王五"), QStringLiteral("logo7"));
    }
    FakeMainModule hub;
};

TEST_F(WorkBasesTest, ProgressTextDependsOnTypeAndKnownAuthor)
{
    WorkProgressData entry;
    entry.mid = QStringLiteral("7");
    entry.setCoId(QStringLiteral("5"));
    entry.content = QStringLiteral("完成了");
    entry.type = 1;
    EXPECT_EQ(entry.displayText(), QStringLiteral("王五完成了"));
    EXPECT_EQ(entry.displayType(), 1);
    EXPECT_EQ(entry.displayTitle(), QStringLiteral("王五"));
    entry.type = 100;
    EXPECT_EQ(entry.displayText(), QStringLiteral("完成了"));
    EXPECT_EQ(entry.displayType(), 0);
    entry.type = 1;
    entry.mid = QStringLiteral("8");  // no contact record
    EXPECT_EQ(entry.displayText(), QStringLiteral("完成了"));
    EXPECT_TRUE(entry.displayTitle().isNull());
    // Stored display values never change the answers.
    entry.setDisplayType(0);
    entry.setDisplayText(QStringLiteral("x"));
    EXPECT_EQ(entry.displayType(), 1);
}

TEST_F(WorkBasesTest, ProgressKeysTimeAndVoice)
{
    WorkProgressData entry;
    entry.rpId = QStringLiteral("r1");
    entry.pjId = QStringLiteral("p1");
    entry.cDate = QStringLiteral("1700000000000");
    for (const QString &blank : {QString(), QStringLiteral(" "), QStringLiteral("null")}) {
        entry.prId = blank;
        EXPECT_EQ(entry.displayChildKey(), QStringLiteral("r1"));
    }
    entry.prId = QStringLiteral("root");
    EXPECT_EQ(entry.displayChildKey(), QStringLiteral("root"));
    EXPECT_EQ(entry.displayMainKey(), QStringLiteral("p1"));
    EXPECT_EQ(entry.displayTime(), 1700000000000LL);
    EXPECT_FALSE(entry.shouldShowTime());

    entry.files = QStringLiteral(R"([{"type":2,"url":"v1"},{"type":1,"url":"p"},{"type":"2","url":"v2"}])");
    EXPECT_EQ(entry.voiceKeyFilesDescription(), QStringLiteral("v2"));
    entry.files = QStringLiteral(R"([{"type":1,"url":"p"}])");
    EXPECT_TRUE(entry.voiceKeyFilesDescription().isNull());
    entry.files = QStringLiteral("not json");
    EXPECT_TRUE(entry.voiceKeyFilesDescription().isNull());
}

TEST_F(WorkBasesTest, EditAndDeletePermissions)
{
    WorkBaseData item;
    item.setCoId(QStringLiteral("5"));
    item.cId = QStringLiteral("9");
    item.prinId = QStringLiteral("10001");
    EXPECT_TRUE(item.couldEdit());   // person in charge, not creator
    EXPECT_FALSE(item.couldDelete());  // ordinary member (role 1)
    hub.setRole(QStringLiteral("5"), 2);
    EXPECT_TRUE(item.couldDelete());
    hub.setRole(QStringLiteral("5"), 1);
    item.prinId = QStringLiteral("3");
    EXPECT_FALSE(item.couldEdit());
    item.cId = QStringLiteral("10001");
    EXPECT_TRUE(item.couldEdit());
    EXPECT_TRUE(item.couldDelete());
}

TEST_F(WorkBasesTest, WorkItemDisplayAnswers)
{
    WorkBaseData item;
    item.setCoId(QStringLiteral("5"));
    item.mdId = QStringLiteral("7");
    item.title = QStringLiteral("周报");
    EXPECT_EQ(item.msgMid(), QStringLiteral("7"));
    EXPECT_EQ(item.displayTitle(), QStringLiteral("王五"));
    EXPECT_EQ(item.displayContent(), QStringLiteral("周报"));
    EXPECT_TRUE(item.displayMainKey().isNull());
    EXPECT_TRUE(item.displayChildKey().isNull());
}

TEST_F(WorkBasesTest, ProgressPlaceAndStoredOutboxRecord)
{
    WorkProgressData entry;
    entry.adName = QStringLiteral("国贸大厦");
    EXPECT_FALSE(entry.address()) << "no place without an address";
    entry.addr = QStringLiteral("建国门外大街1号");
    entry.px = QStringLiteral("39.9");
    entry.py = QStringLiteral("116.4");
    const auto place = entry.address();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->adName, entry.adName);
    EXPECT_EQ(place->addr, entry.addr);
    EXPECT_EQ(place->pointx, entry.px);
    EXPECT_EQ(place->pointy, entry.py);

    hub.setDbModule(QVRDBHelper::shareDBHelper());
    QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoMsgSenderModel>();
    const auto record = PelmoMsgSenderModel::initWithObject(nullptr);
    record->setTransportStatus(2);
    ASSERT_TRUE(record->inserToStorage());
    EXPECT_FALSE(entry.uploadMsg()) << "an entry tied to no transport has no record";
    entry.relateTransportId = quint64(record->transportId());
    const auto found = entry.uploadMsg();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->transportStatus(), 2u);
    entry.relateTransportId = quint64(record->transportId() + 1000);
    EXPECT_FALSE(entry.uploadMsg());
    hub.setDbModule(nullptr);
}
