/*
 * Checks the notice records without a screen: how storage keys are composed, how drafts get
 * separate keys, and how a notice turns its scope and category ids into names by looking them up
 * among stored records and contacts.
 */
#include "NoticeFixture.h"

#include "Profession/Notice/Model/NoticeStorageKeyModel.h"

TEST_F(NoticeTest, KeysOfListAndMessageCopiesKeepLongIds)
{
    auto notice = noticeOf(noticeJson("9000000001234", "长编号"));
    notice->setUserMid(kMid);
    // The id is far above 4294967295, the largest 32-bit number, so it would be damaged by any
    // narrower type on the way.
    EXPECT_EQ(notice->id, 9000000001234LL);
    // User, company, notice id and the temp flag, joined by plus signs; the last part is what
    // separates the two copies.
    EXPECT_EQ(notice->createPrimaryKey(), kMid + QStringLiteral("+20001+9000000001234+0"));
    EXPECT_EQ(notice->remotePrimarykey(), QStringLiteral("9000000001234"));
    ASSERT_TRUE(notice->inserToStorage());
    notice->temp = true;
    // With the key emptied, storing builds it again from the changed flag. The old key ends in +0
    // and would still name the list copy.
    notice->setPrimaryKey(QString());
    ASSERT_TRUE(notice->inserToStorage());
    ASSERT_EQ(rows(false).size(), 1);
    ASSERT_EQ(rows(true).size(), 1);
    EXPECT_TRUE(rows(true).first()->primaryKeyValue().endsWith(QStringLiteral("+9000000001234+1")));
    EXPECT_EQ(rows(true).first()->id, 9000000001234LL);

    // Drafts: the base key and the kind of draft.
    for (const quint64 kind : {NoticeStorageKeyModel::kContent, NoticeStorageKeyModel::kTitle, NoticeStorageKeyModel::kFiles}) {
        NoticeStorageKeyModel key(kind);
        EXPECT_EQ(key.type, 1u);
        // The kind closes the key, so title, content and files of one user's draft do not
        // overwrite each other.
        EXPECT_TRUE(key.formatKey().endsWith(QStringLiteral("+%1").arg(kind))) << kind;
        EXPECT_TRUE(key.formatKey().startsWith(kMid + QLatin1Char('+'))) << kind;
    }
}

TEST_F(NoticeTest, TheScopeTextNamesDepartmentsThenMembers)
{
    auto sales = std::make_shared<DepartmentData>();
    sales->departmentId = 30001;
    sales->departmentName = QStringLiteral("销售部");
    sales->setUserMid(kMid);
    ASSERT_TRUE(sales->inserToStorage());
    struct Case {
        const char *name;
        QJsonValue scDps;
        QJsonValue scMans;
        QString text;
        int departments;  // -1: no list
        int members;      // -1: no list, -2: not looked at (the contact store's)
    };
    // A default QJsonValue is null and not undefined, so the cases without a scope send JSON null.
    // Department 0 gives a name but no entry in the list, and ids found nowhere leave empty lists
    // and the text for the whole company.
    const QList<Case> cases{
        {"no scope", QJsonValue(), QJsonValue(), "全公司", -1, -1},
        {"a stored department and a known member",
         QJsonArray{QJsonObject{{"dpId", 30001}}}, QJsonArray{QJsonObject{{"mid", "10002"}}}, "销售部  李娜  ", 1, -2},
        {"the unassigned department", QJsonArray{QJsonObject{{"dpId", 0}}}, QJsonValue(), "未分配部门  ", 0, -1},
        {"an unknown department and member", QJsonArray{QJsonObject{{"dpId", 39999}}},
         QJsonArray{QJsonObject{{"mid", "99999"}}}, "全公司", 0, 0},
    };
    for (const Case &c : cases) {
        QJsonObject o = noticeJson("1", "范围");
        if (!c.scDps.isUndefined())
            o.insert("scDps", c.scDps);
        if (!c.scMans.isUndefined())
            o.insert("scMans", c.scMans);
        const auto notice = noticeOf(o);
        EXPECT_EQ(notice->getNoticeScope(), c.text) << c.name;
        // Keeps a missing list (-1) apart from an empty one (0).
        EXPECT_EQ(notice->getScDps() ? int(notice->getScDps()->size()) : -1, c.departments) << c.name;
        if (c.members != -2) {
            EXPECT_EQ(notice->getScMans() ? int(notice->getScMans()->size()) : -1, c.members) << c.name;
        }
    }
    // The category: none without clId or when not stored.
    auto notice = noticeOf(noticeJson("2", "分类"));
    EXPECT_FALSE(notice->typeData());
    auto category = std::make_shared<NoticeTypeData>();
    category->clId = QStringLiteral("91001");
    category->name = QStringLiteral("通知");
    category->setCoId(QStringLiteral("20001"));
    ASSERT_TRUE(category->inserToStorage());
    // The same notice found no category a moment ago; the lookup follows the store and the current
    // clId at each call.
    ASSERT_TRUE(notice->typeData());
    EXPECT_EQ(notice->typeData()->name, QStringLiteral("通知"));
    notice->clId = QString();
    EXPECT_FALSE(notice->typeData());
}
