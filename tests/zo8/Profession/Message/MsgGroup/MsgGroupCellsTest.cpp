// The conversation-list and search cells at two font sizes, their badge,
// time, tint and swipe buttons, the chat and discussion cells' newest
// message, and the module message list base with a record of its own.

#include "../Model/ConversationFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Message/MsgGroup/BaseNewMsgGroupViewController.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Profession/Message/MsgGroup/SearchMsgGroupCells.h"
#include "Core/Controls/BadgeView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QTextDocument>
#include <functional>

namespace {

// A module list's record: stored in its own table, recording what the
// list asks of it.
class ListRecord : public BaseData, public PelmoMessageGroupDisplayProtocol {
    // The meta object sees the properties declared here, so the three call counters below, which
    // have no Q_PROPERTY, are not among them. The test's where clause looks rows up by the name
    // itemId.
    Q_GADGET
    QVR_MODEL(ListRecord)
    Q_PROPERTY(QString itemId MEMBER itemId)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
    Q_PROPERTY(int unread MEMBER unread)
public:
    QString itemId;
    QString lastMessage;
    QString currentTime;
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;
    int unread = 0;
    // The counters start at 0 in a new object, so a value of 1 after loading means one call on
    // that very object.
    int counted = 0;
    int marked = 0;
    int deleted = 0;

    // The id doubles as the primary key, so test rows need distinct ids to be stored side by side.
    QString createPrimaryKey() const override { return itemId; }
    QString displayTitle() const override { return itemId; }
    quint64 badgeType() const override { return 0; }
    PelmoImageStruct displayImage() const override { return {}; }
    // Recounting leaves unread alone. The stored number survives loading, and with it the swipe
    // titles that depend on it.
    void calculateUnReadCount() override { ++counted; }
    void calculateNotReadCount() override {}
    void markReadedAlready() override
    {
        ++marked;
        // Clearing the number changes what rightButtons() answers next: the mark-read title goes,
        // and the delete title moves from index 1 to index 0.
        unread = 0;
    }
    void deleteMessages() override
    {
        ++deleted;
        // This takes the row out of the table as well, which the list test confirms by counting
        // rows after the swipe.
        deleteToStorage();
    }
    // Titles depend on state, and their position is the button index of a swipe. With unread 2 and
    // sortIndex 0 there are two, mark-read then delete. With unread 0 the delete title is alone at
    // index 0. With unread 0 and sortIndex 1 the list is empty.
    QStringList rightButtons() const override
    {
        QStringList titles;
        if (unread > 0)
            titles.append(QStringLiteral("标记已读"));
        if (sortIndex < 1)
            titles.append(QStringLiteral("删除"));
        return titles;
    }
    QString lastMessageValue() const override { return lastMessage; }
    void setLastMessageValue(const QString &v) override { lastMessage = v; }
    QString currentTimeValue() const override { return currentTime; }
    void setCurrentTimeValue(const QString &v) override { currentTime = v; }
    int unReadCountValue() const override { return unread; }
    bool fixedValue() const override { return false; }
    // The setter drops its value, so fixedValue() stays false whatever the list sets, and pinning
    // shows through sortIndex alone.
    void setFixedValue(bool) override {}
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 v) override { sortIndex = v; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool v) override { shouldCalculateAgain = v; }
};

// The record class is all this screen supplies. Loading, order, counting and swipes are left to
// the base class, so the list test exercises the base's own behaviour.
class ListScreen : public BaseNewMsgGroupViewController {
public:
    const QVRRecordClass *classForMsgGroup() const override { return &QVRRecordClass::of<ListRecord>(); }
};

}  // namespace

// Tests that change the font size go through the stored setting of the fixture's member, so a cell
// has to be built and configured after the size is set.
class MsgGroupCellsTest : public ConversationTest {
protected:
    void TearDown() override
    {
        // The chosen size is kept in the shared defaults and would carry over into the next test,
        // where heights such as 61 are expected at the normal size.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getFontSelect(kMid, QString()));
        // The window goes first and pending events are then run, so that work left over from its
        // screens is done before the base fixture takes its own state down. In tests without a
        // window this resets a null pointer, which does nothing.
        window.reset();
        ScreenTestHelpers::settle();
        ConversationTest::TearDown();
    }

