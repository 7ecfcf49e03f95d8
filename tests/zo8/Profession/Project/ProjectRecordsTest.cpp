/*
 * Checks the project and progress records themselves: how their keys are built, what a copy
 * carries over, how a root entry stores its replies, and which summary an entry shows. The keys
 * matter most, because they decide whether storing a record replaces a row or adds one beside it.
 * Flags that are part of a key therefore have to be set before the record is stored.
 */
#include "ProjectFixture.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Project/ProjectEnum.h"

TEST_F(ProjectTest, ProjectKeysVisibilityAndCopies)
{
    ProjectData p;
    p.setUserMid(QStringLiteral("1001"));
    // Without a project id that part drops out of the key, leaving the member and the side-copy
    // flag. With an id there are three parts, so a side copy (+1) and the ordinary record (+0) of
    // one project can both be stored.
    EXPECT_EQ(p.createPrimaryKey(), QStringLiteral("1001+0"));
    p.pjId = QStringLiteral("9000000000123");  // beyond 32 bits, kept as text
    p.temp = true;
    EXPECT_EQ(p.createPrimaryKey(), QStringLiteral("1001+9000000000123+1"));
    // The key shared with the server is the project id alone, without the member or the flag.
    EXPECT_EQ(p.remotePrimarykey(), p.pjId);
    EXPECT_EQ(p.displayMainKey(), p.pjId);

    // Values other than 1 and 2 have no text. For them the lookup gives an empty string that is
    // not null, while the record's own `getVbStr()` gives a null one.
    const QList<std::pair<qint64, QString>> names{{1, "所有同事可见"}, {2, "项目成员可见"}, {0, ""}, {3, ""}};
    for (const auto &[vb, text] : names) {
        EXPECT_EQ(ProjectEnum::getProjectVisual(vb), text) << vb;
        EXPECT_FALSE(ProjectEnum::getProjectVisual(vb).isNull()) << vb;
        p.vb = vb;
        EXPECT_EQ(p.getVbStr().isNull(), text.isEmpty()) << vb;
    }
    p.vb = 1;
    p.setVbWithStr(QStringLiteral("项目成员可见"));
    EXPECT_EQ(p.vb, 2);
    // A text that matches no visibility leaves the value alone, so it stays 2 from the line
    // before.
    p.setVbWithStr(QString(""));
    EXPECT_EQ(p.vb, 2);

    // A copy overwrites everything but mid, the key and getDetail.
    ProjectData target;
    target.mid = QStringLiteral("m");
    target.setPrimaryKey(QStringLiteral("key"));
    target.getDetail = true;
    ProjectData source;
    source.mid = QStringLiteral("other");
    // The owner's id and `mid` are separate fields: the first is taken from the source, the second
    // is kept.
    source.setUserMid(QStringLiteral("2002"));
    source.pjId = QStringLiteral("5");
    source.title = QStringLiteral("标题");
    source.temp = true;
    target.copyData(source);
    EXPECT_EQ(target.mid, QStringLiteral("m"));
    // The key stays as it was although the owner, project id and flag it would be built from have
    // changed.
    EXPECT_EQ(target.primaryKeyValue(), QStringLiteral("key"));
    EXPECT_TRUE(target.getDetail);
    EXPECT_EQ(target.userMid(), QStringLiteral("2002"));
    EXPECT_EQ(target.title, QStringLiteral("标题"));
    EXPECT_TRUE(target.temp);
}

TEST_F(ProjectTest, ARootStoresItsRepliesFromEitherList)
{
    const QJsonArray two{QJsonObject{{"rpId", "302"}, {"content", "一"}}, QJsonObject{{"rpId", "303"}, {"content", "二"}}};
    struct Case {
        const char *name;
        QJsonValue childReplys;
        QJsonValue tsReplys;
        int replies;
    };
    // An array in `childReplys` wins even when it is empty: the second case has two entries in
    // `tsReplys` and still stores no reply. The last case has one against two, and one is stored.
    const QList<Case> cases{{"tsReplys when childReplys is absent", QJsonValue(), two, 2},
                            {"an empty childReplys means none", QJsonArray{}, two, 0},
                            {"no lists at all", QJsonValue(), QJsonValue(), 0},
                            {"childReplys first", QJsonArray{two[0]}, two, 1}};
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own project (3001, 3002 and so on), so the row count below sees that
        // case alone.
        const QString pjId = QString::number(3000 + ++n);
        QJsonObject o = entryJson(pjId, pjId + "01", "根");
        if (!c.childReplys.isUndefined())
            o.insert("childReplys", c.childReplys);
        if (!c.tsReplys.isUndefined())
            o.insert("tsReplys", c.tsReplys);
        auto root = entryOf(o);
        // Marked as a root before storing, since storing is the step that files the replies.
        root->root = true;
        ASSERT_TRUE(root->inserToStorage()) << c.name;
        // After storing, the list is set even when there are no replies, so empty and not loaded
        // can be told apart.
        ASSERT_TRUE(root->replys.has_value()) << c.name;
        EXPECT_EQ(root->replys->size(), c.replies) << c.name;
        // The root is a row too: two replies make 1 + 2 = 3 rows.
        EXPECT_EQ(progressRows(pjId).size(), 1 + c.replies) << c.name;
        for (const auto &reply : *root->replys) {
            // The reply objects bring just an id and a text; their parent id and company come from
            // the root.
            EXPECT_EQ(reply->prId, root->rpId) << c.name;
            EXPECT_EQ(reply->coId(), QStringLiteral("20001")) << c.name;
        }
    }
}

