// The permission and change-history record: its keys, the changed items
// of a history entry, and numbers arriving for its text fields.

#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"
#include "Profession/CRM/Model/CRMPurviewData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Sends one object through fromList as a list of one. An element that fromList drops gives null
// here, so callers check the pointer before they read it.
CRMPurviewDataPtr purviewEntryOf(const QJsonObject &object)
{
    const auto list = CRMPurviewData::fromList(QJsonArray{object}.toVariantList());
    return list.isEmpty() ? nullptr : list.first();
}

TEST(CRMPurviewDataTest, KeysJoinOwnerCompanyTemporaryMarkAndMember)
{
    CRMPurviewData record;
    record.setUserMid(QStringLiteral("10001"));
    record.setCoId(QStringLiteral("20001"));
    record.mid = QStringLiteral("10003");
    // Four parts joined by "+": owner, company, temporary mark as 0 or 1, member. With temp set
    // only the third part changes, so a temporary and a stored record of the same member do not
    // share a key.
    EXPECT_EQ(record.createPrimaryKey(), QStringLiteral("10001+20001+0+10003"));
    record.temp = true;
    EXPECT_EQ(record.createPrimaryKey(), QStringLiteral("10001+20001+1+10003"));
    EXPECT_EQ(record.remotePrimarykey(), QStringLiteral("10003"));
}

TEST(CRMPurviewDataTest, ChangedItemsFromTextArraysAndJunk)
{
    // The 7 and the plain text are the elements to be dropped: four go in, two objects come out,
    // in their order.
    const QJsonArray lines{7, QJsonObject{{"editType", "下载权限"}, {"opDetail", "李娜"}}, "text",
                           QJsonObject{{"editType", "公开目录"}, {"opDetail", "否"}}};
    const QString asText = QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
    struct Case {
        const char *name;
        QJsonValue detailList;  // undefined: the key is missing
        int items;              // -1: no list at all
    };
    const QList<Case> cases{
        {"missing", QJsonValue(QJsonValue::Undefined), -1},
        {"empty text", QString(), -1},
        {"not JSON", QStringLiteral("编辑了目录"), -1},
        {"a JSON object", QStringLiteral("{\"editType\":\"x\"}"), -1},
        {"mixed elements as text", asText, 2},
        {"mixed elements as an array", lines, 2},
        {"an empty array", QStringLiteral("[]"), 0},
    };
    for (const Case &c : cases) {
        QJsonObject object{{"mid", "10001"}, {"historyId", "8800000001"}};
        // The "missing" case leaves the key out of the object altogether; the other cases insert a
        // value, even if it is an empty text.
        if (!c.detailList.isUndefined())
            object.insert("detailList", c.detailList);
        const auto entry = purviewEntryOf(object);
        ASSERT_TRUE(entry) << c.name;
        const auto items = entry->getDeatils();
        // The pointer tells "no list" from "a list of none". An empty array must pass the
        // ASSERT_TRUE below and have size 0, while unusable text gives null.
        if (c.items < 0) {
            EXPECT_FALSE(items) << c.name;
            continue;
        }
        ASSERT_TRUE(items) << c.name;
        ASSERT_EQ(items->size(), c.items) << c.name;
        if (c.items == 2) {
            EXPECT_EQ(items->at(0)->editType, QStringLiteral("下载权限"));
            EXPECT_EQ(items->at(0)->opDetail, QStringLiteral("李娜"));
            EXPECT_EQ(items->at(1)->editType, QStringLiteral("公开目录"));
        }
    }
}

TEST(CRMPurviewDataTest, NumbersBecomeTheirDecimalTextAndEveryoneWinsOverDepartments)
{
    // These numbers are doubles in JSON. Qt's default text for such a double is short,
    // 8800000000123 becoming 8.8e+12, so the record has to write out the digits itself.
    const auto entry = purviewEntryOf(QJsonObject{{"historyId", 8800000000123.0},
                                           {"opTime", 1766025600123.0},
                                           {"mid", 10002},
                                           {"mids", "all"},
                                           {"dpIds", "30001,30002"}});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->historyId, QStringLiteral("8800000000123"));
    EXPECT_EQ(entry->opTime, QStringLiteral("1766025600123"));
    EXPECT_EQ(entry->mid, QStringLiteral("10002"));
    // Both mids and dpIds are filled, and "all" in mids decides, whatever departments are named.
    EXPECT_TRUE(entry->seesEveryone());
    // Anything but an object in the list is no record.
    EXPECT_TRUE(CRMPurviewData::fromList(QJsonArray{1, "x"}.toVariantList()).isEmpty());
}

}  // namespace
