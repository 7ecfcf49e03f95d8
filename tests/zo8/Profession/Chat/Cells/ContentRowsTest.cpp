/*
 * Configures chat rows for files, pictures, videos, links, read notices and places, and checks the
 * text, geometry and screen calls that result. A test builds a message with talk() or
 * FakeDiscussMessage, passes it to a row's configuration(), then reads the row's child views or
 * clicks them and compares screen->calls. Transfer changes reach a row through the notification
 * centre: transfer() builds a record and post() publishes it. The row must already be configured
 * by then, since it matches a record against its current message. screen->calls grows with every
 * recorded tap in a test, so expected lists add up unless the test clears them.
 */
#include "../../../ChosenFontSizeFixture.h"
#include "ChatCellFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkTableViewFileCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewImageCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewPlaceCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewReadCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewURLCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewVedioCell.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "Core/Screens/PelmoImage.h"
#include "Cache/QVRFileCache.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "component/control/KDActivityIndicatorView.h"

#include <QProgressBar>

namespace {

// Works for any record type with these three setters, and returns the concrete type so that tests
// can send an upload and a download with the same id. The tests below use status 2 for a failed
// transfer and 3 for a finished one.
template <class Record>
std::shared_ptr<Record> transfer(qint64 id, float progress = 0, quint64 status = 1)
{
    auto record = std::make_shared<Record>();
    record->setTransportId(id);
    record->setTransportProgress(progress);
    record->setTransportStatus(status);
    return record;
}

// QVariant remembers the static type it was made from. Taking the base pointer here makes every
// record travel as a QVRJsonModelPtr, whatever its class, so a receiver unpacks one type and then
// tells uploads from downloads by a cast.
void post(const QString &name, const QVRJsonModelPtr &record)
{
    NotificationCenter::defaultCenter().post(name, QVariant::fromValue(record));
}

// The size is a text in kilobytes, not a number, so that a case can also pass a fraction or an
// empty string.
QString fileJson(const QString &name, const QString &size, const QString &url = "https://f.example/a.pdf")
{
    return jsonText({{"name", name}, {"fileSize", size}, {"url", url}, {"type", "4"}});
}

}  // namespace

TEST_F(ChatCellTest, FileSizesNamesIconsAndDownloadStates)
{
    // The unit changes above 1024, not at it: "1024" is still shown in KB, while "1025" gives 1025
    // / 1024 = 1.0009, shown as "1.00MB". An empty size counts as zero.
    struct Size {
        QString kb;
        QString text;
    } sizes[] = {{"1024", "1024.00KB"}, {"1025", "1.00MB"}, {"0.5", "0.50KB"}, {"", "0.00KB"}};
    // One row takes all the messages in turn, so each configuration() has to replace what the last
    // one left.
    KDTalkTableViewFileRightCell sent;
    for (const Size &s : sizes) {
        SCOPED_TRACE(s.kb.toStdString());
        sent.configuration(talk(PelmoIMModel::File, true, fileJson("a.pdf", s.kb)));
        EXPECT_EQ(sent.sizeLabel()->text(), s.text);
        EXPECT_EQ(sent.nameLabel()->text(), QStringLiteral("a.pdf"));
    }
    EXPECT_EQ(sent.backView()->imageName(), QStringLiteral("SenderURLNodeBkg"));
    EXPECT_EQ(sent.content()->geometry(), QRect(6, 6, 252, 60));

    // Not JSON: an empty record.
    sent.configuration(talk(PelmoIMModel::File, true, QStringLiteral("not json")));
    // The row showed "a.pdf" before this, so an empty name also proves that the old text was
    // cleared.
    EXPECT_EQ(sent.sizeLabel()->text(), QStringLiteral("0.00KB"));
    EXPECT_TRUE(sent.nameLabel()->text().isEmpty());

    KDTalkTableViewFileLeftCell received;
    // Just "2" means downloaded; a missing state reads the same as "1".
    struct State {
        QString isDownload;
        QString text;
    } states[] = {{"2", "已下载"}, {"1", "未下载"}, {"", "未下载"}};
    for (const State &s : states) {
        auto message = talk(PelmoIMModel::File, false, fileJson("b.doc", "3"));
        message->isDownload = s.isDownload;
        received.configuration(message);
        EXPECT_EQ(received.downloadLabel()->text(), s.text);
    }
    EXPECT_EQ(received.backView()->imageName(), QStringLiteral("ReceiverTextNodeBkg"));

    // A long name keeps its ends on two lines.
    const QString longName = QString(60, QChar('x')) + QStringLiteral("_end.pdf");
    // The name has 68 characters, 60 of them "x". U+2026 is the ellipsis: the cut falls before the
    // ending, so the extension stays readable.
    received.configuration(talk(PelmoIMModel::File, false, fileJson(longName, "3")));
    EXPECT_TRUE(received.nameLabel()->text().endsWith(QStringLiteral("_end.pdf")));
    EXPECT_TRUE(received.nameLabel()->text().contains(QChar(0x2026)));

    received.setController(screen);
    ScreenTestHelpers::click(received.content());
    EXPECT_EQ(screen->calls, QStringList{"file"});
}

