// The client register's records: their keys, the code texts, JSON-valued
// fields arriving as lists or as text, contact persons and the edit check.

#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Model/CRMClientInofData.h"
#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Model/CrmEnum.h"

#include "Core/Model/Place/PelmoAddressModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(CRMRecordsTest, KeysJoinOwnerCompanyTemporaryMarkAndServerKey)
{
    CRMClientData client;
    client.setUserMid(QStringLiteral("12"));
    client.setCoId(QStringLiteral("34"));
    client.customerId = QStringLiteral("9100000000056");
    // The key is owner, company, 0 or 1 for temp, and the server's key. The part after the last
    // "+" is what remotePrimarykey gives back: customerId for a client, dictKey for an information
    // item.
    EXPECT_EQ(client.createPrimaryKey(), QStringLiteral("12+34+0+9100000000056"));
    client.temp = true;
    EXPECT_EQ(client.createPrimaryKey(), QStringLiteral("12+34+1+9100000000056"));
    EXPECT_EQ(client.remotePrimarykey(), QStringLiteral("9100000000056"));

    CRMClientInformationData item;
    item.setUserMid(QStringLiteral("12"));
    item.setCoId(QStringLiteral("34"));
    item.dictKey = QStringLiteral("customer_class");
    EXPECT_EQ(item.createPrimaryKey(), QStringLiteral("12+34+0+customer_class"));
    EXPECT_EQ(item.remotePrimarykey(), QStringLiteral("customer_class"));
}

TEST(CRMRecordsTest, CodeTablesGiveEmptyTextOutsideTheirCodes)
{
    // Each row holds the function to call, the code and the expected text, so the three tables
    // share one loop. The rows take the codes just outside each range, 0 and 6 for the status, and
    // the gap at 14 between two valid codes.
    const struct {
        QString (*table)(quint64);
        quint64 code;
        const char *text;
    } cases[] = {
        {&CrmEnum::getCrmBusiStatus, 1, "潜在"},          {&CrmEnum::getCrmBusiStatus, 4, "成交"},
        {&CrmEnum::getCrmBusiStatus, 5, "暂缓"},          {&CrmEnum::getCrmBusiStatus, 0, ""},
        {&CrmEnum::getCrmBusiStatus, 6, ""},              {&CrmEnum::getCrmStatiscalDetailsTitl, 1, "昨日新增客户"},
        {&CrmEnum::getCrmStatiscalDetailsTitl, 13, "成交客户"}, {&CrmEnum::getCrmStatiscalDetailsTitl, 14, ""},
        {&CrmEnum::getCrmStatiscalDetailsTitl, 15, "暂缓客户"}, {&CrmEnum::getCrmStatiscalDetailsTitl, 16, ""},
        {&CrmEnum::getCrmSortDataType, 1, "最新创建"},      {&CrmEnum::getCrmSortDataType, 3, "附近的客户"},
        {&CrmEnum::getCrmSortDataType, 4, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.table(c.code), QString::fromUtf8(c.text)) << c.code;
    // A status text is no code.
    EXPECT_EQ(CrmEnum::getCrmBusiStatus(CrmEnum::code(QStringLiteral("潜在"))), QString());
    // A code is unsigned. Text that is no number and negative numbers both become 0, which the
    // status table answers with an empty text.
    EXPECT_EQ(CrmEnum::code(QStringLiteral("3")), 3u);
    EXPECT_EQ(CrmEnum::code(QStringLiteral("-2")), 0u);
}

TEST(CRMRecordsTest, InfoIsKeptAsTextWhetherItCameAsAListOrAsText)
{
    // This id lies above 2^53. Doubles of that size are 1024 apart, so an id that passed through a
    // double would lose its last digits.
    const QString asList = QStringLiteral(
        R"({"customerId": 9100000000000000001, "customerName": "杭州星辰科技有限公司", "busiStatus": 3,
            "info": [{"dictKey": "customer_class", "dictValue": "重点客户"}]})");
    const auto fromList = CRMClientData::fromObject(asList);
    ASSERT_TRUE(fromList);
    EXPECT_EQ(fromList->customerId, QStringLiteral("9100000000000000001"));  // every digit of a 64-bit id
    EXPECT_EQ(fromList->busiStatus, QStringLiteral("3"));
    // The list is read back as JSON instead of compared as text, so spacing and key order in the
    // stored form do not matter.
    const QJsonArray info = QJsonDocument::fromJson(fromList->info.toUtf8()).array();
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.first()[QStringLiteral("dictValue")].toString(), QStringLiteral("重点客户"));

    const auto fromText = CRMClientData::fromObject(QStringLiteral(R"({"info": "[{\"dictKey\":\"k\"}]"})"));
    ASSERT_TRUE(fromText);
    // Text that already holds JSON is stored as it came, not quoted a second time.
    EXPECT_EQ(fromText->info, QStringLiteral(R"([{"dictKey":"k"}])"));
    EXPECT_FALSE(CRMClientData::fromObject(QStringLiteral("[1, 2]")));

    CRMClientInformationData item;
    // An unset field and text that is no JSON both give null, not an empty list, so callers have
    // to test the pointer before asking for the size.
    EXPECT_FALSE(item.getInfoArr());
    item.info = QStringLiteral("not json");
    EXPECT_FALSE(item.getInfoArr());
    item.info = QStringLiteral(R"([{"dictValue": "A级"}, {"dictValue": "B级"}])");
    ASSERT_TRUE(item.getInfoArr());
    EXPECT_EQ(item.getInfoArr()->size(), 2);
}

TEST(CRMRecordsTest, ContactPersonsSkipWhatIsNoObject)
{
    // The second element, 7, is no object and is left out without spoiling the person before it.
    const auto detail = CRMClientInofData::fromObject(QJsonDocument::fromJson(
        R"({"customerId": "1", "linkMans": [{"linkName": "A", "linkMobile": "13900000000"}, 7]})").toVariant());
    ASSERT_TRUE(detail);
    const auto people = detail->getLinkMans();
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people.first()->linkName, QStringLiteral("A"));

    CRMClientInofData empty;
    // Unlike getInfoArr, getLinkMans returns the list itself. An empty array and an object in
    // place of an array both end as an empty list, so there is no null to test for.
    empty.linkMans = QStringLiteral("[]");
    EXPECT_TRUE(empty.getLinkMans().isEmpty());
    empty.linkMans = QStringLiteral("{\"linkName\": \"A\"}");
    EXPECT_TRUE(empty.getLinkMans().isEmpty());

    // The element form holds the nine person keys and nothing of the record base.
    const QVariantMap element = people.first()->toDictionary();
    EXPECT_EQ(element.size(), 9);
    EXPECT_FALSE(element.contains(QStringLiteral("primaryKey")));
    EXPECT_FALSE(element.contains(QStringLiteral("coId")));
    EXPECT_EQ(element.value(QStringLiteral("linkMobile")).toString(), QStringLiteral("13900000000"));
}

