// Which listed item a cut-off send made: the fields sent, the making time
// against when the send began (with a minute of clock slack, in numbers or
// dates), and the kinds' own conditions.

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The tests feed OutboxSentLookup one listed item at a time and check whether it passes for what a
// send made. Each test builds a Match, by hand or through shownIn or noteAmong, and hands it with
// an item and the request to the helper madeBy, which pins the start of the send to kSince. An
// empty object back means no match, so isEmpty tells the two outcomes apart. Times in the items
// are offsets from kSince in milliseconds.
constexpr qint64 kSince = 1767225600000;  // 2026-01-01 00:00 UTC

QJsonObject madeBy(const OutboxSentLookup::Match &match, const QJsonObject &item, const QJsonObject &request)
{
    PelmoMsgSenderModel entry;
    entry.sentAt = kSince;
    return OutboxSentLookup::madeBy(match, QJsonArray{item}, request, entry);
}

}  // namespace

TEST(OutboxSentLookup, MatchesWhatWasSentMadeAfterTheSendBegan)
{
    OutboxSentLookup::Match match;
    // Both fields must agree, but not in JSON type or outer spaces: the cases below match aType 1
    // with "1" and " 买书 " with "买书".
    match.same = {{QStringLiteral("title"), QStringLiteral("title")}, {QStringLiteral("aType"), QStringLiteral("aType")}};
    match.madeAt = QStringLiteral("gmtCreate");
    const QJsonObject request{{"title", "买书"}, {"aType", "1"}};
    // The text names no zone and is written in the machine's local time; read back as local time
    // it lands five seconds after kSince.
    const QString local = QDateTime::fromMSecsSinceEpoch(kSince + 5000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    struct Case {
        const char *what;
        QJsonObject item;
        bool made;
    };
    // The slack is tried on both sides of its limit: 30000 ms before kSince still counts, 120000
    // ms before does not. With madeAt set, an item without gmtCreate is refused even though its
    // fields agree.
    const Case cases[] = {
        {"same, just after", {{"title", "买书"}, {"aType", 1}, {"gmtCreate", QString::number(kSince + 1000)}}, true},
        {"the server's clock a little behind", {{"title", " 买书 "}, {"aType", "1"}, {"gmtCreate", kSince - 30000.0}}, true},
        {"made well before the send", {{"title", "买书"}, {"aType", "1"}, {"gmtCreate", QString::number(kSince - 120000)}}, false},
        {"another kind", {{"title", "买书"}, {"aType", "2"}, {"gmtCreate", QString::number(kSince + 1000)}}, false},
        {"another title", {{"title", "买书2"}, {"aType", "1"}, {"gmtCreate", QString::number(kSince + 1000)}}, false},
        {"a date text", {{"title", "买书"}, {"aType", "1"}, {"gmtCreate", local}}, true},
        {"no making time", {{"title", "买书"}, {"aType", "1"}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!madeBy(match, c.item, request).isEmpty(), c.made) << c.what;
}

TEST(OutboxSentLookup, EditsShowInTheItemAndNotesAllowResolvedNames)
{
    // An edit is recognised by the item's pjId together with the new title showing in it. The
    // items below carry no time and can still match.
    const OutboxSentLookup::Match edit =
        OutboxSentLookup::shownIn(807, QStringLiteral("pjId"), {{QStringLiteral("title"), QStringLiteral("title")}});
    EXPECT_TRUE(edit.single);
    const QJsonObject request{{"pjId", "12"}, {"title", "新名字"}};
    EXPECT_FALSE(madeBy(edit, QJsonObject{{"pjId", 12}, {"title", "新名字"}}, request).isEmpty());
    EXPECT_TRUE(madeBy(edit, QJsonObject{{"pjId", "12"}, {"title", "旧名字"}}, request).isEmpty());
    EXPECT_TRUE(madeBy(edit, QJsonObject{{"pjId", "13"}, {"title", "新名字"}}, request).isEmpty());

    const OutboxSentLookup::Match note = OutboxSentLookup::noteAmong(703, QStringLiteral("tkId"));
    const QString after = QString::number(kSince + 1000);
    EXPECT_FALSE(madeBy(note, QJsonObject{{"mid", "10001"}, {"content", "好的"}, {"cDate", after}},
                        QJsonObject{{"mid", "10001"}, {"content", "好的"}})
                     .isEmpty());
    EXPECT_TRUE(madeBy(note, QJsonObject{{"mid", "10002"}, {"content", "好的"}, {"cDate", after}},
                       QJsonObject{{"mid", "10001"}, {"content", "好的"}})
                    .isEmpty());
    // The list shows 李娜 where the request said lina, so the contents differ as text and the item
    // must still be found.
    EXPECT_FALSE(madeBy(note, QJsonObject{{"mid", "10001"}, {"content", "@李娜 看看"}, {"cDate", after}},
                        QJsonObject{{"mid", "10001"}, {"content", "@lina 看看"}})
                     .isEmpty());
}

// A reply is listed under the entry it answers, not beside it.
TEST(OutboxSentLookup, AReplyIsFoundUnderTheEntryItAnswers)
{
    const OutboxSentLookup::Match note = OutboxSentLookup::noteAmong(808, QStringLiteral("pjId"));
    const QString after = QString::number(kSince + 1000);
    const QJsonObject request{{"mid", "10001"}, {"pjId", "12"}, {"content", "收到"}, {"upId", "7"}};
    // The root has the rpId that the request's upId names, but another mid and content, so it is
    // no match itself and a hit has to come from childReplys.
    const auto rootWith = [&](const QJsonObject &reply) {
        return QJsonObject{{"rpId", "7"}, {"mid", "10002"}, {"content", "名单已确认"}, {"cDate", after},
                           {"childReplys", QJsonArray{reply}}};
    };
    const QJsonObject found =
        madeBy(note, rootWith({{"rpId", "9"}, {"mid", "10001"}, {"content", "收到"}, {"cDate", after}}), request);
    // A non-empty answer alone would not tell the reply from its root; rpId 9 does.
    EXPECT_EQ(found.value("rpId").toString(), QStringLiteral("9"));
    EXPECT_TRUE(madeBy(note, rootWith({{"rpId", "9"}, {"mid", "10002"}, {"content", "收到"}, {"cDate", after}}), request)
                    .isEmpty());
    // The root's cDate is recent and the reply's is two minutes before kSince, so it is the
    // reply's own time that must refuse it.
    EXPECT_TRUE(madeBy(note,
                       rootWith({{"rpId", "9"}, {"mid", "10001"}, {"content", "收到"},
                                 {"cDate", QString::number(kSince - 120000)}}),
                       request)
                    .isEmpty());
}