TEST_F(ProjectTest, EntryKeysKeepALocalCopyBesideTheServersEntry)
{
    auto entry = entryOf(entryJson("40", "8100000000001", "服务器的"));
    entry->root = true;
    ASSERT_TRUE(entry->inserToStorage());
    ASSERT_TRUE(entry->inserToStorage());  // the same entry twice: one row
    auto local = entryOf(entryJson("40", "8100000000001", "本机的"));
    local->root = true;
    // The flag is the last part of the key. Without it this entry would have the server entry's
    // key and replace it, leaving one row instead of two.
    local->local = true;
    ASSERT_TRUE(local->inserToStorage());
    const auto rows = progressRows("40");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->primaryKeyValue(), kMid + QStringLiteral("+8100000000001+0"));
    EXPECT_EQ(rows[1]->primaryKeyValue(), kMid + QStringLiteral("+8100000000001+1"));

    // A reply stored on its own keeps the ids it came with.
    QJsonObject r = entryJson("41", "4102", "回复");
    r.insert("prId", "4101");
    auto reply = entryOf(r);
    ASSERT_TRUE(reply->inserToStorage());
    EXPECT_EQ(progressRows("41").first()->prId, QStringLiteral("4101"));
    EXPECT_FALSE(progressRows("41").first()->root);

    // Display flags: always open; failed only with a failed outbox record.
    reply->setIsOpen(false);
    EXPECT_TRUE(reply->isOpen());
    reply->setUploadFailed(true);
    EXPECT_FALSE(reply->uploadFailed());
}

TEST_F(ProjectTest, SummaryTextsAndDraftKeys)
{
    struct Case {
        QString content;
        QString fileType;  // of the first attachment; empty for none
        QString author;
        QString expected;
    };
    // Text wins over an attachment. Without text, types 1 to 4 give a label with the author's name
    // in front, but an author who can't be named (99999) leaves the label bare. Type 5 and no
    // attachment both give a null string.
    const QList<Case> cases{{"文字", "1", "10002", "文字"},
                            {"", "1", "10002", "李娜:[图片]"},
                            {"", "2", "10002", "李娜:[语音]"},
                            {"", "3", "99999", "[视频]"},
                            {"", "4", "10003", "王强:[文件]"},
                            {"", "5", "10002", QString()},
                            {"", "", "10002", QString()}};
    for (const Case &c : cases) {
        QJsonObject o = entryJson("50", "5001", c.content);
        o.insert("mid", c.author);
        o.insert("up_mid", "10001");  // the member answered never names the entry
        if (!c.fileType.isEmpty())
            o.insert("files", QJsonArray{QJsonObject{{"id", "f"}, {"type", c.fileType}}});
        const auto entry = entryOf(o);
        EXPECT_EQ(entry->contentDescription(), c.expected) << c.fileType.toStdString();
        // `QString` treats null and empty as equal, so the comparison above can't tell them apart;
        // this one does.
        EXPECT_EQ(entry->contentDescription().isNull(), c.expected.isNull()) << c.fileType.toStdString();
    }

    ProjectProgressStorageKeyModel fresh(QStringLiteral("8000000000001"), QString());
    EXPECT_EQ(fresh.type, 9);
    // An empty second id is written into the key as the literal text `(null)`, so a draft without
    // an answered entry has a key of its own.
    EXPECT_TRUE(fresh.formatKey().endsWith(QStringLiteral("+8000000000001+(null)")));
    ProjectProgressStorageKeyModel answer(QStringLiteral("8000000000001"), QStringLiteral("8100000000002"));
    EXPECT_TRUE(answer.formatKey().endsWith(QStringLiteral("+8000000000001+8100000000002")));
    // The member's id leads the key, which keeps the drafts of two members on one device apart.
    EXPECT_TRUE(answer.formatKey().startsWith(kMid + QLatin1Char('+')));
}
