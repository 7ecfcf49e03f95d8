/*
 * Checks the conversions of the message and mute records on objects built in place, with nothing
 * sent or stored: type codes, the dictionary and text forms, previews, image heights and the
 * primary key. The first test also writes the download page address to the user defaults, which
 * are shared by the whole process, and must remove it again.
 */
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

TEST(TalkDataTest, TypeCodesMapToContentTypesAndUnknownOnesBecomeTheUpgradeNotice)
{
    // A known address makes the notice predictable: the fixed text followed directly by this
    // address.
    UserDefaults::standardUserDefaults().setString(TalkData::kDownloadPageKey, QStringLiteral("https://dl.example/d.htm"));
    const QString notice = TalkData::kUpgradeNotice + QStringLiteral("https://dl.example/d.htm");
    struct Case {
        // Codes and content types are not the same numbers: 3 and 4 swap places, -1 becomes 9, and
        // an empty code counts as text. The unknown codes 7 and 9 become text whose body is the
        // notice.
        const char *code;
        int contentType;
        bool replaced;
    } cases[] = {
        {"0", 0, false}, {"1", 1, false}, {"2", 2, false}, {"3", 4, false},  {"4", 3, false}, {"5", 5, false},
        {"6", 6, false}, {"8", 8, false}, {"-1", 9, false}, {"10", 10, false}, {"", 0, false}, {"7", 0, true},
        {"9", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        TalkData talk;
        talk.type = QString::fromLatin1(c.code);
        talk.content = QStringLiteral("body");
        // May overwrite content as well as set contentType, so both inputs are filled in first.
        talk.configureContentType();
        EXPECT_EQ(talk.contentType, c.contentType);
        EXPECT_EQ(talk.content, c.replaced ? notice : QStringLiteral("body"));
    }
    // Composing goes backwards: place is written "4", lines have no code.
    EXPECT_EQ(TalkData::typeCode(PelmoIMModel::Place), QStringLiteral("4"));
    EXPECT_EQ(TalkData::typeCode(PelmoIMModel::Video), QStringLiteral("3"));
    EXPECT_TRUE(TalkData::typeCode(PelmoIMModel::DisplayText).isNull());
    // Removed so that later tests do not see it. With nothing stored, an address must still be
    // available.
    UserDefaults::standardUserDefaults().removeObjectForKey(TalkData::kDownloadPageKey);
    EXPECT_TRUE(TalkData::downloadPageAddress().endsWith(QStringLiteral("/d.htm")));
}

TEST(TalkDataTest, DictionaryFormHoldsExactlyTheServerKeys)
{
    TalkData talk;
    talk.vs = 3.5f;
    // This is 2^53 + 1, which a double cannot hold: it would come back ending in 992. The number
    // therefore has to travel as quoted text.
    talk.sendNo = QStringLiteral("9007199254740993");
    const QVariantMap form = talk.toDictionary();
    QStringList keys = form.keys();
    keys.sort();
    QStringList expected{"friend_id", "me_id",        "type",        "send_status", "sendNo",
                         "sendTime",  "picRadio",     "content",     "time",        "is_time_show",
                         "globalMsgId", "who",        "pic",         "title",       "vs"};
    // Both lists are sorted, so the comparison fails on a missing or extra key but not on order.
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_DOUBLE_EQ(form.value("vs").toDouble(), 3.5);
    // Large send numbers stay exact through the text form.
    EXPECT_TRUE(talk.toJSONText().contains(QStringLiteral("\"9007199254740993\"")));
}

TEST(TalkDataTest, PreviewsImageKeysAndHeights)
{
    TalkData talk;
    struct Preview {
        int type;
        QString content;
        QString expected;
    } previews[] = {
        {0, "hi", "hi"},           {1, "k", "[图片]"}, {2, "k", "[语音]"}, {3, "{}", "[位置]"},
        {4, "{}", "[视频]"},       {5, "{}", "[文件]"}, {6, R"({"title":"Docs"})", "[链接]Docs"},
        {8, "{}", "[红包]"},       {9, "opened", "opened"}, {7, "x", QString()},
    };
    for (const Preview &p : previews) {
        talk.contentType = p.type;
        talk.content = p.content;
        // Type 7 has no preview. Qt treats null and empty strings as equal, so either would pass
        // here.
        EXPECT_EQ(talk.contentDescription(), p.expected) << p.type;
    }
    talk.content.clear();
    // Without content the small key is null, while the large one still consists of its suffix.
    EXPECT_TRUE(talk.smallImageKeyDescription().isNull());
    EXPECT_EQ(talk.bigImageKeyDescription(), QStringLiteral("&th=1"));
    // The ratio is width over height, so 2.0 is a wide picture and gets the lower height. A
    // missing ratio is treated like the tall one.
    for (const auto &[ratio, height] : {std::pair{"0.5", 150.0f}, {"2.0", 100.0f}, {"", 150.0f}}) {
        talk.picRadio = QString::fromLatin1(ratio);
        EXPECT_FLOAT_EQ(talk.getImageHeight(), height) << ratio;
    }
    EXPECT_EQ(talk.displayType(), 0u);
    EXPECT_FALSE(talk.shouldShowTime());
}

TEST(ChatRemindDataTest, OnlyTwoMutes)
{
    ChatRemindData r;
    // The values 0 and 3 make sure that mute() tests for exactly 2 and not for any non-zero value.
    for (const auto &[remind, mute] : {std::pair{1, false}, {2, true}, {0, false}, {3, false}}) {
        r.remind = remind;
        EXPECT_EQ(r.mute(), mute) << remind;
    }
    r.setUserMid(QStringLiteral("1"));
    r.setCoId(QStringLiteral("2"));
    r.friendId = QStringLiteral("3");
    // Three different values show the order of the parts as well as the plus signs between them.
    EXPECT_EQ(r.createPrimaryKey(), QStringLiteral("1+2+3"));
}