// A received file's size and 未下载 on its bottom line, side by side inside
// the card at every size and width: 未下载 always whole, the size whole
// where the card has the room ("2.29MB" always; "1023.50KB" but at 特大 on
// a 320-wide window, where it ends in "…"); at the standard size both in
// their designed places.
TEST_F(ChatCellTest, TheFileCardsSizeAndDownloadStateShowWholeAtEverySize)
{
    for (const int width : {320, 375, 414}) {
        screenWidth(width);
        for (const FontSizeCase &c : kFontSizes) {
            // The two sizes give a short and a long label: 2350 / 1024 is "2.29MB", while 1023.5
            // stays under the step to MB and becomes "1023.50KB".
            for (const QString &kb : {QStringLiteral("2350"), QStringLiteral("1023.5")}) {
                const std::string label = std::string(c.name) + " at " + std::to_string(width) + " " + kb.toStdString();
                // Declared before the row, so that the row is built and configured with this font
                // size in force.
                ChosenFontSize chosen(c.size);
                KDTalkTableViewFileLeftCell received;
                auto message = talk(PelmoIMModel::File, false, fileJson("b.doc", kb));
                message->isDownload = QStringLiteral("1");
                received.configuration(message);
                const int card = received.content()->width();
                // kb.size() is the length of the input text, not the file size: "1023.5" has six
                // characters and "2350" has four, so the condition picks out the long label.
                const bool roomy = !(width == 320 && c.size == 22 && kb.size() > 4);
                for (const Label *line : {received.sizeLabel(), received.downloadLabel()}) {
                    if (line == received.downloadLabel() || roomy) {
                        // Label::text() is the full text and QLabel::text() the one drawn, which
                        // may be shortened. They are equal when nothing was cut. The width check
                        // after it catches a text that was left whole but is wider than its label.
                        EXPECT_EQ(line->text(), line->QLabel::text()) << label;
                        EXPECT_LE(UIStyle::textWidth(line->font(), line->text()), line->width()) << label;
                    } else {
                        EXPECT_TRUE(line->QLabel::text().endsWith(QChar(0x2026))) << label;
                    }
                    // QRect::right() is x + width - 1, so the last column inside the card is card
                    // - 1.
                    EXPECT_LE(line->geometry().right(), card - 1) << label;
                }
                EXPECT_LE(received.sizeLabel()->geometry().right(), received.downloadLabel()->x()) << label;
                // At size 16 the size label covers columns 70 to 149 and the download state starts
                // at 150, so the two touch without overlapping.
                if (c.size == 16) {
                    EXPECT_EQ(received.downloadLabel()->x(), 150) << label;
                    EXPECT_EQ(received.sizeLabel()->geometry(), QRect(70, 40, 80, 20)) << label;
                }
            }
        }
    }
}

