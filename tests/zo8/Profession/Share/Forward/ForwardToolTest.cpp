// Rebuilding a message of one conversation kind for another, and the
// interactive forward of a chat message to one person.

#include "../../Discuss/DiscussFixture.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Share/Forward/ForwardTool.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Text that does not parse, and valid JSON that is not an object, both come out as an empty map.
// The tests of malformed content rely on that.
QVariantMap json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}

// The fixed type of 7 is a marker: it lets a test see whether a forward carries the field along.
std::shared_ptr<TalkData> chatMessage(int type, const QString &content, float vs = 0, const QString &ratio = {})
{
    auto talk = std::make_shared<TalkData>();
    talk->contentType = type;
    talk->content = content;
    talk->vs = vs;
    talk->picRadio = ratio;
    talk->type = QStringLiteral("7");
    return talk;
}

// Leaves the payload to the caller, because its field depends on the content type: content, link
// or locusContent.
std::shared_ptr<DiscussProgressData> groupMessage(int type)
{
    auto message = std::make_shared<DiscussProgressData>();
    message->contentType = type;
    return message;
}

// One file record serves as the content of both picture and file messages; its ratio 0.75 and play
// time 7 are the numbers to look for in the results.
const QString kFileJson = QStringLiteral(R"({"url":"zo/f/a.png","picRadio":0.75,"playTime":7,"name":"a.png"})");

}  // namespace

class ForwardToolTest : public DiscussTest {};

