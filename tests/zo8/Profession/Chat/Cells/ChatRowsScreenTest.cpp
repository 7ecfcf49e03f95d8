// Every row kind and side in a host table, in a one-to-one chat and in a
// discussion. With ZO_SCREENSHOT_DIR set, each table is saved as a picture.

#include "ChatCellFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/Cells/PelmoSystemMsgTableViewCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewRightCell.h"
#include "Cache/QVRFileCache.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Serves the table as data source and delegate and the rows as their controller, so actions of the
// rows land in the inherited record of calls.
class HostScreen : public FakeTalkScreen, public TableViewDataSource, public TableViewDelegate {
public:
    HostScreen(QList<std::shared_ptr<PelmoIMModel>> rows, qint64 talkType) : messages(std::move(rows)), talkType(talkType)
    {
        // The table is a child of this screen and is deleted with it. The pointer kept in the
        // class does not own it.
        table = new TableView(TableView::Style::Plain, this);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        // The chat background, on the screen and the table only.
        setObjectName(QStringLiteral("host"));
        table->viewport()->setObjectName(QStringLiteral("hostTable"));
        setStyleSheet(QStringLiteral("#host, #hostTable { background-color: #EBEBEB; }"));
    }

    int numberOfRowsInSection(TableView *, int) override { return messages.size(); }
    int heightForRow(TableView *, const IndexPath &path) override
    {
        // Measured heights can be fractional while rows are whole pixels. Rounding up, say 43.2 to
        // 44, keeps the last line from being cut.
        return qCeil(KDTalkCellFactory::heightForMessage(*messages.at(path.row), talkType));
    }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &path) override
    {
        const auto &message = messages.at(path.row);
        // Height and cell are both chosen from the same message and talk type. If they were given
        // different ones, a row could be laid out in a height measured for another kind.
        TableViewCell *cell = KDTalkCellFactory::dequeueCell(tableView, *message, talkType);
        // System lines and bubbles are separate cell classes with their own set-up. A system line
        // only needs its message; a bubble is also tied to a controller and a table.
        if (auto *line = qobject_cast<PelmoSystemMsgTableViewCell *>(cell)) {
            line->configuration(message);
        } else if (auto *bubble = qobject_cast<KDTalkTableViewCell *>(cell)) {
            bubble->setCouldDelete(true);
            bubble->mLogo()->setImage(AvatarImageView::placeholder());
            // Cells are reused, so controller, table and avatar are set each time, and
            // configuration() comes last, when these are in place.
            bubble->setController(this);
            bubble->setTableView(tableView);
            bubble->configuration(message);
        }
        return cell;
    }

    QList<std::shared_ptr<PelmoIMModel>> messages;
    qint64 talkType;
    TableView *table;
};

// Draws a vertical gradient with a yellow disc, so cropping or stretching shows in a saved
// picture. For 300 by 200 the disc is centred at (210, 60) with radius 24.
QImage picture(int width, int height, const QColor &top, const QColor &bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 220, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.3), height * 0.12, height * 0.12);
    return image;
}

// Builds a message of the class the conversation needs and returns it as the common base. Fields
// that only one class has must be set after a cast.
template <class Message>
std::shared_ptr<PelmoIMModel> make(int type, bool fromSelf, const QString &content, const QString &time = {})
{
    auto message = std::make_shared<Message>();
    message->contentType = type;
    message->fromSelf = fromSelf;
    message->content = content;
    message->time = time.isEmpty() ? QStringLiteral("1700000000000") : time;
    // A time is shown only if the caller passed one. Passing 1700000000000 gives the same stamp as
    // the default but also turns the time line on.
    message->showTime = !time.isEmpty();
    return message;
}