    static void setFontSize(int size)
    {
        // The size is written as text, under the same key that TearDown() removes. If one of the
        // two keys changes, the other must follow.
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getFontSelect(kMid, QString()),
                                                       QString::number(size));
    }

    // Gives a cell that sits in no table the size of a row, before it is configured. It returns
    // the same pointer so that configuration() can be chained; the caller keeps ownership.
    template <class Cell>
    Cell *sized(Cell *cell)
    {
        cell->resize(375, 76);
        return cell;
    }

    std::unique_ptr<Window> window;
};

TEST_F(MsgGroupCellsTest, ListAndSearchCellsScaleWithTheFontSize)
{
    auto notices = row(PelmoMsgGroupData::kTypeNotice);
    notices->title = QStringLiteral("公告");
    // Size 16 is the base, with a factor of 1. Size 20 gives 1.25: title 20, content 16 (16.25
    // rounded), time 15, picture 55 and row height 76.25. Both cells are made anew in each pass,
    // after the size is set.
    for (int size : {16, 20}) {
        setFontSize(size);
        const double s = size / 16.0;
        PelmoMsgGroupTableViewCell cell;
        sized(&cell)->configuration(notices);
        EXPECT_DOUBLE_EQ(PelmoBaseMsgGroupTableViewCell::calculate(notices), 61 * s);
        EXPECT_EQ(cell.title()->font().pixelSize(), qRound(16 * s));
        EXPECT_EQ(cell.content()->font().pixelSize(), qRound(13 * s));
        EXPECT_EQ(cell.time()->font().pixelSize(), qRound(12 * s));
        EXPECT_EQ(cell.mlogo()->width(), qRound(44 * s));

        SearchPelmoMsgGroupTableViewCell search;
        // Widgets have whole-number heights while calculate() returns a fraction, so 76.25 becomes
        // 76 here.
        search.resize(375, qRound(SearchPelmoBaseMsgGroupTableViewCell::calculate(notices)));
        search.configuration(notices);
        EXPECT_DOUBLE_EQ(SearchPelmoBaseMsgGroupTableViewCell::calculate(notices), 61 * s);
        EXPECT_EQ(search.title()->font().pixelSize(), qRound(16 * s));
        EXPECT_EQ(search.content()->font().pixelSize(), qRound(13 * s));
        EXPECT_EQ(search.time()->font().pixelSize(), qRound(12 * s));
        EXPECT_EQ(search.title()->height(), cell.title()->height());
    }
    // The loop leaves the size at 20, so this checks 61 * 1.25 against a written-out number,
    // independent of the formula used above.
    EXPECT_DOUBLE_EQ(PelmoBaseMsgGroupTableViewCell::calculate(notices), 76.25);
}

TEST_F(MsgGroupCellsTest, BadgeTimeTintAndImage)
{
    // The cases cover no unread messages, a plain number, one above the two-digit limit, and the
    // message centre, whose badge uses a different picture.
    const struct {
        quint64 kind;
        int unread;
        QString badgeImage;  // empty: hidden
        QString badgeText;
    } cases[] = {
        {PelmoMsgGroupData::kTypeNotice, 0, {}, {}},
        {PelmoMsgGroupData::kTypeNotice, 7, "tab_unread_bg.png", "7"},
        {PelmoMsgGroupData::kTypeNotice, 150, "tab_unread_bg.png", "99+"},
        {PelmoMsgGroupData::kTypeMessageCentre, 3, "f_attach_count", "3"},
    };
    for (const auto &c : cases) {
        auto r = row(c.kind);
        r->unReadCount = c.unread;
        PelmoMsgGroupTableViewCell cell;
        sized(&cell)->configuration(r);
        // The badge keeps the real count even when its text is capped: for 150 the value stays 150
        // while the label reads 99+.
        EXPECT_EQ(cell.unreadView()->badgeValue(), c.unread);
        EXPECT_EQ(cell.unreadView()->isHidden(), c.badgeImage.isEmpty()) << c.unread;
        // A hidden badge has no expected picture or text, so these checks are left out for a count
        // of 0.
        if (!c.badgeImage.isEmpty()) {
            EXPECT_EQ(cell.unreadView()->backgroundImageName(), c.badgeImage);
            EXPECT_EQ(cell.unreadView()->badgeLabel()->text(), c.badgeText);
        }
    }

    auto r = row(PelmoMsgGroupData::kTypeNotice);
    PelmoMsgGroupTableViewCell cell;
    sized(&cell)->configuration(r);
    EXPECT_TRUE(cell.time()->text().isEmpty()) << "no time without currentTime";
    // Zero alpha means the unpinned row has a transparent background.
    EXPECT_EQ(cell.contentBackground().alpha(), 0);
    r->sortIndex = 4;
    // The record holds its time as text in milliseconds since the epoch, while timeString() is
    // given the number.
    r->currentTime = QStringLiteral("1700000000000");
    cell.configuration(r);
    EXPECT_EQ(cell.contentBackground(), QVRTimeUtil::colorWithIntegerValue(0xF8F7FB, 1));
    EXPECT_EQ(cell.time()->text(), QVRTimeUtil::timeString(1700000000000));
    // The same cell is configured again, as happens when a table reuses cells. The tint of a
    // pinned row must not stay behind on an unpinned one.
    r->sortIndex = 0;
    cell.configuration(r);
    EXPECT_EQ(cell.contentBackground().alpha(), 0) << "unpinned: clear again";
}

