// The received message record and the external messages.

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Message/Exterior/ExteriorMessageHandle.h"
#include "Profession/Message/Exterior/ExteriorMsgData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRJsonReader.h"

#include "../../Core/Hub/FakeMainModule.h"

#include <gtest/gtest.h>

namespace {

// Builds a server message, since local is left unset. msgType is the category that object() later
// uses to choose the entity class, so tests that need an entity pass it in.
std::shared_ptr<PelmoMsgReceivedModel> message(const QString &btype, const QString &content, int msgType = 0)
{
    auto m = std::make_shared<PelmoMsgReceivedModel>();
    m->send_no = QStringLiteral("42");
    m->btype = btype;
    m->content = content;
    m->msgType = msgType;
    m->gmtCreate = QStringLiteral("1700000000000");
    m->setCoId(QStringLiteral("20001"));
    return m;
}

TEST(ReceivedRecord, KeyAlertAndEntity)
{
    auto server = message(QStringLiteral("3001"), QStringLiteral("{}"));
    auto local = message(QStringLiteral("3001"), QStringLiteral("{}"));
    local->local = true;
    // The key joins the send number and the local flag, which lets a server message and a local
    // line with the same number exist side by side.
    EXPECT_EQ(server->primaryKeyValue(), QStringLiteral("42+0"));
    EXPECT_EQ(local->primaryKeyValue(), QStringLiteral("42+1"));

    // The alert reads as the server's text until a handler sets one.
    server->warn_content = QStringLiteral("server text");
    EXPECT_EQ(server->alert(), QStringLiteral("server text"));
    server->setAlert(QStringLiteral("handler text"));
    EXPECT_EQ(server->alert(), QStringLiteral("handler text"));
    // With neither text set the alert is null and not merely empty; the difference decides whether
    // a notification is shown.
    EXPECT_TRUE(message(QStringLiteral("1"), QString())->alert().isNull());

    // Entities: built with the message's company; none from text that is
    // not a JSON object, for a category without class, or without a class.
    auto exterior = message(QStringLiteral("3001"), QStringLiteral(R"({"title":"T","fromId":"9007199254740993"})"), 14);
    // Category 14 selects ExteriorMsgData. The cast also yields null for an entity of another
    // class, so the check below covers the type as well.
    auto entity = std::dynamic_pointer_cast<ExteriorMsgData>(exterior->object());
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->title, QStringLiteral("T"));
    EXPECT_EQ(entity->fromId, QStringLiteral("9007199254740993"));
    EXPECT_EQ(entity->coId(), QStringLiteral("20001"));
    EXPECT_EQ(message(QStringLiteral("3001"), QStringLiteral("not json"), 14)->object(), nullptr);
    // Valid JSON, but an array, which has no named fields to fill an entity from.
    EXPECT_EQ(message(QStringLiteral("3001"), QStringLiteral("[1]"), 14)->object(), nullptr);
    EXPECT_EQ(message(QStringLiteral("1"), QStringLiteral("{}"), 22)->object(), nullptr);
    // An explicit null class gives no entity, even though category 14 has one and the content is a
    // valid object.
    EXPECT_EQ(message(QStringLiteral("1"), QStringLiteral("{}"), 14)->object(nullptr), nullptr);
    EXPECT_EQ(message(QStringLiteral("1"), QStringLiteral("not json"), 2)->objectRedundancy(), nullptr);
}