// Lists the rows of one conversation: six kinds for each side in a chat and seven in a discussion,
// then three sending states and a system line. That makes 16 or 18 rows. The flag must agree with
// the class, because a true value leads to casts to FakeDiscussMessage.
template <class Message>
QList<std::shared_ptr<PelmoIMModel>> conversation(bool discussion)
{
    // Put in the memory cache under the image message's content plus "&th=3", so the thumbnail is
    // there when the row asks for it. Changing an address in the rows below means changing the key
    // here too.
    QVRFileCache::shareCache().storeImageToMemory(QVariant::fromValue(picture(300, 200, QColor(70, 130, 200), QColor(30, 60, 90))),
                                                  QStringLiteral("https://f.example/sky.png&th=3"));
    QVRFileCache::shareCache().storeImageToMemory(QVariant::fromValue(picture(200, 300, QColor(90, 170, 90), QColor(30, 80, 40))),
                                                  QStringLiteral("https://f.example/hill.png&th=3"));
    QList<std::shared_ptr<PelmoIMModel>> rows;
    for (bool self : {false, true}) {
        rows << make<Message>(PelmoIMModel::Text, self, self ? QStringLiteral("好的，下午见[微笑]") : QStringLiteral("明天的会改到下午三点，资料在 https://docs.example/agenda 请先看一下，电话 13800138000"),
                              self ? QString() : QStringLiteral("1700000000000"));
        auto image = make<Message>(PelmoIMModel::Image, self, self ? QStringLiteral("https://f.example/hill.png") : QStringLiteral("https://f.example/sky.png"));
        if (auto *chat = dynamic_cast<TalkData *>(image.get()))
            chat->picRadio = self ? QStringLiteral("0.666667") : QStringLiteral("1.5");
        else
            static_cast<FakeDiscussMessage *>(image.get())->picRadio = self ? 0.666667f : 1.5f;
        rows << image;
        auto video = make<Message>(PelmoIMModel::Video, self, jsonText({{"url", "https://f.example/v.mp4"}, {"playTime", 42}}));
        if (auto *chat = dynamic_cast<TalkData *>(video.get()))
            chat->picRadio = QStringLiteral("0.75");
        else
            static_cast<FakeDiscussMessage *>(video.get())->picRadio = 0.75f;
        rows << video;
        auto file = make<Message>(PelmoIMModel::File, self, jsonText({{"name", "第三季度销售报告.pdf"}, {"fileSize", "2350"}, {"url", "https://f.example/r.pdf"}, {"type", "4"}}));
        file->isDownload = QStringLiteral("2");
        rows << file;
        // A chat carries the place as JSON in its content. A discussion leaves the content empty
        // and has it in locusContent, which address() parses.
        const QString place = discussion ? QString() : jsonText({{"addr", "建国门外大街1号国贸大厦"}, {"lat", "39.9"}, {"lon", "116.4"}});
        auto placeRow = make<Message>(PelmoIMModel::Place, self, place);
        if (discussion)
            static_cast<FakeDiscussMessage *>(placeRow.get())->locusContent = jsonText({{"adName", "国贸大厦"}, {"addr", "建国门外大街1号"}});
        rows << placeRow;
        const QString link = jsonText({{"title", "季度计划：协作与目标"}, {"content", "团队下一季度的重点工作、时间安排以及各部门的配合方式。"}, {"url", "https://news.example/plan"}, {"image", ""}});
        // The link follows the same split: in the content for a chat, in the field behind
        // urlModelText() for a discussion.
        auto linkRow = make<Message>(PelmoIMModel::Link, self, discussion ? QString() : link);
        if (discussion)
            static_cast<FakeDiscussMessage *>(linkRow.get())->link = link;
        rows << linkRow;
        // Read notices are added for discussions only, which is why those have one more kind on
        // each side.
        if (discussion)
            rows << make<Message>(PelmoIMModel::ReadNotice, self, QStringLiteral("本周五下午三点在三楼会议室开季度总结会，请准时参加。"));
    }
    // The three states that only one's own messages show, all on plain texts so that nothing but
    // the state differs.
    auto sending = make<Message>(PelmoIMModel::Text, true, QStringLiteral("正在发送的消息"));
    sending->dataStatu = PelmoIMModel::StatuSending;
    auto failed = make<Message>(PelmoIMModel::Text, true, QStringLiteral("没有发出去的消息"));
    failed->dataStatu = PelmoIMModel::StatuFailed;
    auto read = make<Message>(PelmoIMModel::Text, true, QStringLiteral("对方已读"));
    read->reachStatu = 2;
    rows << sending << failed << read;
    // Stamped 3600000 milliseconds, one hour, after the other rows. As a system line it has no
    // bubble, and the tests skip it when they check sides.
    auto line = make<Message>(PelmoIMModel::DisplayText, false, QStringLiteral("撤回了一条消息"), QStringLiteral("1700003600000"));
    if (discussion)
        line->setDisplayText(QStringLiteral("张三撤回了一条消息"));
    rows << line;
    return rows;
}

}  // namespace

// The parameter is the talk type: 1 builds a discussion, and the other value used, 0, builds a
// one-to-one chat.
class ChatRowsScreenTest : public ChatCellTest, public ::testing::WithParamInterface<qint64> {
protected:
    // Every kind and side of the conversation in a host table of the
    // window, tall enough (and `spare` more) that every row has its widget.
    HostScreen *showEveryRow(int spare = 10)
    {
        const qint64 talkType = GetParam();
        // The class, the flag and the talk type are chosen together here. A mismatch would make
        // conversation() cast to the wrong class.
        auto *host = new HostScreen(talkType == 1 ? conversation<FakeDiscussMessage>(true) : conversation<TalkData>(false),
                                    talkType);
        window->setRootViewController(host);
        host->table->reloadData();
        // The content height is known only after a first load, so the window grows in between and
        // the second load fills the taller view. The width stays 375, for which the heights were
        // measured.
        window->resize(375, host->table->contentHeight() + spare);
        ScreenTestHelpers::settle();
        host->table->reloadData();
        ScreenTestHelpers::settle();
        return host;
    }
};