TEST_F(MsgGroupCellsTest, SwipeButtonsByTitleColourAndBuiltOncePerTitles)
{
    auto r = row(PelmoMsgGroupData::kTypeChat, kFriend);
    r->unReadCount = 2;
    ChatMsgGroupTableViewCell cell;
    const auto first = cell.rightButtons(r);
    // The size is asserted, not just expected, because the lines below index up to 2 and would
    // otherwise read past the end.
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].title, QStringLiteral("置顶"));
    EXPECT_EQ(first[0].color, QColor(Qt::lightGray));
    EXPECT_EQ(first[1].color, QVRTimeUtil::colorWithIntegerValue(0x189AEC, 1));
    EXPECT_EQ(first[2].title, QStringLiteral("删除"));
    EXPECT_EQ(first[2].color, QColor(Qt::red));
    EXPECT_TRUE(first[2].destructive);

    // A record without titles has no buttons.
    ListRecord none;
    // With sortIndex 1 and unread still 0, both conditions in rightButtons() fail. The copy made
    // for the call carries the same values.
    none.sortIndex = 1;
    EXPECT_TRUE(cell.rightButtons(std::make_shared<ListRecord>(none)).isEmpty());
}

TEST_F(MsgGroupCellsTest, ChatCellShowsTheNewestMessageAndDropsLateAnswers)
{
    // The failed message has to be in the store before the cell is configured, since the cell
    // takes its newest message from there and not from the row.
    auto failed = std::make_shared<TalkData>();
    failed->friendId = kFriend;
    failed->talkId = 7;
    failed->fromSelf = true;
    failed->dataStatu = PelmoIMModel::StatuFailed;
    failed->content = QStringLiteral("没发出去");
    ASSERT_TRUE(failed->inserToStorage());

    auto chat = row(PelmoMsgGroupData::kTypeChat, kFriend);
    chat->lastMessage = QStringLiteral("row preview");
    ChatMsgGroupTableViewCell cell;
    sized(&cell)->configuration(chat);
    // The answer arrives after configuration() has returned, so the labels are read once
    // newestApplied() reports that it has been put in.
    ASSERT_TRUE(waitUntil([&] { return cell.newestApplied(); }, 5000));
    // A failed message swaps the labels: contentFailed shows the text beside the failure mark, and
    // the normal content label is hidden.
    EXPECT_FALSE(cell.contentFailed()->isHidden());
    EXPECT_FALSE(cell.failedView()->isHidden());
    EXPECT_TRUE(cell.content()->isHidden());
    EXPECT_EQ(cell.contentFailed()->text(), failed->contentDescription());

    // Given another row before the first answer: only the second applies.
    auto other = row(PelmoMsgGroupData::kTypeChat, QStringLiteral("10003"));
    other->lastMessage = QStringLiteral("ignored");
    // The two calls follow each other without running events in between, so the first row's answer
    // is still on its way when the second row is set.
    cell.configuration(chat);
    cell.configuration(other);
    ASSERT_TRUE(waitUntil([&] { return cell.newestApplied(); }, 5000));
    // The condition is never true, so this simply waits the time out and its result is not used. A
    // late answer for the first row gets its chance to arrive; without the wait, the checks could
    // pass before it did damage.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(cell.contentFailed()->isHidden());
    EXPECT_TRUE(cell.failedView()->isHidden());
    // The row's own lastMessage is "ignored", so an empty label also shows that the chat cell does
    // not fall back to the row's preview.
    EXPECT_TRUE(cell.content()->text().isEmpty()) << "no stored message: empty preview";
}

