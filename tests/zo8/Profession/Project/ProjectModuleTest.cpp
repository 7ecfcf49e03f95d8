#include "ProjectFixture.h"

TEST_F(ProjectTest, PublishingAndEditingKeepTheRowAndTheEntry)
{
    projectModule->projectHavePublish(projectOf(projectJson("11", "发布的", "1700000001000")));
    ASSERT_TRUE(row("11"));
    EXPECT_EQ(row("11")->lastMessage, ProjectModule::kPublishedText);
    // Publishing again changes nothing in the row; the entry takes its text.
    projectModule->projectHavePublish(projectOf(projectJson("11", "改名了", "1700000002000")));
    EXPECT_EQ(row("11")->title, QStringLiteral("发布的"));
    EXPECT_EQ(projectEntry()->currentTime, QStringLiteral("1700000001000"));

    projectModule->projectHaveEdit(projectOf(projectJson("11", "改名了", "1700000003000")));
    EXPECT_EQ(row("11")->title, QStringLiteral("改名了"));
    EXPECT_EQ(row("11")->lastMessage, ProjectModule::kEditedText);
    // Editing a project without a row makes one with its fields.
    QJsonObject other = projectJson("12", "没有行的");
    other.insert("target", "目标");
    projectModule->projectHaveEdit(projectOf(other));
    ASSERT_TRUE(row("12"));
    EXPECT_EQ(row("12")->target, QStringLiteral("目标"));
    EXPECT_EQ(row("12")->lastMessage, ProjectModule::kEditedText);
    EXPECT_EQ(projectEntry()->lastMessage, ProjectModule::kEditedText);
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=?"), {4})), 1);
}

TEST_F(ProjectTest, ProgressOfAProjectWithASideCopyMakesItsRowFromIt)
{
    auto copy = projectOf(projectJson("21", "旁存的"));
    copy->temp = true;
    ASSERT_TRUE(copy->inserToStorage());
    projectModule->projectProgressPublish(entryOf(entryJson("21", "2101", "进展")), QStringLiteral("2"));
    const auto listed = row("21");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->title, QStringLiteral("旁存的"));
    EXPECT_EQ(listed->pjRemind, QStringLiteral("2"));
    // Made from a side copy, the row is still the ordinary one: a later
    // progress finds and updates it instead of adding a duplicate.
    EXPECT_FALSE(listed->temp);
    projectModule->projectProgressPublish(entryOf(entryJson("21", "2102", "再进展", "1700000009000")), QString());
    EXPECT_EQ(db()->rowCount<ProjectMsgGroupData>(QVRDBWhere(QStringLiteral("pjId=?"), {"21"})), 1);
    EXPECT_EQ(row("21")->lastMessage, QStringLiteral("再进展"));
    EXPECT_EQ(row("21")->pjRemind, QStringLiteral("2"));  // an empty switch leaves it
    EXPECT_EQ(gateway.requests(850).size(), 0);
}

TEST_F(ProjectTest, AnUnknownProjectIsFetchedOnceForABurstOfItsProgress)
{
    for (int i = 1; i <= 3; ++i)
        projectModule->projectProgressPublish(
            entryOf(entryJson(kOffice, QString::number(900 + i), QStringLiteral("第%1条").arg(i),
                              QString::number(1700000000000LL + i))),
            QString());
    EXPECT_TRUE(projectModule->isFetching(kOffice));
    ASSERT_TRUE(waitUntil([&] { return !projectModule->isFetching(kOffice); }));
    EXPECT_EQ(gateway.requests(850).size(), 1);
    EXPECT_EQ(gateway.requests(850).first().value("pjId"), kOffice);
    ASSERT_TRUE(row(kOffice));
    EXPECT_EQ(row(kOffice)->title, QStringLiteral("新办公区装修"));
    EXPECT_EQ(row(kOffice)->lastMessage, QStringLiteral("第3条"));  // the newest, whatever the answer's timing
    const auto copies = stored(kOffice);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.first()->temp);

    // A refused fetch stores nothing; the next progress asks again.
    projectModule->projectProgressPublish(entryOf(entryJson("999999", "9901", "陌生")), QString());
    ASSERT_TRUE(waitUntil([&] { return !projectModule->isFetching("999999"); }));
    EXPECT_FALSE(row("999999"));
    EXPECT_TRUE(stored("999999").isEmpty());
    projectModule->projectProgressPublish(entryOf(entryJson("999999", "9902", "陌生")), QString());
    ASSERT_TRUE(waitUntil([&] { return !projectModule->isFetching("999999"); }));
    EXPECT_EQ(gateway.requests(850).size(), 3);
}

TEST_F(ProjectTest, DeletingAProjectOnTheServerAndLocally)
{
    ProjectMessageHandle handle;
    auto project = projectOf(projectJson(kOffice, "新办公区装修"));
    ASSERT_TRUE(project->inserToStorage());
    const auto m = projectMessage(806, projectJson(kOffice, "新办公区装修"));
    ASSERT_TRUE(handle.handle(m));
    keep(m);
    // Made by lina; zhangwei is its principal and of role 3.
    bool done = false;
    bool ok = false;
    projectModule->deleteProject(project, [&](bool success, const QVRResponsePtr &) {
        done = true;
        ok = success;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(row(kOffice));
    EXPECT_EQ(stored(kOffice).size(), 1);  // only the side copy of the message stays
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere(kOffice)), 0);

    // An unknown project: refused, nothing local changes.
    auto gone = projectOf(projectJson("123", "不存在"));
    ASSERT_TRUE(gone->inserToStorage());
    done = false;
    projectModule->deleteProject(gone, [&](bool success, const QVRResponsePtr &) {
        done = true;
        ok = success;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(stored("123").size(), 1);
}

// A fetched project the answer names no company for belongs to the
// progress entry's, as the cost-consulting copies do.
TEST_F(ProjectTest, AFetchedProjectWithoutACompanyTakesTheEntrysCompany)
{
    gateway.on(850, [](const GatewayRequest &r) {
        QJsonObject project = projectJson(r.value("pjId"), QStringLiteral("无企业的"));
        project.remove("coId");
        return QJsonObject{{"ret", 0}, {"object", project}};
    });
    projectModule->projectProgressPublish(entryOf(entryJson("31", "3101", "进展")), QString());
    ASSERT_TRUE(waitUntil([&] { return row("31") != nullptr; }));
    const auto copies = stored("31");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first()->coId(), QStringLiteral("20001"));
    EXPECT_EQ(row("31")->coId(), QStringLiteral("20001"));
}