// Checks the position of every bubble at one width, and can save a picture of the table for
// looking at.
TEST_P(ChatRowsScreenTest, EveryKindAndSideLaysOutInAHostTable)
{
    const qint64 talkType = GetParam();
    HostScreen *host = showEveryRow();
    const auto &rows = host->messages;

    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const auto &message = *rows.at(row);
        TableViewCell *cell = host->table->cellForRow(IndexPath{0, row});
        // A row out of view may have no cell. Stopping here avoids reading through a null pointer
        // below.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), KDTalkCellFactory::reuseIdentifier(message));
        auto *bubble = qobject_cast<KDTalkTableViewCell *>(cell);
        // The system line is not a bubble and has no side, so only its reuse identifier is
        // checked.
        if (!bubble)
            continue;
        // The visible bubble (or the thumbnail standing for it) stays inside
        // the row and on its side.
        QWidget *shown = bubble->backView()->isHidden() ? bubble->content() : bubble->backView();
        // Translates the bubble's corner into the row's coordinates. Its own position is relative
        // to its parent and could not be compared with the row.
        const QRect frame(shown->mapTo(cell, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(QRect(0, 0, 375, cell->height()).contains(frame)) << frame.x() << "," << frame.y() << " "
                                                                        << frame.width() << "x" << frame.height();
        // QRect::right() is the last pixel inside, one less than the edge, hence the + 1. Own
        // messages end at 375 - 55 = 320, and the others begin at 55.
        if (message.fromSelf)
            EXPECT_EQ(frame.right() + 1, 375 - 55);
        else
            EXPECT_EQ(frame.x(), 55);
    }

    // An unset variable reads as empty, so pictures are written only on request.
    if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        // The talk type is part of the file name, so the second run does not overwrite the first
        // one's picture.
        window->grab().save(QDir(folder).filePath(QStringLiteral("chat_rows_%1.png").arg(talkType == 1 ? "discussion" : "chat")));
    }
}

// Runs each TEST_P of this suite twice, as a chat with 0 and as a discussion with 1.
INSTANTIATE_TEST_SUITE_P(Conversations, ChatRowsScreenTest, ::testing::Values(0, 1));

// The window narrows and widens with the rows in view: each row lays itself
// out again across the table's new width, the wide bubbles (files, links,
// read notices) taking that width's content width, with no reload.
TEST_P(ChatRowsScreenTest, EveryRowFollowsTheTablesWidthWhenTheWindowTurns)
{
    // Room for the rows growing taller at 320.
    HostScreen *host = showEveryRow(400);
    const auto &rows = host->messages;

    // Starts from 375, so each value is a real change: narrower, then wider, then back to the
    // first width, where the original layout must return.
    for (const int width : {320, 414, 375}) {
        window->resize(width, window->height());
        ScreenTestHelpers::settle();
        SCOPED_TRACE(width);
        // Everything below compares with this width. If the table did not follow the window, each
        // row would fail for that one reason, so the test ends here.
        ASSERT_EQ(host->table->viewport()->width(), width);
        for (int row = 0; row < rows.size(); ++row) {
            SCOPED_TRACE(row);
            const auto &message = *rows.at(row);
            // Looked up again for each width, since a cell from the former layout may no longer be
            // the one in this row.
            auto *bubble = qobject_cast<KDTalkTableViewCell *>(host->table->cellForRow(IndexPath{0, row}));
            if (!bubble)
                continue;
            QWidget *shown = bubble->backView()->isHidden() ? bubble->content() : bubble->backView();
            const QRect frame(shown->mapTo(bubble, QPoint(0, 0)), shown->size());
            EXPECT_TRUE(QRect(0, 0, width, bubble->height()).contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // The 55 pixel margin stays fixed while the edge moves: own bubbles end at 265, 359
            // and 320 for the widths 320, 414 and 375.
            if (message.fromSelf)
                EXPECT_EQ(frame.right() + 1, width - 55);
            else
                EXPECT_EQ(frame.x(), 55);
            // The avatar is checked apart from the bubble, as it lies in the margin beside it. On
            // one's own side it has to move with the right edge.
            const QRect avatar(bubble->mLogo()->mapTo(bubble, QPoint(0, 0)), bubble->mLogo()->size());
            EXPECT_TRUE(QRect(0, 0, width, bubble->height()).contains(avatar))
                << avatar.x() << "," << avatar.y() << " " << avatar.width() << "x" << avatar.height();
            const int type = message.contentType;
            // A text wraps at the new width, as its box was measured: its
            // lines fill the box, none cut at its edge or below it.
            if (type == PelmoIMModel::Text) {
                EXPECT_EQ(bubble->content()->sizeHint().height(), bubble->content()->height());
            }
            if (type == PelmoIMModel::File || type == PelmoIMModel::Link || type == PelmoIMModel::ReadNotice) {
                // 375 and 320 both lose 123 pixels, giving 252 and 197. For 414 that would be 291,
                // but 264 is expected, so the widest case needs its own value and cannot be worked
                // out from the other two.
                EXPECT_EQ(bubble->content()->width(), width == 414 ? 264 : (width == 375 ? 252 : 197));
            }
        }
    }
}