TEST_F(MsgGroupCellsTest, PreviewsShowMentionTokensAsNames)
{
    // The two tokens use different separators, an ASCII colon and a full-width one. In both the id
    // and the brackets go and the name stays after the @.
    const QString sent = QStringLiteral("@[王强:wangqiang] 请看@[销售部：3]");
    const QString shown = QStringLiteral("@王强 请看@销售部");
    for (quint64 kind : {PelmoMsgGroupData::kTypeTask, PelmoMsgGroupData::kTypeProject}) {
        auto r = row(kind, QStringLiteral("t1"));
        r->lastMessage = sent;
        PelmoMsgGroupTableViewCell cell;
        sized(&cell)->configuration(r);
        EXPECT_EQ(cell.content()->text(), shown) << kind;
    }

    // A chat row previews its newest stored message.
    auto talk = std::make_shared<TalkData>();
    talk->friendId = kFriend;
    talk->talkId = 8;
    talk->content = sent;
    // Stored before the cell is configured; the chat row below is given no preview of its own, so
    // the text can come from this message.
    ASSERT_TRUE(talk->inserToStorage());
    auto chat = row(PelmoMsgGroupData::kTypeChat, kFriend);
    ChatMsgGroupTableViewCell cell;
    sized(&cell)->configuration(chat);
    ASSERT_TRUE(waitUntil([&] { return cell.newestApplied(); }, 20000));
    EXPECT_TRUE(cell.content()->text().contains(shown)) << cell.content()->text().toStdString();
    EXPECT_FALSE(cell.content()->text().contains(QStringLiteral("@[")));

    // So does a discussion row, from its source's newest entry.
    auto module = std::make_shared<FakeDiscussModule>();
    // The cell gets the newest entry through the main module, so the fake has to be in place
    // before configuration.
    PelmoMainModule::mainModule()->setDiscussModule(module);
    ConversationDiscussionSource::NewestEntry entry;
    entry.contentDescription = sent;
    entry.time = 1700000000000;
    module->newest.insert(QStringLiteral("d1"), entry);
    auto r = row(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d1"));
    r->setEntity(std::make_shared<FakeDiscussion>(QStringLiteral("d1"), QStringLiteral("周会")));
    DiscussMsgGroupTableViewCell discussion;
    sized(&discussion)->configuration(r);
    EXPECT_EQ(discussion.content()->text(), shown);
    // The entry is not marked as failed, yet both labels are filled, so the failure label must
    // have its tokens replaced as well.
    EXPECT_EQ(discussion.contentFailed()->text(), shown) << "and when it failed to go";
}

// Pixels of clear colour in the label as drawn: the grey preview text has
// none, a face picture many.
int colouredPixels(QWidget *label)
{
    // The widget is drawn into an image because text() returns the face code as written and cannot
    // tell whether a picture was drawn.
    const QImage shot = label->grab().toImage();
    int coloured = 0;
    // Saturation runs from 0 to 255 and is 0 for pure grey. Each pixel above 120 adds 1, as the
    // comparison's true converts to 1.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            coloured += QColor(shot.pixel(x, y)).hsvSaturation() > 120;
    return coloured;
}

TEST_F(MsgGroupCellsTest, PreviewsDrawFaceCodesAsTheirPictures)
{
    const QString sent = QStringLiteral("谢谢分享！[强]");
    auto r = row(PelmoMsgGroupData::kTypeTask, QStringLiteral("t1"));
    // The text without a code comes first as a baseline: 0 coloured pixels shows that neither
    // letters nor background count, so later hits must come from the picture.
    r->lastMessage = QStringLiteral("谢谢分享！");
    PelmoMsgGroupTableViewCell cell;
    sized(&cell)->configuration(r);
    cell.show();
    EXPECT_EQ(colouredPixels(cell.content()), 0);
    r->lastMessage = sent;
    cell.configuration(r);
    // The label still reports the code as text although it draws a picture, so comparisons of
    // text() go on working for previews with faces.
    EXPECT_EQ(cell.content()->text(), sent);
    // The limit is far below the size of a picture but above 0, which leaves room for scaling and
    // smoothing.
    EXPECT_GT(colouredPixels(cell.content()), 20);
    // A code the face map does not know stays text.
    r->lastMessage = QStringLiteral("谢谢分享！[没有这个]");
    cell.configuration(r);
    EXPECT_EQ(colouredPixels(cell.content()), 0);

    // A chat row previews its newest stored message the same way.
    auto talk = std::make_shared<TalkData>();
    talk->friendId = kFriend;
    talk->talkId = 9;
    talk->content = sent;
    ASSERT_TRUE(talk->inserToStorage());
    ChatMsgGroupTableViewCell chat;
    sized(&chat)->configuration(row(PelmoMsgGroupData::kTypeChat, kFriend));
    chat.show();
    ASSERT_TRUE(waitUntil([&] { return chat.newestApplied(); }, 20000));
    EXPECT_GT(colouredPixels(chat.content()), 20);
}

TEST_F(MsgGroupCellsTest, DiscussionCellsShowTheDiscussionAndItsFailedMessage)
{
    auto module = std::make_shared<FakeDiscussModule>();
    PelmoMainModule::mainModule()->setDiscussModule(module);
    // The failed entry is there from the start, so the bare cell below shows that it is the
    // missing discussion, not a missing message, that keeps the failure label hidden.
    module->newest.insert(QStringLiteral("d1"), {QStringLiteral("未发出"), true, PelmoIMModel::StatuFailed});
    auto r = row(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d1"));
    r->title = QStringLiteral("[会议]stored");
    r->lastMessage = QStringLiteral("preview");

    DiscussMsgGroupTableViewCell bare;
    sized(&bare)->configuration(r);
    EXPECT_EQ(bare.title()->text(), QStringLiteral("[会议]stored")) << "no discussion: the row's title";
    EXPECT_TRUE(bare.contentFailed()->isHidden());

    // The same row now gets its discussion and a reminder setting. The discussion's name then wins
    // over the stored title, and the reminder brings out the mute mark.
    r->setEntity(std::make_shared<FakeDiscussion>(QStringLiteral("d1"), QStringLiteral("周会")));
    r->setRemindData(std::make_shared<FakeRemind>(true));
    DiscussMsgGroupTableViewCell cell;
    sized(&cell)->configuration(r);
    EXPECT_EQ(cell.title()->text(), QStringLiteral("周会"));
    EXPECT_FALSE(cell.muteView()->isHidden());
    EXPECT_FALSE(cell.contentFailed()->isHidden());
    EXPECT_EQ(cell.contentFailed()->text(), QStringLiteral("未发出"));
    EXPECT_TRUE(cell.content()->isHidden());

    SearchDiscussMsgGroupTableViewCell search;
    search.setKeyword(QStringLiteral("周"));
    search.configuration(r);
    // 1685fe is the highlight colour inside the label's markup, so finding it means that a match
    // was coloured. Case is ignored because hex digits may be written either way.
    EXPECT_TRUE(search.title()->text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive));
    EXPECT_TRUE(search.content()->isHidden());
}

TEST_F(MsgGroupCellsTest, SearchCellsHighlightOnlyWhereTheTextIs)
{
    auto chat = row(PelmoMsgGroupData::kTypeChat, kFriend);
    chat->lastMessage = QStringLiteral("tomorrow");
    // A pinned row must get the same tint in the search cell as in the conversation list.
    chat->sortIndex = 2;
    SearchChatMsgGroupTableViewCell cell;
    // The keyword is set before configuration(), which builds the coloured texts. It does not
    // occur in "tomorrow", so the colour belongs in the title alone.
    cell.setKeyword(QStringLiteral("LINA"));
    cell.configuration(chat);
    EXPECT_TRUE(cell.title()->text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive)) << "found by name";
    EXPECT_FALSE(cell.content()->text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive));
    EXPECT_EQ(cell.contentBackground(), QVRTimeUtil::colorWithIntegerValue(0xF8F7FB, 1));

    // "morrow" sits inside "tomorrow", so a match need not start a word. The cell is reused, so
    // the title's earlier highlight has to disappear as well.
    cell.setKeyword(QStringLiteral("morrow"));
    cell.configuration(chat);
    EXPECT_FALSE(cell.title()->text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive)) << "found by preview";
    EXPECT_TRUE(cell.content()->text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive));

    // A mention in the preview reads as the name, as in the list.
    chat->lastMessage = QStringLiteral("@[王强:wangqiang] tomorrow");
    // The keyword is still "morrow", so the mention has to be turned into a name in a preview that
    // is also being coloured.
    cell.configuration(chat);
    EXPECT_TRUE(cell.content()->text().contains(QStringLiteral("@王强"))) << cell.content()->text().toStdString();
    EXPECT_FALSE(cell.content()->text().contains(QStringLiteral("@[")));
}