TEST_F(ForwardToolTest, ChatMessageToDiscussionByContentType)
{
    // Text stays text.
    auto text = ForwardTool::forwardMessageToDiscuss(chatMessage(0, QStringLiteral("hi")), QStringLiteral("d1"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->dId, QStringLiteral("d1"));
    EXPECT_TRUE(text->fromSelf);
    EXPECT_EQ(text->content, QStringLiteral("hi"));
    // Text carries no file record, unlike the voice, picture and file messages below.
    EXPECT_FALSE(text->sendFile);

    // A voice of 12.9 s: the file record holds 12, the message keeps 12.9.
    auto voice = ForwardTool::forwardMessageToDiscuss(chatMessage(2, QStringLiteral("zo/v/1.amr"), 12.9f),
                                                      QStringLiteral("d1"));
    ASSERT_TRUE(voice && voice->sendFile);
    EXPECT_EQ(voice->sendFile->url, QStringLiteral("zo/v/1.amr"));
    // The record's play time is a whole number and the fraction is dropped, not rounded: 12.9
    // gives 12 and not 13.
    EXPECT_EQ(voice->sendFile->playTime, 12);
    EXPECT_FLOAT_EQ(voice->vs, 12.9f);
    // The content is the record written as JSON, so it holds the cut value as well, and the exact
    // length survives in vs alone.
    EXPECT_EQ(json(voice->content).value(QStringLiteral("playTime")).toInt(), 12);

    auto image = ForwardTool::forwardMessageToDiscuss(chatMessage(1, QStringLiteral("zo/i/1.png"), 0, QStringLiteral("0.5")),
                                                      QStringLiteral("d1"));
    ASSERT_TRUE(image && image->sendFile);
    // The chat side keeps the ratio as text and the file record as a number, so it is converted on
    // the way.
    EXPECT_FLOAT_EQ(image->sendFile->picRadio(), 0.5f);

    // A place: latitude and longitude become pointx and pointy, addr both names.
    auto place = ForwardTool::forwardMessageToDiscuss(
        chatMessage(3, QStringLiteral(R"({"lat":30.27,"lon":"120.15","addr":"西湖"})")), QStringLiteral("d1"));
    ASSERT_TRUE(place);
    const QVariantMap locus = json(place->locusContent);
    // The latitude was given as a number and the longitude as text; each arrives under its new
    // name with its value intact.
    EXPECT_DOUBLE_EQ(locus.value(QStringLiteral("pointx")).toDouble(), 30.27);
    EXPECT_EQ(locus.value(QStringLiteral("pointy")).toString(), QStringLiteral("120.15"));
    EXPECT_EQ(locus.value(QStringLiteral("addr")).toString(), QStringLiteral("西湖"));
    EXPECT_EQ(locus.value(QStringLiteral("adName")).toString(), QStringLiteral("西湖"));
    // The place travels in locusContent, and content stays empty.
    EXPECT_TRUE(place->content.isEmpty());

    const QString link = QStringLiteral(R"({"url":"https://a.example","title":"A"})");
    auto linked = ForwardTool::forwardMessageToDiscuss(chatMessage(6, link), QStringLiteral("d1"));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->link, link);

    auto file = ForwardTool::forwardMessageToDiscuss(chatMessage(5, kFileJson), QStringLiteral("d1"));
    ASSERT_TRUE(file && file->sendFile);
    // The JSON string is passed on unchanged, while sendFile is read out of it and vs takes its
    // play time of 7.
    EXPECT_EQ(file->content, kFileJson);
    EXPECT_EQ(file->sendFile->url, QStringLiteral("zo/f/a.png"));
    EXPECT_FLOAT_EQ(file->vs, 7.0f);
    // A chat message has no read id to hand on, so the new one starts without.
    EXPECT_TRUE(file->readId.isEmpty());
}

TEST_F(ForwardToolTest, DiscussionMessageToChatByContentType)
{
    auto image = groupMessage(1);
    image->content = kFileJson;
    auto chat = ForwardTool::forwardMessageToFriend(image, kFriend);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->friendId, kFriend);
    EXPECT_EQ(chat->contentType, 1);
    // The reverse way takes the record apart: the url alone becomes the content, the play time
    // becomes vs, and the ratio is written as text with six decimals, 0.75 as 0.750000.
    EXPECT_EQ(chat->content, QStringLiteral("zo/f/a.png"));
    EXPECT_EQ(chat->picRadio, QStringLiteral("0.750000"));
    EXPECT_FLOAT_EQ(chat->vs, 7.0f);

    auto place = groupMessage(3);
    place->locusContent = QStringLiteral(R"({"pointx":"30.1","pointy":120.2,"addr":"文一路","adName":"西湖区"})");
    const QVariantMap p = json(ForwardTool::forwardMessageToFriend(place, kFriend)->content);
    EXPECT_EQ(p.value(QStringLiteral("lat")).toString(), QStringLiteral("30.1"));
    EXPECT_DOUBLE_EQ(p.value(QStringLiteral("lon")).toDouble(), 120.2);
    // A chat place has room for one name, and the district wins over the street address when both
    // are given.
    EXPECT_EQ(p.value(QStringLiteral("addr")).toString(), QStringLiteral("西湖区"));
    // Exactly lat, lon and addr: the group's own key names must not be left in the result.
    EXPECT_EQ(p.size(), 3);

    // Without a district name the street address stands in.
    place->locusContent = QStringLiteral(R"({"pointx":"30.1","pointy":"120.2","addr":"文一路"})");
    EXPECT_EQ(json(ForwardTool::forwardMessageToFriend(place, kFriend)->content).value(QStringLiteral("addr")),
              QStringLiteral("文一路"));

    auto link = groupMessage(6);
    link->link = QStringLiteral(R"({"url":"https://a.example"})");
    // The link moves from its own field into content, character for character.
    EXPECT_EQ(ForwardTool::forwardMessageToFriend(link, kFriend)->content, link->link);

    auto text = groupMessage(0);
    text->content = QStringLiteral("hello");
    EXPECT_EQ(ForwardTool::forwardMessageToFriend(text, kFriend)->content, QStringLiteral("hello"));
}

TEST_F(ForwardToolTest, SameKindKeepsItsFields)
{
    // Between messages of the same kind nothing is translated: the fields are copied and the
    // recipient alone is replaced.
    auto chat = ForwardTool::forwardMessageToFriend(chatMessage(2, QStringLiteral("zo/v/2.amr"), 3.5f, QStringLiteral("1.2")),
                                                   QStringLiteral("10003"));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->type, QStringLiteral("7"));
    EXPECT_FLOAT_EQ(chat->vs, 3.5f);
    EXPECT_EQ(chat->picRadio, QStringLiteral("1.2"));
    EXPECT_EQ(chat->content, QStringLiteral("zo/v/2.amr"));
    EXPECT_EQ(chat->friendId, QStringLiteral("10003"));

    auto notice = groupMessage(1);
    notice->content = kFileJson;
    // These fields are not used by a picture message, which shows that the copy does not pick
    // fields by content type.
    notice->files = QStringLiteral("[1]");
    notice->locusContent = QStringLiteral("{}");
    notice->readId = QStringLiteral("r9");
    auto copy = ForwardTool::forwardMessageToDiscuss(notice, QStringLiteral("d2"));
    ASSERT_TRUE(copy && copy->sendFile);
    EXPECT_EQ(copy->dId, QStringLiteral("d2"));
    // Unlike a message rebuilt from a chat, a copied group message keeps its read id.
    EXPECT_EQ(copy->readId, QStringLiteral("r9"));
    EXPECT_EQ(copy->files, QStringLiteral("[1]"));
    EXPECT_EQ(copy->locusContent, QStringLiteral("{}"));
    // The source had no sendFile set, so the copy's record, with its play time of 7, comes from
    // the JSON in content.
    EXPECT_EQ(copy->sendFile->playTime, 7);
}