TEST_F(ChatCellTest, FileUploadBarFollowsOnlyItsOwnUpload)
{
    KDTalkTableViewFileRightCell row;
    auto message = talk(PelmoIMModel::File, true, fileJson("a.pdf", "10"));
    // relateTransportId ties the message to its upload; the records posted below are matched
    // against it.
    message->relateTransportId = 41;
    message->dataStatu = PelmoIMModel::StatuSending;
    row.configuration(message);
    EXPECT_EQ(row.progressView(), nullptr);  // no running upload

    // Other records and transports change nothing.
    post(PelmoTransportNotification::progressName(), transfer<PelmoUploadFileModel>(42, 0.5f));
    // This record has the right id but is a download, and the outbox record after it also has id
    // 41 but is no upload. Matching the id alone would wrongly bring up a bar for both.
    post(PelmoTransportNotification::progressName(), transfer<PelmoDownloadFileModel>(41, 0.5f));
    auto outbox = std::make_shared<PelmoMsgSenderModel>();
    outbox->setTransportId(41);
    post(PelmoTransportNotification::progressName(), outbox);
    EXPECT_EQ(row.progressView(), nullptr);

    post(PelmoTransportNotification::progressName(), transfer<PelmoUploadFileModel>(41, 0.25f));
    ASSERT_NE(row.progressView(), nullptr);
    // Progress runs from 0 to 1 and the bar counts in thousandths, so 0.25 becomes 250.
    EXPECT_EQ(row.progressView()->value(), 250);
    // Under the content area, inside the row.
    const QPoint content = row.backView()->pos() + row.content()->pos();
    // content() is placed relative to backView(), so both positions are added to get row
    // coordinates, in which the bar is placed.
    EXPECT_EQ(row.progressView()->geometry(), QRect(content.x() + 5, content.y() + 68, 180, 10));

    // Failed keeps the bar; done removes it.
    post(PelmoTransportNotification::statusName(), transfer<PelmoUploadFileModel>(41, 0.25f, 2));
    EXPECT_NE(row.progressView(), nullptr);
    post(PelmoTransportNotification::statusName(), transfer<PelmoUploadFileModel>(41, 1, 3));
    EXPECT_EQ(row.progressView(), nullptr);

    // A row reused for another message drops the previous message's bar.
    post(PelmoTransportNotification::progressName(), transfer<PelmoUploadFileModel>(41, 0.5f));
    ASSERT_NE(row.progressView(), nullptr);
    auto other = talk(PelmoIMModel::File, true, fileJson("b.pdf", "10"));
    other->relateTransportId = 77;
    // Same order as a list reusing a row: clear first, then configure. The row must now follow id
    // 77 instead of 41.
    row.prepareForReuse();
    row.configuration(other);
    EXPECT_EQ(row.progressView(), nullptr);
    post(PelmoTransportNotification::progressName(), transfer<PelmoUploadFileModel>(77, 0.5f));
    EXPECT_NE(row.progressView(), nullptr);
}