// A search result row as the conversation list's: its picture grows with
// the texts beside it, and a long preview gives way with an ellipsis.
TEST_F(MsgGroupCellsTest, SearchRowsGrowTheirPictureAndCutALongPreviewWithAnEllipsis)
{
    auto notices = row(PelmoMsgGroupData::kTypeNotice);
    notices->title = QStringLiteral("审批");
    notices->lastMessage = QStringLiteral("李娜同意了你的审批：申请调休一天，周五下午交接完再走");
    // Lays the label's text out in a document of its own, which drops the markup and gives the
    // width of the text on one line.
    const auto shown = [](const Label *label, qreal *width) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A document has a margin by default, which would be added to idealWidth() and make a
        // fitting text look too wide.
        doc.setDocumentMargin(0);
        // The qualified call reads what the Qt label itself holds, bypassing any text() of Label,
        // so the measured text is the one that has been cut.
        doc.setHtml(label->QLabel::text());
        *width = doc.idealWidth();
        return doc.toPlainText();
    };
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the cell is made and its height calculated, so both follow it.
        ChosenFontSize chosen(c.size, kMid);
        SearchPelmoMsgGroupTableViewCell cell;
        // The keyword is the first character of the preview, so its colour has to survive the cut
        // made at the other end.
        cell.setKeyword(QStringLiteral("李"));
        cell.resize(375, qRound(SearchPelmoBaseMsgGroupTableViewCell::calculate(notices)));
        cell.configuration(notices);
        const QRect picture = cell.mlogo()->geometry();
        EXPECT_EQ(picture.width(), ChosenFontScale::rounded(44));
        EXPECT_EQ(picture.height(), picture.width());
        if (c.size == 16) {
            // At size 16 the row is 61 high, so the picture starts at (61 - 44) / 2 = 8. It covers
            // 10 to 54 across, and the texts start 10 further on, at 64.
            EXPECT_EQ(picture, QRect(10, (cell.height() - 44) / 2, 44, 44));
            EXPECT_EQ(cell.content()->x(), 64);
        }
        for (const Label *text : {cell.title(), cell.content()}) {
            EXPECT_GT(text->x(), picture.right());
            EXPECT_GE(text->y(), 0);
            // bottom() is the last row of pixels inside a rectangle, so the lowest value allowed
            // in a cell of height 61 is 60.
            EXPECT_LE(text->geometry().bottom(), cell.height() - 1);
        }
        EXPECT_LE(cell.title()->geometry().bottom(), cell.content()->y());
        qreal width = 0;
        const QString preview = shown(cell.content(), &width);
        EXPECT_TRUE(preview.endsWith(QChar(0x2026))) << qPrintable(preview);
        EXPECT_TRUE(preview.startsWith(QStringLiteral("李娜")));
        // An ellipsis alone would not prove that the text fits; the laid-out width must also stay
        // within the label's usable area.
        EXPECT_LE(width, cell.content()->contentsRect().width());
        EXPECT_TRUE(cell.content()->QLabel::text().contains(QStringLiteral("1685fe"), Qt::CaseInsensitive));
    }
}