TEST(CRMRecordsTest, PlaceOnlyWithAnAddressText)
{
    CRMClientData client;
    // Coordinates alone make no place: address() stays null until addr has a text. After that px
    // goes to pointx, the latitude here, and py to pointy, the longitude.
    client.px = QStringLiteral("30.274639");
    client.py = QStringLiteral("120.155100");
    EXPECT_FALSE(client.address());
    client.addr = QStringLiteral("杭州市西湖区滨江路10号");
    client.addName = QStringLiteral("梧桐书店");
    const auto place = client.address();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->adName, QStringLiteral("梧桐书店"));
    EXPECT_EQ(place->pointx, QStringLiteral("30.274639"));
    EXPECT_EQ(place->pointy, QStringLiteral("120.155100"));
}

TEST(CRMRecordsTest, AnEditChangesSomethingOnlyWhenAComparedFieldDiffers)
{
    CRMClientData a;
    CRMClientData b;
    // True means that nothing differs. Two fresh records have the compared fields absent on both
    // sides, and absent equals absent.
    EXPECT_TRUE(a.comparisonClientData(b));
    // An empty text is present; absent only equals absent.
    b.summary = QString(QLatin1String(""));
    EXPECT_FALSE(a.comparisonClientData(b));
    a.summary = QString(QLatin1String(""));
    EXPECT_TRUE(a.comparisonClientData(b));
    // With the summaries equal again the status is the one difference, so the next result rests on
    // it alone.
    a.busiStatus = QStringLiteral("2");
    b.busiStatus = QStringLiteral("3");
    EXPECT_FALSE(a.comparisonClientData(b));
    b.busiStatus = QStringLiteral("2");
    // Fields outside the comparison do not count.
    b.px = QStringLiteral("1");
    EXPECT_TRUE(a.comparisonClientData(b));
}

}  // namespace