TEST_F(ChatCellTest, PictureRowsRedrawOnTheirOwnUploadAndTapOnlyWhenDrawn)
{
    // The sent picture is in the memory cache: drawn at once, no fade.
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The key is the picture's address followed by "&th=3", the form the row looks up for its
    // small image. It has to be stored before configuration(), or the row would find nothing and
    // turn to a download.
    QVRFileCache::shareCache().storeImageToMemory(QVariant::fromValue(picture),
                                                  QStringLiteral("https://f.example/p.png&th=3"));
    KDTalkTableViewImageRightCell sent;
    sent.setController(screen);
    auto message = talk(PelmoIMModel::Image, true, QStringLiteral("https://f.example/p.png"));
    message->picRadio = QStringLiteral("2");
    message->relateTransportId = 9;
    message->dataStatu = PelmoIMModel::StatuSending;
    sent.configuration(message);
    // picRadio is width divided by height: a ratio of 2 at a width of 200 gives a height of 100.
    EXPECT_EQ(sent.image()->thumbnail()->size(), QSize(200, 100));
    // right() + 1 is the first column past the picture, which leaves 55 pixels to the edge of a
    // 375-wide window.
    EXPECT_EQ(sent.image()->thumbnail()->geometry().right() + 1, 375 - 55);
    // Equal cache keys mean that both QImages share the same pixel data, so the picture came from
    // the memory cache and was not loaded again.
    EXPECT_EQ(sent.image()->smallImage().cacheKey(), picture.cacheKey());
    EXPECT_FALSE(sent.image()->thumbnail()->isFading());
    ScreenTestHelpers::click(sent.image()->thumbnail());
    EXPECT_TRUE(screen->calls.isEmpty());  // still sending

    // Only its own upload redraws it.
    message->dataStatu = PelmoIMModel::StatuDone;
    post(PelmoTransportNotification::statusName(), transfer<PelmoUploadFileModel>(10, 1, 3));
    // isHidden() tells whether the view itself was hidden, and so gives an answer even when no
    // window is on screen; isVisible() would also depend on the parents.
    EXPECT_FALSE(sent.indicator()->isHidden());
    post(PelmoTransportNotification::statusName(), transfer<PelmoUploadFileModel>(9, 1, 3));
    EXPECT_TRUE(sent.indicator()->isHidden());
    ScreenTestHelpers::click(sent.image()->thumbnail());
    EXPECT_EQ(screen->calls, QStringList{"image"});
    EXPECT_EQ(screen->lastImageView, sent.image()->thumbnail());

    // Received: the placeholder is not tappable; one border after two draws.
    KDTalkTableViewImageLeftCell received(QStringLiteral("imageLeftCell"), 1);
    received.setController(screen);
    received.configuration(talk(PelmoIMModel::Image, false, QString()));
    EXPECT_FALSE(received.image()->tappable());
    ScreenTestHelpers::click(received.image()->thumbnail());
    // Still the one call made by the sent row above.
    EXPECT_EQ(screen->calls.size(), 1);
    QImage thumbnail(400, 100, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    // The second draw, after the placeholder. 400 by 100 is scaled to a width of 200, which gives
    // a height of 50.
    received.image()->drawImage(thumbnail, 0, false, true);
    EXPECT_EQ(received.image()->thumbnail()->size(), QSize(200, 50));
    EXPECT_EQ(received.image()->thumbnail()->y(), 24);  // below the name in a discussion
    ScreenTestHelpers::settle();
    const auto bubbles = received.contentView()->findChildren<KDTalkBubbleView *>(QString(), Qt::FindDirectChildrenOnly);
    // Counted by tag because other bubble views may sit directly in the content view too.
    EXPECT_EQ(std::count_if(bubbles.begin(), bubbles.end(),
                            [](KDTalkBubbleView *v) { return v->property("tag").toInt() == KDTalkImageContent::kBorderTag; }),
              1);
    // One pixel larger on each side: 202 by 52 around a thumbnail of 200 by 50.
    EXPECT_EQ(received.image()->border()->geometry(), received.image()->thumbnail()->geometry().adjusted(-1, -1, 1, 1));
    ScreenTestHelpers::click(received.image()->thumbnail());
    EXPECT_EQ(screen->calls.size(), 2);
}

TEST_F(ChatCellTest, LatePictureOfAnEarlierMessageIsDropped)
{
    KDTalkTableViewImageLeftCell row;
    auto first = talk(PelmoIMModel::Image, false, QStringLiteral("http://127.0.0.1:9/first.png"));
    first->picRadio = QStringLiteral("1");
    row.configuration(first);
    auto second = talk(PelmoIMModel::Image, false, QStringLiteral("http://127.0.0.1:9/second.png"));
    second->picRadio = QStringLiteral("1");
    // The row goes straight to the second message while the first picture is still awaited.
    row.configuration(second);

    // Both answers come before the event loop runs: the real fetches of these
    // unreachable addresses fail as soon as it does, and would answer first.
    QImage late(20, 20, QImage::Format_RGB32);
    late.fill(Qt::blue);
    QVRImageDownloader &loader = QVRImageDownloader::shareDownLoader();
    // Answers the first request by hand. The key says which picture the answer belongs to, and the
    // row now waits for a different one.
    loader.completeCallback(late, {}, {}, true, 1, first->smallImageKeyDescription());
    EXPECT_NE(row.image()->smallImage().cacheKey(), late.cacheKey());

    QImage own(20, 20, QImage::Format_RGB32);
    own.fill(Qt::green);
    loader.completeCallback(own, {}, {}, true, 1, second->smallImageKeyDescription());
    ScreenTestHelpers::settle();
    // Checked again after the event loop has run, in case the late picture arrives through a
    // queued call.
    EXPECT_NE(row.image()->smallImage().cacheKey(), late.cacheKey());
    EXPECT_EQ(row.image()->smallImage().cacheKey(), own.cacheKey());
    EXPECT_TRUE(row.image()->tappable());
}

TEST_F(ChatCellTest, VideoRowsLabelLengthAndKeepTheUploadBarInsideTheThumbnail)
{
    KDTalkTableViewVedioRightCell row;
    row.setController(screen);
    // A ratio of 0 stands for a message without a usable one, and the label shows at least one
    // second, even for a play time of 0.
    struct Case {
        float ratio;
        int playTime;
        QString label;
    } cases[] = {{0, 0, "1秒"}, {0.75f, 125, "125秒"}, {2, 9, "9秒"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        auto message = talk(PelmoIMModel::Video, true, jsonText({{"url", "v.mp4"}, {"playTime", c.playTime}}));
        message->picRadio = QString::number(c.ratio);
        message->relateTransportId = 5;
        row.configuration(message);
        EXPECT_EQ(row.vedio()->sizeLabel()->text(), c.label);
        // No screenshot: the default picture with the play icon at once.
        EXPECT_FALSE(row.vedio()->arrowView()->isHidden());
        EXPECT_EQ(PelmoImage::imageName(row.vedio()->thumbnail()), QStringLiteral("vedio_play_back.png"));
        post(PelmoTransportNotification::progressName(), transfer<PelmoUploadFileModel>(5, 0.5f));
        ASSERT_NE(row.progressView(), nullptr);
        // rect() is in the thumbnail's own coordinates, so the bar is placed relative to the
        // thumbnail here, not to the row as for files. The three ratios give thumbnails of
        // different shapes, and the bar has to fit them all.
        const QRect thumbnail = row.vedio()->thumbnail()->rect();
        EXPECT_TRUE(thumbnail.contains(row.progressView()->geometry())) << thumbnail.height();
        // A failed upload removes the bar here, unlike in a file row, which keeps it. The next
        // case uses the same row and the same id 5, so it has to start without a bar.
        post(PelmoTransportNotification::statusName(), transfer<PelmoUploadFileModel>(5, 0.5f, 2));
        EXPECT_EQ(row.progressView(), nullptr);
    }
    // A tap reaches the screen even while sending.
    row.talkData()->dataStatu = PelmoIMModel::StatuSending;
    ScreenTestHelpers::click(row.vedio()->thumbnail());
    EXPECT_EQ(screen->calls, QStringList{"vedio"});

    // The received row redraws for its own download only.
    KDTalkTableViewVedioLeftCell received;
    auto video = talk(PelmoIMModel::Video, false, jsonText({{"url", "https://f.example/v.mp4"}, {"playTime", 3}}));
    received.configuration(video);
    // The content is changed behind the row's back, so the label turns from 3 to 4 seconds only if
    // the row redraws. The download is matched by its address; no transport id is set on it.
    video->content = jsonText({{"url", "https://f.example/v.mp4"}, {"playTime", 4}});
    auto download = std::make_shared<PelmoDownloadFileModel>();
    download->url = QStringLiteral("https://f.example/other.mp4");
    post(PelmoTransportNotification::progressName(), download);
    EXPECT_EQ(received.vedio()->sizeLabel()->text(), QStringLiteral("3秒"));
    download->url = QStringLiteral("https://f.example/v.mp4");
    post(PelmoTransportNotification::progressName(), download);
    EXPECT_EQ(received.vedio()->sizeLabel()->text(), QStringLiteral("4秒"));
}

TEST_F(ChatCellTest, LinkCardsHandOnlyWebAddressesToTheScreen)
{
    // Whether a tap opens the card depends on the scheme of url alone: http and https pass, the
    // others do not. The second case has an unusable image address and still opens.
    struct Case {
        QString url;
        QString image;
        bool opened;
    } cases[] = {
        {"https://a.example/p", "", true},
        {"http://a.example/p", "file:///etc/passwd", true},
        {"javascript:alert(1)", "javascript:x", false},
        {"file:///etc/passwd", "ftp://a.example/i.png", false},
        {"tel:123", "", false},
    };
    KDTalkTableViewURLLeftCell row;
    row.setController(screen);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        screen->calls.clear();
        row.configuration(talk(PelmoIMModel::Link, false,
                               jsonText({{"title", "T"}, {"content", "S"}, {"url", c.url}, {"image", c.image}})));
        // The default picture is expected in every case, so an image address with a file, ftp or
        // javascript scheme is not shown.
        EXPECT_EQ(PelmoImage::imageName(row.card()->contentImageView()), QStringLiteral("default_links"));
        ScreenTestHelpers::click(row.content());
        EXPECT_EQ(screen->calls, c.opened ? QStringList{"url"} : QStringList{});
    }
    EXPECT_EQ(row.content()->width(), 252);
    EXPECT_EQ(row.card()->title()->x(), 17);

    // A sent link with a notice id opens the notice and hides its title.
    KDTalkTableViewURLRightCell sent;
    sent.setController(screen);
    auto notice = talk(PelmoIMModel::Link, true, jsonText({{"title", "T"}, {"url", "https://a.example"}}));
    // The notice id wins over the web address: the tap is recorded as "read", although the url
    // alone would have opened.
    notice->readId = QStringLiteral("r7");
    sent.configuration(notice);
    // The title is hidden by giving it no height.
    EXPECT_EQ(sent.card()->title()->height(), 0);
    EXPECT_EQ(sent.card()->contentImageView()->geometry(), QRect(10, 15, 60, 60));
    screen->calls.clear();
    ScreenTestHelpers::click(sent.content());
    EXPECT_EQ(screen->calls, QStringList{"read"});
    EXPECT_EQ(screen->lastReadId, QStringLiteral("r7"));
}

TEST_F(ChatCellTest, ReadNoticesOpenByIdAndPlaceTheTagUnderTheBubble)
{
    // The tag positions are listed one by one because no fixed step links them: without the time
    // line the tag moves up by 35 in a sent row, 36 in a received discussion row and 33 in a
    // received one-to-one row. talkType is not used for sent rows.
    struct Case {
        bool sent;
        bool showTime;
        qint64 talkType;
        int tagY;
    } cases[] = {{true, true, 1, 115}, {true, false, 1, 80}, {false, true, 1, 138},
                 {false, true, 0, 117}, {false, false, 1, 102}, {false, false, 0, 84}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sent << c.showTime << c.talkType);
        auto message = std::make_shared<FakeDiscussMessage>();
        message->contentType = PelmoIMModel::ReadNotice;
        message->fromSelf = c.sent;
        message->showTime = c.showTime;
        message->time = QStringLiteral("1700000000000");
        message->content = QStringLiteral("周五下午三点开会");
        // The row owns the notice view; the plain pointer is valid as long as the row lives.
        std::unique_ptr<KDTalkTableViewCell> row;
        KDTalkReadContent *notice = nullptr;
        if (c.sent) {
            auto *right = new KDTalkTableViewReadRightCell;
            notice = right->notice();
            row.reset(right);
        } else {
            auto *left = new KDTalkTableViewReadLeftCell(QStringLiteral("readLeftCell"), c.talkType);
            notice = left->notice();
            row.reset(left);
        }
        row->configuration(message);
        EXPECT_EQ(notice->readView()->y(), c.tagY);
        EXPECT_EQ(notice->readLabel()->text(), QStringLiteral("通告"));
        EXPECT_EQ(notice->readView()->x(), c.sent ? 50 : 65);
    }

    // Sent: an id "null" counts as none and opens the link; received without
    // an id opens nothing.
    KDTalkTableViewReadRightCell sent;
    sent.setController(screen);
    auto own = std::make_shared<FakeDiscussMessage>();
    own->contentType = PelmoIMModel::ReadNotice;
    own->fromSelf = true;
    // The four letters "null" as text, not a missing value.
    own->readId = QStringLiteral("null");
    own->link = jsonText({{"url", "https://a.example"}});
    sent.configuration(own);
    ScreenTestHelpers::click(sent.content());
    EXPECT_EQ(screen->calls, QStringList{"url"});
    ASSERT_NE(screen->lastLink, nullptr);

    KDTalkTableViewReadLeftCell received;
    received.setController(screen);
    auto other = std::make_shared<FakeDiscussMessage>();
    other->contentType = PelmoIMModel::ReadNotice;
    received.configuration(other);
    ScreenTestHelpers::click(received.content());
    // The list still holds just the sent row's call, so the tap on the received row added nothing.
    EXPECT_EQ(screen->calls, QStringList{"url"});
    // Set after configuration(), with no redraw: the row has to read the id at the moment of the
    // tap.
    other->readId = QStringLiteral("r1");
    ScreenTestHelpers::click(received.content());
    EXPECT_EQ(screen->calls, (QStringList{"url", "read"}));
    EXPECT_EQ(screen->lastReadId, QStringLiteral("r1"));
}

