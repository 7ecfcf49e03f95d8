// Discussion messages laid out by the chat rows: real discussion records
// as the server sends them, against the same message of a one-to-one chat.

#include "ChatCellFixture.h"

#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewPlaceCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewURLCell.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "ui/Label.h"

namespace {

// A discussion message decoded from its server object, typed as the store does.
std::shared_ptr<DiscussProgressData> discussMessage(const QVariantMap &server, bool fromSelf)
{
    // A copy, because the caller's map is const. The ids are inserted last and replace any the
    // caller gave under the same keys.
    QVariantMap object = server;
    object.insert(QStringLiteral("dId"), QStringLiteral("30001"));
    object.insert(QStringLiteral("rpId"), QStringLiteral("7"));
    auto message = DiscussJson::decode<DiscussProgressData>(object);
    // A failed decode returns null, which the height test asserts on before it reads the message.
    if (!message)
        return nullptr;
    message->fromSelf = fromSelf;
    message->time = QStringLiteral("1700000000000");
    // Must come after decoding, because the type is worked out from the decoded fields: files,
    // locusContent, link or plain content.
    message->configureContentType();
    return message;
}

// The title and content are long on purpose, so that the link card's height depends on them.
const QVariantMap kLink{{"title", "季度周报已经整理好了，请大家在周五之前看完并留下意见"},
                        {"content", "销售、研发和客服三个部门的数字都在里面，附带下季度的计划和人手安排。"},
                        {"url", "https://a.example/report"}};
const QVariantMap kPlace{{"adName", "国贸大厦"}, {"addr", "建国门外大街1号"}};

}  // namespace

TEST_F(ChatCellTest, DiscussionMessagesTakeTheHeightsOfOneToOneMessages)
{
    // In a file entry, type "1" is a picture and "3" a video; picRadio is width divided by height.
    const QVariantMap landscape{{"id", "f1"}, {"url", "zo/pictures/office.jpg"}, {"type", "1"}, {"picRadio", 2.0}};
    const QVariantMap portrait{{"id", "f2"}, {"url", "zo/pictures/door.jpg"}, {"type", "1"}, {"picRadio", 0.5}};
    const QVariantMap video{{"id", "f3"}, {"url", "zo/video/a.mp4"}, {"type", "3"}, {"preFileUrl", "zo/video/a.jpg"}};
    // Pictures and videos are held to fixed heights, so their oneToOneContent stays empty. The
    // other rows have height 0 and are compared with a one-to-one message built from the same
    // data.
    struct Case {
        const char *name;
        QVariantMap server;
        int contentType;
        QString oneToOneContent;
        float height;  // 0: as the one-to-one message
    } cases[] = {
        {"landscape picture", {{"files", QVariantList{landscape}}}, PelmoIMModel::Image, {}, 110},
        {"portrait picture", {{"files", QVariantList{portrait}}}, PelmoIMModel::Image, {}, 160},
        {"video", {{"files", QVariantList{video}}}, PelmoIMModel::Video, {}, 155},
        {"place", {{"locusContent", kPlace}}, PelmoIMModel::Place, jsonText(kPlace), 0},
        {"link", {{"link", kLink}}, PelmoIMModel::Link, jsonText(kLink), 0},
        {"text", {{"content", "明天上午十点在三楼开会"}}, PelmoIMModel::Text, "明天上午十点在三楼开会", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool self : {false, true}) {
            const auto message = discussMessage(c.server, self);
            ASSERT_TRUE(message);
            // Checked before the height, since a wrong type would be measured as another kind of
            // row and give a misleading number.
            ASSERT_EQ(message->contentType, c.contentType);
            // Received rows of a discussion carry the sender's name (25 more).
            const float expected = c.height > 0
                ? c.height + (self ? 0 : 25)
                : KDTalkCellFactory::heightForMessage(*talk(c.contentType, self, c.oneToOneContent), 1);
            // A landscape picture gives 110 when sent and 110 + 25 = 135 when received. The
            // compared one-to-one message is measured with the discussion kind 1 as well, so it
            // already includes the name line and gets no 25 added.
            EXPECT_FLOAT_EQ(KDTalkCellFactory::heightForMessage(*message, 1), expected);
        }
    }
    // The link's height follows its text, not the empty content.
    const auto link = discussMessage({{"link", kLink}}, true);
    // Has an address but no title or text. Neither message has any content, so a height taken from
    // content would be equal for both and the comparison would fail.
    const auto blank = discussMessage({{"link", QVariantMap{{"url", "https://a.example/"}}}}, true);
    EXPECT_GT(KDTalkCellFactory::heightForMessage(*link), KDTalkCellFactory::heightForMessage(*blank));
}

TEST_F(ChatCellTest, DiscussionRowsShowTheirPlaceLinkAndPictureKeys)
{
    const auto place = discussMessage({{"locusContent", kPlace}}, false);
    KDTalkTableViewPlaceLeftCell placeRow(QStringLiteral("placeLeftCell"), 1);
    placeRow.setController(screen);
    placeRow.configuration(place);
    EXPECT_EQ(placeRow.placeLabel()->text(), QStringLiteral("国贸大厦"));

    const auto link = discussMessage({{"link", kLink}}, true);
    KDTalkTableViewURLRightCell linkRow;
    linkRow.setController(screen);
    linkRow.configuration(link);
    EXPECT_EQ(linkRow.card()->title()->text(), kLink.value("title").toString());
    ScreenTestHelpers::click(linkRow.content());
    ASSERT_EQ(screen->calls, QStringList{"url"});
    // Stops the test here if no link was handed over, before the pointer is used.
    ASSERT_TRUE(screen->lastLink);
    EXPECT_EQ(screen->lastLink->url, QStringLiteral("https://a.example/report"));

    const auto video = discussMessage(
        {{"files", QVariantList{QVariantMap{{"id", "f3"}, {"url", "v"}, {"type", "3"}, {"preFileUrl", "zo/video/a.jpg"}}}}},
        false);
    // Asked through the base type, as the rows do. A method that merely hid the base one, without
    // overriding it, would give the base answer here.
    const PelmoIMModel &asRow = *video;
    // The screenshot key comes from preFileUrl, while the file model below keeps the video's own
    // url.
    EXPECT_EQ(asRow.vedioScreenshotsKey(), QStringLiteral("zo/video/a.jpg&th=3"));
    EXPECT_EQ(asRow.vedioFileModel()->url, QStringLiteral("v"));
    const auto picture = discussMessage(
        {{"files", QVariantList{QVariantMap{{"id", "f1"}, {"url", "zo/pictures/office.jpg"}, {"type", "1"}}}}}, false);
    // A picture has no separate preview address, so its key is its own url with the same "&th=3"
    // ending.
    EXPECT_EQ(static_cast<const PelmoIMModel &>(*picture).smallImageKeyDescription(),
              QStringLiteral("zo/pictures/office.jpg&th=3"));
}