TEST_F(MsgGroupCellsTest, ModuleListLoadsSortsAndActsOnSwipes)
{
    QVRDBHelper *d = db();
    ASSERT_TRUE(d->createTableWithModelClass<ListRecord>());
    // An empty condition clears the table, since the exact lists expected below allow no rows left
    // by an earlier run.
    d->deleteWithClass(QVRRecordClass::of<ListRecord>(), QVRDBWhere());
    // The values keep the orders apart: by time it is new, pinned, old, and with pins first it is
    // pinned, new, old. The foreign row has the latest time, so it would head the list if the
    // owner were not checked.
    const struct {
        const char *id;
        const char *time;
        qint64 pin;
        int unread;
        QString owner;
    } stored[] = {
        {"old", "1000", 0, 2, kMid},
        {"new", "3000", 0, 0, kMid},
        {"pinned", "2000", 5, 0, kMid},
        {"foreign", "9000", 0, 0, QStringLiteral("10009")},
    };
    for (const auto &s : stored) {
        auto r = std::make_shared<ListRecord>();
        r->itemId = QString::fromLatin1(s.id);
        r->currentTime = QString::fromLatin1(s.time);
        r->sortIndex = s.pin;
        r->unread = s.unread;
        r->setUserMid(s.owner);
        ASSERT_TRUE(r->inserToStorage());
    }

    auto *screen = new ListScreen();
    window = std::make_unique<Window>();
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    // The list is filled once the screen is up and pending events have run, so datas() is read
    // after this.
    ScreenTestHelpers::settle();
    // Reads the screen's current rows at each call, so the same helper serves before and after a
    // refresh or swipe.
    const auto ids = [&] {
        QStringList out;
        for (const auto &r : screen->datas())
            out.append(r->displayTitle());
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"new", "pinned", "old"})) << "the member's rows, newest first";
    for (const auto &r : screen->datas())
        EXPECT_EQ(std::dynamic_pointer_cast<ListRecord>(r)->counted, 1);

    // A refresh puts the pinned row on top and recounts only stale rows.
    std::dynamic_pointer_cast<ListRecord>(screen->datas()[2])->shouldCalculateAgain = true;
    screen->update();
    EXPECT_EQ(ids(), (QStringList{"pinned", "new", "old"}));
    // "old" was marked stale at index 2 and is still there after the refresh, because just the two
    // rows above it changed places. Its count goes from 1 to 2, while "new" stays at 1.
    EXPECT_EQ(std::dynamic_pointer_cast<ListRecord>(screen->datas()[2])->counted, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<ListRecord>(screen->datas()[1])->counted, 1);
    EXPECT_EQ(screen->heightForRow(screen->tableView(), {0, 0}), 61);

    // "标记已读" keeps the row; "删除" removes it.
    auto old = std::dynamic_pointer_cast<ListRecord>(screen->datas()[2]);
    // "old" has unread 2 and no pin, so index 0 is the mark-read button. The test holds its own
    // pointer to the record and can read the counters after the list has let it go.
    screen->didTriggerRightUtilityButton({0, 2}, 0);
    EXPECT_EQ(old->marked, 1);
    EXPECT_EQ(screen->datas().size(), 3);
    // The same index now means delete, because the first swipe set unread to 0 and the mark-read
    // title is gone. A button index therefore has to be read against the titles of the moment.
    screen->didTriggerRightUtilityButton({0, 2}, 0);
    EXPECT_EQ(old->deleted, 1);
    EXPECT_EQ(ids(), (QStringList{"pinned", "new"}));
    EXPECT_EQ(d->rowCount<ListRecord>(QVRDBWhere(QStringLiteral("itemId=?"), {QStringLiteral("old")})), 0);

    // A swipe on an empty list only says so.
    screen->setDatas({});
    // Row 0 does not exist in an empty list, as when a row vanishes during a swipe. The index must
    // be checked before the record is fetched.
    screen->didTriggerRightUtilityButton({0, 0}, 0);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("该消息不存在或已被删除"));
}