TEST_F(ChatCellTest, PlaceRowsShowTheNameOrTheAddress)
{
    // "[位置]", the text "null" and a blank name all count as no name, and the address is shown
    // instead.
    struct Case {
        QString adName;
        QString shown;
    } cases[] = {{"国贸大厦", "国贸大厦"}, {"[位置]", "建国门外大街1号"}, {"null", "建国门外大街1号"},
                 {" ", "建国门外大街1号"}};
    KDTalkTableViewPlaceLeftCell row(QStringLiteral("placeLeftCell"), 1);
    row.setController(screen);
    for (const Case &c : cases) {
        auto message = std::make_shared<FakeDiscussMessage>();
        message->contentType = PelmoIMModel::Place;
        // Discussion messages carry their place in locusContent; the one-to-one message further
        // down has it in content.
        message->locusContent = jsonText({{"adName", c.adName}, {"addr", "建国门外大街1号"}});
        row.configuration(message);
        EXPECT_EQ(row.placeLabel()->text(), c.shown);
    }
    // One-to-one: "addr" of the content; no place at all: empty.
    KDTalkTableViewPlaceRightCell sent;
    sent.configuration(talk(PelmoIMModel::Place, true, jsonText({{"addr", "西单"}, {"lat", "39.9"}, {"lon", "116.3"}})));
    EXPECT_EQ(sent.placeLabel()->text(), QStringLiteral("西单"));
    auto missing = std::make_shared<FakeDiscussMessage>();
    missing->contentType = PelmoIMModel::Place;
    // The same row showed an address before, so this also checks that the label is cleared.
    row.configuration(missing);
    EXPECT_TRUE(row.placeLabel()->text().isEmpty());
    ScreenTestHelpers::click(row.content());
    // A tap is reported even without a place, so the screen has to cope with a message that has
    // none.
    EXPECT_EQ(screen->calls, QStringList{"place"});
}