TEST(ReceivedRecord, TextsOverTheLimitAreCutOnReceipt)
{
    const qsizetype limit = PelmoMsgReceivedModel::kTextLimit;
    // 10 << 20 is 10485760 characters.
    const QString huge(10 << 20, QLatin1Char('x'));
    const QString atLimit(limit, QLatin1Char('y'));
    // A face (a surrogate pair) across the limit is left out whole.
    const QString faceAcross = QString(limit - 1, QLatin1Char('z')) + QStringLiteral("😀tail");
    // Puts the same text in two places, at the top level and inside a list, so the cut has to
    // reach nested values too. Each %1 is replaced by the one arg() call.
    const auto chat = [](const QString &text) {
        return QStringLiteral(R"({"friend_id":"10003","sendNo":"9223372036854775807","content":"%1","list":["%1",1]})")
            .arg(text);
    };
    struct Case {
        const char *name;
        QString content, warn;
        bool cut;
        // A null text marks the case whose content is not JSON; the loop checks that one
        // differently.
        QString text;  // "content" of the content after the cut
        QString warnAfter;
    } cases[] = {
        {"a short chat text", chat(QStringLiteral("hi")), QStringLiteral("hi"), false, QStringLiteral("hi"),
         QStringLiteral("hi")},
        {"a text at the limit", chat(atLimit), atLimit, false, atLimit, atLimit},
        {"a 10 MB chat text", chat(huge), QString(), true, huge.left(limit), QString()},
        {"a face across the limit", chat(faceAcross), faceAcross, true, faceAcross.left(limit - 1),
         faceAcross.left(limit - 1)},
        {"content that is no JSON", huge, QString(), true, QString(), QString()},
        {"a long warning only", chat(QStringLiteral("hi")), huge, true, QStringLiteral("hi"), huge.left(limit)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = message(QStringLiteral("601"), c.content);
        m->warn_content = c.warn;
        // True if either the content or the warning was shortened, so the case with only a long
        // warning reports a cut too.
        EXPECT_EQ(m->cutLongTexts(), c.cut);
        EXPECT_EQ(m->warn_content, c.warnAfter);
        if (c.text.isNull()) {
            // Without JSON structure there are no single values to shorten, so the raw text is cut
            // at the limit.
            EXPECT_EQ(m->content, huge.left(limit));
            continue;
        }
        // Parsing the result again proves that the values were shortened and not the raw JSON,
        // which would have lost its closing quotes and brackets. For the face, the pair starts at
        // index limit - 1, so a cut at limit would leave half of it; the text ends one character
        // earlier.
        const QVariantMap json = QVRJsonReader::parse(QStringView(m->content)).toMap();
        EXPECT_EQ(json.value("content").toString(), c.text);
        EXPECT_EQ(json.value("list").toList().value(0).toString(), c.text);
        // Numbers and ids keep every digit.
        EXPECT_EQ(json.value("sendNo").toString(), "9223372036854775807");
        EXPECT_EQ(json.value("list").toList().value(1).toLongLong(), 1);
    }
}

TEST(ReceivedRecord, TimeStringAppendsTheCategoryTitle)
{
    // The same moment as gmtCreate in message(), put through the same formatter, so the expected
    // text does not depend on the time zone of the machine.
    const QString time = QVRTimeUtil::getTimeStrStyle2(1700000000000);
    struct Case {
        int msgType;
        const char *content;
        QString expected;
    };
    // Category 12 has a fixed title, 15 and 25 have none, and 14 takes its title from the content.
    // If that title is missing, the separating space is still appended, as the last row expects.
    const QList<Case> cases{
        {12, "{}", time + QStringLiteral(" 公告")},
        {15, "{}", time},
        {25, "{}", time},
        {14, R"({"title":"系统通知"})", time + QStringLiteral(" 系统通知")},
        {14, "{}", time + QStringLiteral(" ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(message(QStringLiteral("1"), QString::fromUtf8(c.content), c.msgType)->timeString(), c.expected)
            << c.msgType;
}

TEST(ExteriorMessages, TakesOnlyItsTypeAndFillsTheMessage)
{
    ExteriorMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 11);
    EXPECT_FALSE(handle.respondsToGroupHandle());

    auto good = message(QStringLiteral("3001"), QStringLiteral(R"({"content":"维护通知","title":"系统"})"));
    good->warn_content = QStringLiteral("server");
    good->voiceType = 1;
    // Taking a message also fills it in: category, refresh bit, message center flag and alert. The
    // alert comes from the "content" field and replaces the server's text.
    ASSERT_TRUE(handle.handle(good));
    EXPECT_EQ(good->msgType, 14);
    EXPECT_EQ(good->updateType, 256);
    EXPECT_TRUE(good->couldInterMsgCenter);
    EXPECT_EQ(good->alert(), QStringLiteral("维护通知"));
    EXPECT_EQ(good->voiceType, 1);

    // Content that is no entity is still taken; the server's text alerts.
    auto broken = message(QStringLiteral("3001"), QStringLiteral("plain"));
    broken->warn_content = QStringLiteral("server");
    // Refusing would leave the message to other handlers or get it parked, so it is taken without
    // an entity and keeps the server's text as its alert.
    ASSERT_TRUE(handle.handle(broken));
    EXPECT_EQ(broken->msgType, 14);
    EXPECT_EQ(broken->updateType, 256);
    EXPECT_EQ(broken->alert(), QStringLiteral("server"));

    // 3000 is the direct neighbour of 3001, so this also rules out a range check on the type.
    for (const char *other : {"601", "3000", "", "x"})
        EXPECT_FALSE(handle.handle(message(QString::fromLatin1(other), QStringLiteral("{}")))) << other;
}

TEST(ExteriorMessages, DisplayContract)
{
    FakeMainModule hub;
    // Registered under the same company id that the entity gets below, so that the sender can be
    // found by company and id.
    hub.addContact(QStringLiteral("10003"), QStringLiteral("20001"), QStringLiteral("王强"));

    ExteriorMsgData data;
    data.setCoId(QStringLiteral("20001"));
    data.title = QStringLiteral("标题");
    data.content = QStringLiteral("正文");
    data.cono = QStringLiteral("img-key");
    // No sender is set yet, so the message's own title is shown; the same call gives the contact's
    // name once fromId is filled in.
    EXPECT_EQ(data.displayTitle(), QStringLiteral("标题"));
    data.fromId = QStringLiteral("10003");
    EXPECT_EQ(data.displayTitle(), QStringLiteral("王强")) << "the sender's name wins over the title";
    EXPECT_EQ(data.msgMid(), QStringLiteral("10003"));
    EXPECT_EQ(data.displayImage().source, 0);
    // The image key is passed through unchanged from cono.
    EXPECT_EQ(data.displayImage().image, QStringLiteral("img-key"));
    EXPECT_EQ(data.displayContent(), QStringLiteral("正文"));
    EXPECT_TRUE(data.displayMainKey().isNull());
    EXPECT_TRUE(data.displayFiles().isEmpty());
}

}  // namespace