#include "MsgGroupCellsTest.moc"

// ListRecord is a gadget declared in a source file, so the moc file included above is needed to
// define its meta object.
QVR_MODEL_DEFINE(ListRecord)

TEST_F(MsgGroupCellsTest, RowsShowTheTimeOfTheNewestMessageTheyPreview)
{
    const qint64 old = QDateTime(QDate(2026, 12, 11), QTime(9, 0)).toMSecsSinceEpoch();
    const qint64 newer = QDateTime(QDate(2026, 12, 14), QTime(18, 30)).toMSecsSinceEpoch();

    // Chat: the preview comes from the store, and so does the time.
    auto said = std::make_shared<TalkData>();
    said->friendId = kFriend;
    said->talkId = 9;
    said->content = QStringLiteral("晚上见");
    said->time = QString::number(newer);
    ASSERT_TRUE(said->inserToStorage());
    auto chat = row(PelmoMsgGroupData::kTypeChat, kFriend);
    chat->lastMessage = QStringLiteral("周五见");
    // The row carries an older text and time than the stored message, so taking either one from
    // the row would show up.
    chat->currentTime = QString::number(old);
    ChatMsgGroupTableViewCell chatCell;
    sized(&chatCell)->configuration(chat);
    ASSERT_TRUE(waitUntil([&] { return chatCell.newestApplied(); }, 5000));
    EXPECT_EQ(chatCell.content()->text(), said->contentDescription());
    EXPECT_EQ(chatCell.time()->text(), QVRTimeUtil::timeString(newer));

    // Discussion: a stored message newer than the row replaces its preview
    // and time; an older one leaves the row as it is.
    auto module = std::make_shared<FakeDiscussModule>();
    PelmoMainModule::mainModule()->setDiscussModule(module);
    struct Case {
        qint64 stored;
        QString preview;
        QString time;
    };
    // Both cases offer the same stored text, and its time alone decides. The second lies 60000 ms,
    // one minute, before the row's time, so the row keeps its own preview and time.
    const Case cases[] = {{newer, QStringLiteral("晚上见"), QVRTimeUtil::timeString(newer)},
                          {old - 60000, QStringLiteral("周五见"), QVRTimeUtil::timeString(old)}};
    for (const Case &c : cases) {
        ConversationDiscussionSource::NewestEntry entry;
        entry.contentDescription = QStringLiteral("晚上见");
        entry.time = c.stored;
        module->newest.insert(QStringLiteral("d1"), entry);
        auto r = row(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d1"));
        r->lastMessage = QStringLiteral("周五见");
        r->currentTime = QString::number(old);
        r->setEntity(std::make_shared<FakeDiscussion>(QStringLiteral("d1"), QStringLiteral("周会")));
        DiscussMsgGroupTableViewCell cell;
        sized(&cell)->configuration(r);
        EXPECT_EQ(cell.content()->text(), c.preview);
        EXPECT_EQ(cell.time()->text(), c.time);
    }
}

TEST_F(MsgGroupCellsTest, GroupPictureBadgeIsOnTopAndInsideTheRow)
{
    auto module = std::make_shared<FakeDiscussModule>();
    PelmoMainModule::mainModule()->setDiscussModule(module);
    auto r = row(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d1"));
    // With unread messages the badge is shown; with none it would be hidden and its place would
    // mean nothing.
    r->unReadCount = 5;
    r->setEntity(std::make_shared<FakeDiscussion>(QStringLiteral("d1"), QStringLiteral("周会")));
    DiscussMsgGroupTableViewCell listCell;
    SearchDiscussMsgGroupTableViewCell searchCell;
    searchCell.setKeyword(QStringLiteral("周"));
    // The two cells are handled through their common base, and configuring them goes through a
    // function because it needs the concrete type. The badges are fetched before configuration, so
    // a cell has to create its badge when it is built and keep it.
    const struct {
        const char *name;
        TableViewCell *cell;
        BadgeView *badge;
        std::function<void()> configure;
    } cases[] = {
        {"list", &listCell, listCell.unreadView(), [&] { sized(&listCell)->configuration(r); }},
        {"search", &searchCell, searchCell.unreadView(), [&] { sized(&searchCell)->configuration(r); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.configure();
        c.cell->show();
        // Positions are read after the cell is shown and pending events have run, so that the
        // layout has settled.
        ScreenTestHelpers::settle();
        ASSERT_FALSE(c.badge->isHidden());
        // geometry() is in the parent's coordinates, so this comparison relies on the badge being
        // a direct child of the content view.
        EXPECT_TRUE(c.cell->contentView()->rect().contains(c.badge->geometry())) << "inside the row";
        // Drawn above the group picture: later in the stacking order.
        const QObjectList stack = c.badge->parentWidget()->children();
        QWidget *logo = c.cell->contentView()->findChild<QWidget *>(QStringLiteral("logo"));
        ASSERT_TRUE(logo);
        ASSERT_TRUE(logo->isVisible());
        // Qt keeps child widgets in stacking order, the last one on top, so a higher index means
        // the badge is drawn over the picture.
        EXPECT_GT(stack.indexOf(c.badge), stack.indexOf(logo));
    }
}
