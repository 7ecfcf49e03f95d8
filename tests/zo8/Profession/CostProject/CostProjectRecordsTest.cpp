// The cost-consulting record: its code tables, the name check, keys and
// copies, and what an answer's numbers become.

#include "CostProjectFixture.h"

// A code is a position counted from 1. The same code is tried on both tables, which differ in
// length: 11 names a row in each, while 12 and 14 name a service but no profession.
TEST(CostProjectRecord, CodesNameTheirTableRowsOnly)
{
    struct Case {
        QString code;
        QString serv;  // the service-type name; null for none
        QString prof;  // the profession name
    };
    // "03" gives the same names as "3", so the code is read as a number. 0, 15, "x", empty and
    // null name nothing.
    const QList<Case> cases{{"3", "投标报价编制", "安装"}, {"03", "投标报价编制", "安装"}, {"14", "估算审核", QString()},
                            {"9", "工程结算审核", "其它"}, {"11", "清单及控制价审核", "幕墙"}, {"12", "清单审核", QString()},
                            {"0", QString(), QString()},     {"15", QString(), QString()},        {"", QString(), QString()},
                            {QString(), QString(), QString()}, {"x", QString(), QString()}};
    for (const Case &c : cases) {
        CostConsultProjectData p;
        p.serv = c.code;
        p.prof = c.code;
        // QString compares null and empty as equal, so an empty name would pass for null here.
        EXPECT_EQ(p.getServStr(), c.serv) << qPrintable(c.code);
        EXPECT_EQ(p.getProfStr(), c.prof) << qPrintable(c.code);
    }
}

TEST(CostProjectRecord, OnlyAnExactNameSetsItsCode)
{
    CostConsultProjectData p;
    p.setServWithStr(QStringLiteral("估算审核"));
    EXPECT_EQ(p.serv, QStringLiteral("14"));
    // A trailing space, a shortened name, null and a word outside the service table are all
    // ignored: the code is neither changed nor cleared.
    for (const QString &other : {QStringLiteral("估算审核 "), QStringLiteral("估算"), QString(), QStringLiteral("市政")})
        p.setServWithStr(other);
    EXPECT_EQ(p.serv, QStringLiteral("14"));
    p.setProfWthStr(QStringLiteral("其它"));
    EXPECT_EQ(p.prof, QStringLiteral("9"));
    // This is a service name, so the profession keeps its 9.
    p.setProfWthStr(QStringLiteral("预算编制"));
    EXPECT_EQ(p.prof, QStringLiteral("9"));
    // Every name of both tables goes there and back.
    for (int i = 0; i < CostConsultProjectData::serviceTypes().size(); ++i) {
        p.setServWithStr(CostConsultProjectData::serviceTypes().at(i));
        // Index 0 is stored as code 1, so the order of the table is part of the data: moving a
        // name would change what stored codes mean.
        EXPECT_EQ(p.serv.toInt(), i + 1);
        EXPECT_EQ(p.getServStr(), CostConsultProjectData::serviceTypes().at(i));
    }
    for (int i = 0; i < CostConsultProjectData::professions().size(); ++i) {
        p.setProfWthStr(CostConsultProjectData::professions().at(i));
        EXPECT_EQ(p.getProfStr(), CostConsultProjectData::professions().at(i));
    }
}

TEST(CostProjectRecord, TheNameIsRequired)
{
    // Blank text counts as no name, and so do the words null and (null).
    for (const QString &empty : {QString(), QStringLiteral(""), QStringLiteral("  \n "), QStringLiteral("null"),
                                 QStringLiteral("(null)")}) {
        CostConsultProjectData p;
        p.title = empty;
        QString error;
        EXPECT_FALSE(p.validation(&error)) << qPrintable(empty);
        EXPECT_EQ(error, QStringLiteral("项目名称不能为空"));
    }
    CostConsultProjectData named;
    // Spaces around a real name are accepted, and a success leaves the error text empty.
    named.title = QStringLiteral(" 滨江 ");
    QString error;
    EXPECT_TRUE(named.validation(&error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(CostProjectTest, KeysCopiesAndAnswersNumbers)
{
    // Figures keep what the answer said; a JSON number becomes its text.
    const auto p = RecordJson::decode<CostConsultProjectData>(
        QStringLiteral(R"({"pjId":"52","title":"T","ttCost":15800,"inRatio":"-3.9%","enman":"陈经理","serv":9})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ttCost, QStringLiteral("15800"));
    EXPECT_EQ(p->inRatio, QStringLiteral("-3.9%"));
    // serv came as the number 9, not as text, and still finds its name.
    EXPECT_EQ(p->getServStr(), QStringLiteral("工程结算审核"));
    p->setUserMid(QStringLiteral("1001"));
    // The key is member, project and temp, joined by plus signs. A missing project drops out
    // together with its sign, so the unset record below gives 1001+0.
    EXPECT_EQ(p->createPrimaryKey(), QStringLiteral("1001+52+0"));
    p->temp = true;
    EXPECT_EQ(p->createPrimaryKey(), QStringLiteral("1001+52+1"));
    CostConsultProjectData unset;
    unset.setUserMid(QStringLiteral("1001"));
    EXPECT_EQ(unset.createPrimaryKey(), QStringLiteral("1001+0"));

    // A copy takes the contract fields but not mid or the key.
    CostProjectMsgGroupData entry;
    // Preset to values that differ from the source, so an overwrite by copyData() would show. An
    // entry that took over another record's key would lose its own identity.
    entry.mid = QStringLiteral("keep");
    entry.setPrimaryKey(QStringLiteral("mine"));
    p->mid = QStringLiteral("other");
    entry.copyData(*p);
    EXPECT_EQ(entry.enman, QStringLiteral("陈经理"));
    EXPECT_EQ(entry.ttCost, QStringLiteral("15800"));
    EXPECT_EQ(entry.mid, QStringLiteral("keep"));
    EXPECT_EQ(entry.primaryKeyValue(), QStringLiteral("mine"));

    // Both copies of one project live side by side in the table.
    p->setUserMid(kMid);
    p->temp = false;
    // With the key cleared, the insert builds it from the current member and temp. A key left from
    // member 1001 would file the row under the wrong owner.
    p->setPrimaryKey(QString());
    ASSERT_TRUE(db()->insertToDB(p));
    auto pushed = RecordJson::decode<CostConsultProjectData>(json(costProjectJson("52", "推送")));
    pushed->setUserMid(kMid);
    pushed->temp = true;
    ASSERT_TRUE(db()->insertToDB(pushed));
    const auto rows = costStored(QStringLiteral("52"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->primaryKeyValue(), kMid + QStringLiteral("+52+0"));
    EXPECT_EQ(rows[1]->primaryKeyValue(), kMid + QStringLiteral("+52+1"));
    // Still the value from the first answer, so storing the pushed copy did not replace this row.
    EXPECT_EQ(rows[0]->enman, QStringLiteral("陈经理"));
}