TEST_F(ForwardToolTest, FileRecordsBecomeFileMessages)
{
    auto file = std::make_shared<PelmoFileModel>();
    file->url = QStringLiteral("zo/f/pic.png");
    file->type = QStringLiteral("1");
    file->setPicRadio(0.75f);
    file->playTime = 4;
    auto chat = ForwardTool::forwardMessageToFriend(file, kFriend);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->contentType, 5);  // a picture too
    EXPECT_EQ(chat->picRadio, QStringLiteral("0.750000"));
    // On the chat side the whole record is written into content as JSON, whereas a forwarded group
    // picture left its url there.
    EXPECT_EQ(json(chat->content).value(QStringLiteral("url")).toString(), file->url);

    auto discuss = ForwardTool::forwardMessageToDiscuss(file, QStringLiteral("d1"));
    ASSERT_TRUE(discuss);
    EXPECT_EQ(discuss->contentType, 5);
    // This compares pointers: the message shares the caller's record and does not copy it, so a
    // later change to the record shows in the message too.
    EXPECT_EQ(discuss->sendFile, file);
    EXPECT_TRUE(discuss->content.isEmpty());
    EXPECT_FLOAT_EQ(discuss->vs, 4.0f);
}

TEST_F(ForwardToolTest, MalformedContentGivesEmptyValues)
{
    auto image = groupMessage(1);
    image->content = QStringLiteral("not json");
    auto chat = ForwardTool::forwardMessageToFriend(image, kFriend);
    // Content that cannot be parsed does not stop the forward: a message is still made, with the
    // values of an empty record, hence a ratio of 0.000000.
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->content.isEmpty());
    EXPECT_EQ(chat->picRadio, QStringLiteral("0.000000"));
    EXPECT_FLOAT_EQ(chat->vs, 0.0f);

    auto place = groupMessage(3);
    place->locusContent = QStringLiteral("{broken");
    EXPECT_TRUE(json(ForwardTool::forwardMessageToFriend(place, kFriend)->content).isEmpty());

    // An array is valid JSON but holds no named values, so it is treated like broken text.
    auto chatPlace = ForwardTool::forwardMessageToDiscuss(chatMessage(3, QStringLiteral("[1,2]")), QStringLiteral("d1"));
    EXPECT_TRUE(json(chatPlace->locusContent).isEmpty());

    // For content type 4 the plain text does not become a url; the message gets a record whose url
    // is empty.
    auto other = ForwardTool::forwardMessageToDiscuss(chatMessage(4, QStringLiteral("x")), QStringLiteral("d1"));
    ASSERT_TRUE(other && other->sendFile);
    EXPECT_TRUE(other->sendFile->url.isEmpty());

    // No message in gives no message out, so callers have to test the result before using it.
    EXPECT_FALSE(ForwardTool::forwardMessageToFriend(nullptr, kFriend));
}
