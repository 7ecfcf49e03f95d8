// The friend profile by relation state, its blacklist and deletion, and the
// remark and labels editor.

#include "FriendScreensFixture.h"

#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"
#include "Profession/Friend/FriendInfoEditViewController.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QFontInfo>
#include <QPixmap>

#include <atomic>

namespace {

// Builds the body of a 1253 answer. The number "zhoujie" is the tests' sign that this answer has
// landed, because storedFriend() fills in no number. The body lacks "ret" and "msg": answer() adds
// them, and a handler passed straight to the gateway has to add them itself.
QJsonObject person(const QString &mid, int status)
{
    return QJsonObject{{QStringLiteral("object"), QJsonObject{{QStringLiteral("mid"), mid},
                                                              {QStringLiteral("fmid"), mid},
                                                              {QStringLiteral("mName"), QStringLiteral("周杰")},
                                                              {QStringLiteral("mNo"), QStringLiteral("zhoujie")},
                                                              {QStringLiteral("status"), status}}}};
}

// Opens the menu through the same action as its button, reads the titles in their order and closes
// it again, so that nothing is left lying over the profile for the steps that follow. Call it only
// where the relation offers a menu, since the popup is used without a null check.
QStringList menuTitles(FriendDetailInfoViewController *screen)
{
    screen->btnEditAction();
    QStringList titles;
    for (const auto &item : screen->pupopView()->items())
        titles << item->title;
    screen->pupopView()->hide();
    return titles;
}

}  // namespace

// Runs one profile per relation, with the stored status and the answered one set apart where both
// exist, so that each expectation shows which of the two the screen went by.
TEST_F(FriendScreensTest, ProfileOffersWhatTheRelationAllows)
{
    const QString setRemark = QStringLiteral("设置备注及标签");
    struct Case {
        const char *name;
        QString mid;
        int stored;    // -1: no stored record
        int answered;  // the status the server gives
        bool labels, send, add;
        QStringList menu;  // empty: no menu button
    };
    // In "friend", "blacklisted" and "other state" the answer contradicts the record on purpose. A
    // screen that took the answered 2 over the stored 1 in the first case would lose its label
    // row, its send button and its menu, just as the "deleted" case does.
    const Case cases[] = {
        {"friend", kPal, 1, 2, true, true, false, {setRemark, QStringLiteral("加入黑名单"), QStringLiteral("删除")}},
        {"blacklisted", kPal, 3, 1, false, true, false, {setRemark, QStringLiteral("移出黑名单"), QStringLiteral("删除")}},
        {"service", kPal, 4, 4, false, true, false, {}},
        {"stranger", kPal, -1, 0, false, false, true, {}},
        {"deleted", kPal, 2, 2, false, false, true, {}},
        {"other state", kPal, 7, 1, false, true, false, {setRemark}},
        {"self", kMe, -1, 0, false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases but the last use kPal, so a row left by one would decide the next: "stranger"
        // has no record of its own and would otherwise find the status 4 stored for "service".
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        // The check also keeps -1 away from the cast, which would turn it into a huge unsigned
        // status.
        if (c.stored >= 0)
            storedFriend(c.mid, QStringLiteral("周杰"), QStringLiteral("zhoujie"), quint64(c.stored));
        // sent() counts every request recorded so far, so without this the 1253 of the previous
        // case would satisfy the wait below at once.
        gateway.clearRequests();
        answer(1253, person(c.mid, c.answered));
        answer(356, {{QStringLiteral("list"), QJsonArray()}});
        auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                            [&](auto *s) { s->setFriendMid(c.mid); });
        ASSERT_TRUE(sent(1253));
        // The number can only have come from the answer. Waiting for it means the status below is
        // read after the answer was taken in, when a wrong overwrite would already show.
        ASSERT_TRUE(waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"; }, 5000));
        // The stored relation stays; without a record the server's counts.
        EXPECT_EQ(screen->status(), quint64(c.stored >= 0 ? c.stored : c.answered));
        // The fifth row is the label row; the other four are there for every relation.
        EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), c.labels ? 5 : 4);
        // isHidden() tells whether the button itself was hidden, whatever the state of the widgets
        // around it.
        EXPECT_EQ(!screen->btnSendMsg()->isHidden(), c.send);
        EXPECT_EQ(!screen->btnAddFriend()->isHidden(), c.add);
        EXPECT_EQ(screen->hasMenuButton(), !c.menu.isEmpty());
        if (!c.menu.isEmpty()) {
            EXPECT_EQ(menuTitles(screen), c.menu);
        }
        EXPECT_EQ(screen->name()->text(), QStringLiteral("周杰"));
    }
}

TEST_F(FriendScreensTest, TheHeadersLinesTakeTheChosenSizeOneBelowTheOtherAndWhole)
{
    for (const FontSizeCase &c : kFontSizes) {
        for (const bool remarked : {false, true}) {
            const std::string label = std::string(c.name) + (remarked ? " remarked" : " plain");
            // Chosen before the screen is opened, so that the header is built at this size, and in
            // force until the end of the round.
            ChosenFontSize chosen(c.size);
            QJsonObject answered = person(kPal, 1);
            // QJsonValue hands out a copy of the object, so the changed copy has to be put back
            // under its key before the answer is set.
            QJsonObject object = answered.value(QStringLiteral("object")).toObject();
            if (remarked)
                object.insert(QStringLiteral("summary"), QStringLiteral("老周"));
            answered.insert(QStringLiteral("object"), object);
            answer(1253, answered);
            answer(356, {{QStringLiteral("list"), QJsonArray()}});
            auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                                [](auto *s) { s->setFriendMid(kPal); });
            // The remarked round waits for the remark too, because the third header line counted
            // below depends on it.
            ASSERT_TRUE(waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"
                                               && (!remarked || !screen->friendData()->summaryValue().isEmpty()); },
                                  5000)) << label;
            ScreenTestHelpers::settle();
            QWidget *header = screen->name()->parentWidget();
            // The exact height is fixed for the standard size only; at the others the header may
            // take what its lines need.
            if (c.size == 16) {
                EXPECT_EQ(header->height(), 95) << label;
            }
            const QList<FontCensus::Text> texts = FontCensus::read(header);
            ASSERT_EQ(texts.size(), remarked ? 3 : 2) << label;  // name, (nickname,) number
            for (const FontCensus::Text &t : texts) {
                EXPECT_TRUE(t.cut.isEmpty()) << label << " " << qPrintable(t.path) << " " << qPrintable(t.cut);
                const int standard = t.path.contains(QStringLiteral("#name")) ? 17 : 13;
                EXPECT_GE(t.pixels, standard * c.size / 16.0 - 1) << label << " " << qPrintable(t.path);
            }
            QList<QWidget *> lines{screen->name()};
            // Collected from top to bottom. The nickname line counts only while it is visible, as
            // the place of a hidden line says nothing about the layout.
            for (const char *name : {"nickname", "pelmo"})
                if (auto *line = header->findChild<QWidget *>(QString::fromLatin1(name)); line && line->isVisible())
                    lines.append(line);
            // bottom() is the last pixel row inside a line: one at y 10 with a height of 20 ends
            // at 29, and the next may start at 29 or lower.
            for (int i = 1; i < lines.size(); ++i)
                EXPECT_LE(lines[i - 1]->geometry().bottom(), lines[i]->y()) << label;
            // Strictly less, for the same reason: in a header 95 high the last line may end at row
            // 94 at the latest.
            EXPECT_LT(lines.last()->geometry().bottom(), header->height()) << label;
            // The rows' captions (at the left margin) show whole beside their values.
            int captions = 0;
            for (Label *caption : screen->tableView()->findChildren<Label *>())
                if (caption->isVisible() && caption->x() == 15 && !caption->text().isEmpty()) {
                    ++captions;
                    // QLabel::text() is the text as drawn, which may have been shortened, while
                    // Label's own text() is the full one. They are equal only when nothing was
                    // cut.
                    EXPECT_EQ(caption->QLabel::text(), caption->text()) << label;
                }
            // Keeps the loop from passing without having checked anything, should no caption be
            // found at the margin.
            EXPECT_GE(captions, 4) << label;
            // The profile is closed while the chosen size still holds, since `chosen` ends with
            // this block.
            nav->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// Takes one friend through status 3, back to 1 and on to 2, checking each time what was sent, what
// is stored and what the screen shows.
TEST_F(FriendScreensTest, BlacklistingKeepsTheFriendAndDeletingRemovesHim)
{
    storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"));
    answer(1253, person(kPal, 1));
    answer(356, {{QStringLiteral("list"), QJsonArray()}});
    // One success answer serves all three changes; they are told apart by the status in the last
    // request.
    answer(1261);
    auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                        [](auto *s) { s->setFriendMid(kPal); });
    ASSERT_TRUE(sent(1253));

    screen->enterBlackList();
    ASSERT_TRUE(sent(1261));
    EXPECT_EQ(gateway.requests(1261).last().value("fmid"), kPal);
    EXPECT_EQ(gateway.requests(1261).last().value("status"), "3");
    // The request is recorded before its answer has been worked in, so the record is polled. The
    // null check comes first because each poll searches the database anew and may find no row.
    ASSERT_TRUE(waitUntil([&] { return readFriend(kPal) && readFriend(kPal)->status == 3; }, 5000));
    // The label row goes as soon as he is blacklisted, on the screen already open.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 4);

    // Off the blacklist he is a friend again, stored and listed.
    screen->outBlackList();
    // The count runs on from the first change: waiting for one request would be met by the
    // blacklisting already sent.
    ASSERT_TRUE(sent(1261, 2));
    EXPECT_EQ(gateway.requests(1261).last().value("status"), "1");
    ASSERT_TRUE(waitUntil([&] { return readFriend(kPal) && readFriend(kPal)->status == 1; }, 5000));
    // value(1) gives an empty string for a list that is too short, so a missing menu entry fails
    // the comparison instead of reading past the end.
    EXPECT_EQ(menuTitles(screen).value(1), QStringLiteral("加入黑名单"));

    // Deleted at once, without a question: the row goes and the profile closes.
    screen->deleteFriend();
    ASSERT_TRUE(sent(1261, 3));
    EXPECT_EQ(gateway.requests(1261).last().value("status"), "2");
    // Status 2 is only what the server is told; on the device the row itself disappears.
    ASSERT_TRUE(waitUntil([&] { return !readFriend(kPal); }, 5000));
    // "root" is the name open() gives the page under the profile, so this shows that the profile
    // was popped.
    EXPECT_TRUE(waitUntil([&] { return nav->topViewController()->objectName() == "root"; }, 5000));
}

// The server refuses with its own message: the user sees that text, and neither the record nor the
// open screen moves on to status 3.
TEST_F(FriendScreensTest, RefusedRelationChangeKeepsTheState)
{
    storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"));
    answer(1253, person(kPal, 1));
    answer(356, {{QStringLiteral("list"), QJsonArray()}});
    answer(1261, {}, QStringLiteral("对方不是你的好友"));
    auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                        [](auto *s) { s->setFriendMid(kPal); });
    screen->enterBlackList();
    ASSERT_TRUE(sent(1261));
    // The toast marks the point where the refusal has been handled. Only after it do the unchanged
    // values below mean anything; earlier they would merely show that no answer had come.
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "对方不是你的好友"; }, 5000));
    EXPECT_EQ(readFriend(kPal)->status, 1u);
    EXPECT_EQ(screen->status(), 1u);
}

// The limit is 32 characters inclusive: 33 are refused on the device without a request, 32 go out.
// The cases share `pal` and their order matters, since "emptied" needs the remark saved by the
// case before it to have something to clear.
TEST_F(FriendScreensTest, RemarkIsBoundedAndSavedAsTyped)
{
    auto pal = storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"));
    answer(1258);
    struct Case {
        const char *name;
        QString typed;  // null: left as shown
        bool sends;
        QString stored;
    };
    const Case cases[] = {
        {"over 32", QString(33, QLatin1Char('x')), false, {}},
        {"32 exactly", QString(32, QLatin1Char('y')), true, QString(32, QLatin1Char('y'))},
        {"emptied", QStringLiteral(""), true, QStringLiteral("")},
    };
    // Number of 1258 requests expected so far. They are not cleared between the cases: the refused
    // one leaves it at 0, and the two that send raise it to 1 and 2.
    int requests = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool finished = false;
        auto *editor = open<FriendInfoEditViewController>(QStringLiteral("FriendInfoEditViewController"), [&](auto *s) {
            s->setFriendData(pal);
            s->setFinishActionCallback([&](const QVariant &) { finished = true; });
        });
        editor->summaryField()->setText(c.typed);
        editor->editAction();
        if (!c.sends) {
            // Read without waiting, because the refusal is shown within editAction() itself.
            EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("备注长度应少于32位"));
            // Gives a request sent by mistake the time to turn up before the count is compared.
            ScreenTestHelpers::settle();
            EXPECT_EQ(gateway.requests(1258).size(), requests);
            continue;
        }
        ASSERT_TRUE(sent(1258, ++requests));
        const GatewayRequest r = gateway.requests(1258).last();
        EXPECT_EQ(r.value("fmid"), kPal);
        // An emptied remark is sent by leaving the field out. value() is empty for a missing field
        // as well, so only the look into `pairs` tells the two apart.
        EXPECT_EQ(r.pairs.contains("summary"), !c.stored.isEmpty());
        EXPECT_EQ(r.value("summary"), c.stored);
        // The editor reports that it has finished after the answer, so the record is read only
        // then.
        ASSERT_TRUE(waitUntil([&] { return finished; }, 5000));
        EXPECT_EQ(readFriend(kPal)->summaryValue(), c.stored);
    }
    // An emptied remark: the name shown is his own again.
    EXPECT_EQ(pal->displayName(), QStringLiteral("周杰"));
}

// Follows two kinds of saving in one editor: labels go out as soon as they are applied, the remark
// only with editAction().
TEST_F(FriendScreensTest, UneditedRemarkSavesTheNameShownAndEmptyLabelsSendNoField)
{
    auto pal = storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"));
    answer(1258);
    answer(1260);
    auto *editor = open<FriendInfoEditViewController>(QStringLiteral("FriendInfoEditViewController"),
                                                      [&](auto *s) { s->setFriendData(pal); });
    // He has no remark, so the field opens with his own name. Saving it untouched, as done at the
    // end, makes that name his remark.
    EXPECT_EQ(editor->summaryField()->text(), QStringLiteral("周杰"));

    auto a = std::make_shared<FriendLabelData>(), blank = std::make_shared<FriendLabelData>(),
         b = std::make_shared<FriendLabelData>();
    a->lid = 1, a->title = QStringLiteral("A");
    // Has an id but no title, to show where a label without a name still counts.
    blank->lid = 2;
    b->lid = 3, b->title = QStringLiteral("B");
    editor->applyLabels({a, blank, b});
    // The editor's field joins every title, so the blank one leaves two separators in a row, and
    // its id is sent with the others.
    EXPECT_EQ(editor->labelField()->text(), QStringLiteral("A、、B"));
    ASSERT_TRUE(sent(1260));
    EXPECT_EQ(gateway.requests(1260).last().value("labels"), "1,2,3");
    // The profile's text skips labels without a title. The blank one stands first here, where
    // keeping it would give a leading separator: "、A、B".
    EXPECT_EQ(FriendDetailInfoViewController::labelsText({blank, a, b}), QStringLiteral("A、B"));

    editor->applyLabels({});
    // The second 1260 overall; the first came from the labels applied above.
    ASSERT_TRUE(sent(1260, 2));
    EXPECT_EQ(gateway.requests(1260).last().value("fmid"), kPal);
    // No labels means no field at all, not an empty one, the same way an emptied remark is sent.
    EXPECT_FALSE(gateway.requests(1260).last().pairs.contains("labels"));
    ASSERT_TRUE(waitUntil([&] { return pal->labels().isEmpty(); }, 5000));

    editor->editAction();
    ASSERT_TRUE(sent(1258));
    EXPECT_EQ(gateway.requests(1258).last().value("summary"), QStringLiteral("周杰"));
    EXPECT_TRUE(waitUntil([&] { return readFriend(kPal)->summaryValue() == QStringLiteral("周杰"); }, 5000));
}

// A layer drawn under a fade lays out the hidden screens inside it, loaded
// or not: a profile laid out so before its view loaded still shows its
// phone row with its call button once it is shown.
TEST_F(FriendScreensTest, AProfileLaidOutBeforeItsViewLoadedStillShowsItsPhoneRow)
{
    storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"), 1);
    // Answered as 2 while stored as 1: the stored relation wins, so he is still shown as a friend.
    answer(1253, person(kPal, 2));
    answer(356, {{QStringLiteral("list"), QJsonArray()}});
    // open() runs this before it pushes the screen, which is what puts the layout ahead of the
    // loading. render() sends the pending resize and lays the widget out though it was never
    // shown; the picture itself is thrown away.
    auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"), [&](auto *s) {
        s->setFriendMid(kPal);
        s->resize(375, 667);
        QPixmap drawn(s->size());
        s->render(&drawn);
    });
    ASSERT_TRUE(waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"; }, 5000));
    // Climbs from the widget, itself included, to the nearest cell around it, and gives null when
    // there is none.
    const auto cellOf = [](QWidget *w) {
        for (; w; w = w->parentWidget())
            if (auto *cell = qobject_cast<TableViewCell *>(w))
                return cell;
        // The cast gives both returns the same type, which the lambda needs to deduce its own; a
        // bare nullptr would not compile.
        return static_cast<TableViewCell *>(nullptr);
    };
    TableViewCell *row = cellOf(screen->phone());
    // Has to come before the comparison: with neither widget in a cell, two nulls would count as
    // the same row.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(cellOf(screen->btnCall()), row);
    // isVisible() also requires every widget above the row to be shown, so a row left in a hidden
    // table would fail.
    EXPECT_TRUE(row->isVisible());
}

// A friend opened from elsewhere (a post's avatar) with no record stored yet
// is known as a friend only from the profile's answer: the table then shows
// his label row above the phone, as it does for one stored as a friend.
TEST_F(FriendScreensTest, AFriendKnownOnlyFromTheAnswerShowsHisLabelRow)
{
    // The profile answers after the companies: nothing else lays the table
    // out again.
    std::atomic<bool> companiesAnswered{false};
    // Set on the gateway directly because answer() replies at once, and this reply has to be held
    // back. For that reason the handler fills in "ret" and "msg" itself.
    gateway.on(1253, [&](const GatewayRequest &) {
        // Gives up after five seconds, so a test that fails before raising the flag does not hold
        // the gateway for good.
        gateway.waitFor(5000, [&] { return companiesAnswered.load(); });
        QJsonObject out = person(kPal, 1);
        out.insert(QStringLiteral("ret"), 0);
        out.insert(QStringLiteral("msg"), QString());
        return out;
    });
    answer(356, {{QStringLiteral("list"), QJsonArray()}});
    auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                        [&](auto *s) { s->setFriendMid(kPal); });
    ASSERT_TRUE(sent(356));
    // Lets the companies' answer be laid out in full while the profile is still held back.
    ScreenTestHelpers::settle();
    // The flag is raised before the waiters are woken; the other way round, a waiter could check
    // it too early and go on waiting.
    companiesAnswered = true;
    gateway.notifyWaiters();
    ASSERT_TRUE(waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"; }, 5000));
    ScreenTestHelpers::settle();
    QStringList captions;
    TableView *table = screen->tableView();
    // Walks the rows from top to bottom, so the captions come out in the order shown. The captions
    // are picked by their grey, among the labels lying directly in the cell's content view.
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
        if (TableViewCell *cell = table->cellForRow(IndexPath{0, row}))
            for (auto *label : cell->contentView()->findChildren<Label *>(Qt::FindDirectChildrenOnly))
                if (label->textColor() == QColor(0x88, 0x88, 0x88))
                    captions << label->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("标签"), QStringLiteral("手机"), QStringLiteral("邮箱"),
                                     QStringLiteral("地区"), QStringLiteral("个性签名")}));
}

// Every text the profile shows outside its rows (the header's lines, the
// sex, the footer's keys) grows with the chosen size, for a friend, a
// remarked one and a stranger offered 加为好友.
TEST_F(FriendScreensTest, EveryTextOutsideTheRowsTakesTheChosenSize)
{
    // An empty `remark` means none: the loop tests its first character and then leaves the field
    // out of the answer.
    struct Relation {
        const char *name;
        int status;
        const char *remark;
    };
    const Relation relations[] = {{"friend", 1, ""}, {"remarked", 1, "老周"}, {"stranger", 0, ""}};
    for (const Relation &r : relations) {
        // Pixel sizes measured at 16, the base the other sizes are held against. It starts afresh
        // for each relation, because they show different texts.
        QHash<QString, int> standard;
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(r.name) + " " + c.name);
            ChosenFontSize chosen(c.size);
            QJsonObject answered = person(kPal, r.status);
            QJsonObject object = answered.value(QStringLiteral("object")).toObject();
            object.insert(QStringLiteral("sex"), 1);
            if (*r.remark)
                object.insert(QStringLiteral("summary"), QString::fromUtf8(r.remark));
            answered.insert(QStringLiteral("object"), object);
            answer(1253, answered);
            answer(356, {{QStringLiteral("list"), QJsonArray()}});
            auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                                [](auto *s) { s->setFriendMid(kPal); });
            ASSERT_TRUE(waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"; },
                                  5000));
            ScreenTestHelpers::settle();
            int read = 0;
            // Goes through every widget, so a text added to the profile later is checked too.
            // Anything that is neither a Label nor a Button yields an empty text and is skipped.
            for (QWidget *w : screen->findChildren<QWidget *>()) {
                const auto *label = qobject_cast<Label *>(w);
                const auto *button = qobject_cast<Button *>(w);
                const QString text = label ? label->text() : button ? button->currentTitle() : QString();
                if (text.trimmed().isEmpty() || !w->isVisibleTo(screen))
                    continue;
                bool inRow = false;
                // Stops at the screen and remembers a cell met anywhere on the way up, so texts
                // nested deep in a row are left out as well.
                for (QWidget *p = w; p && p != screen; p = p->parentWidget())
                    inRow = inRow || qobject_cast<TableViewCell *>(p);
                if (inRow)
                    continue;
                ++read;
                // Name and text together, since neither alone has to be unique among the widgets.
                const QString key = w->objectName() + QLatin1Char(' ') + text;
                // QFontInfo gives the pixel size of the font really used, also where the font was
                // set in points and QFont::pixelSize() would be -1.
                const int pixels = QFontInfo(w->font()).pixelSize();
                if (c.size == 16)
                    standard.insert(key, pixels);
                else if (standard.contains(key)) {
                    // A text of 15 pixels at 16 comes to 18.75 at 20, less one for rounding is
                    // 17.75, so it must have at least 18. A text not seen at 16 has nothing to be
                    // compared with and only counts as read.
                    EXPECT_GE(pixels, standard.value(key) * c.size / 16.0 - 1) << qPrintable(key);
                }
            }
            // Without this, a profile that showed no text at all would pass.
            EXPECT_GE(read, 4);
            nav->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// Opened at 375 and the window then resized narrower and wider: the head,
// the rows (the call key at their right end, the signature's row measured
// again at the new width) and the footer's key follow the window, every
// text inside it and whole.
TEST_F(FriendScreensTest, TheProfileLaysItselfOutAgainWhenTheWindowIsResized)
{
    // A short remark name, and one that gives way before the sex on a
    // narrow window at a grown size.
    for (const QString &remark : {QStringLiteral("老周"), QStringLiteral("欧阳明月诸葛长风慕容天下")}) {
    SCOPED_TRACE(remark.toStdString());
    QJsonObject answered = person(kPal, 1);
    QJsonObject object = answered.value(QStringLiteral("object")).toObject();
    object.insert(QStringLiteral("summary"), remark);
    object.insert(QStringLiteral("sex"), 1);
    object.insert(QStringLiteral("mobile"), QStringLiteral("13900000009"));
    object.insert(QStringLiteral("email"), QStringLiteral("zhoujie@example.com"));
    object.insert(QStringLiteral("cityName"), QStringLiteral("浙江 杭州"));
    // Long enough to take several lines, so the height of its row depends on the width.
    object.insert(QStringLiteral("mSign"), QStringLiteral("认真工作，快乐生活，每天进步一点点，把每一件小事都做好做细"));
    answered.insert(QStringLiteral("object"), object);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"), 1);
        answer(1253, answered);
        answer(356, {{QStringLiteral("list"), QJsonArray()}});
        auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                            [](auto *s) { s->setFriendMid(kPal); });
        // storedFriend() writes no signature, so its presence shows that the answer is in and the
        // row can be measured.
        ASSERT_TRUE(waitUntil([&] { return screen->friendData() && !screen->friendData()->mSignValue().isEmpty(); },
                              5000));
        ScreenTestHelpers::settle();
        QHash<int, int> signRowHeights;
        // Starts at the width it was opened with, shrinks, then grows beyond both, so a layout
        // that follows in one direction only is caught.
        for (const int width : {375, 320, 414}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_EQ(screen->width(), width);
            const Label *name = screen->name();
            // Whole, or cut with its ellipsis only where the row holds no
            // more: the sex right after it at the row's end.
            if (name->QLabel::text() != remark) {
                EXPECT_TRUE(name->QLabel::text().endsWith(QChar(0x2026))) << name->QLabel::text().toStdString();
                // right() is the last pixel column of the sex. At 320 that is 315, which leaves
                // four columns up to the edge at 319: the name was cut only because no room was
                // left.
                EXPECT_EQ(screen->sex()->geometry().right(), width - 5);
            }
            EXPECT_LT(name->geometry().right(), screen->sex()->x());
            for (const FontCensus::Text &t : FontCensus::read(screen))
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << " " << qPrintable(t.cut);
            for (QWidget *w : screen->findChildren<QWidget *>()) {
                if (!w->isVisible() || (!qobject_cast<Label *>(w) && !qobject_cast<Button *>(w)))
                    continue;
                // Taken into the screen's coordinates, as each widget's own position is relative
                // to its parent. The last column inside is width - 1, so 319 at 320.
                const QRect inScreen(w->mapTo(screen, QPoint()), w->size());
                EXPECT_GE(inScreen.left(), 0) << qPrintable(w->objectName());
                EXPECT_LE(inScreen.right(), width - 1) << qPrintable(w->objectName());
            }
            Button *send = screen->btnSendMsg();
            ASSERT_TRUE(send->isVisible());
            // 15 free on either side: at 320 the button is 290 wide and covers columns 15 to 304.
            EXPECT_EQ(send->geometry(), QRect(15, 20, width - 30, 44));
            EXPECT_EQ(send->shownTitle(), send->currentTitle());
            // The call key at the phone row's right end, the number before it.
            Button *call = screen->btnCall();
            ASSERT_TRUE(call->isVisible());
            // The mapped point lies one past the key's last column, so at 375 it is 361, and the
            // key's last column is 360.
            EXPECT_EQ(call->mapTo(screen, QPoint(call->width(), 0)).x(), width - 14);
            EXPECT_LE(screen->phone()->mapTo(screen, QPoint(screen->phone()->width(), 0)).x(),
                      call->mapTo(screen, QPoint()).x());
            EXPECT_EQ(screen->phone()->QLabel::text(), QStringLiteral("13900000009"));
            // The signature fills its row, measured at the row's width.
            Label *sign = screen->sign();
            const QWidget *signRow = sign->parentWidget();
            // A row still as high as it was at the previous width would differ from its text here.
            EXPECT_EQ(sign->height(), signRow->height());
            signRowHeights.insert(width, signRow->height());
            // The exact positions hold for the standard size and width only; the relations checked
            // above hold for all.
            if (c.size == 16 && width == 375) {
                EXPECT_EQ(call->geometry().topLeft(), QPoint(325, 4));
                EXPECT_EQ(screen->name()->parentWidget()->height(), 95);
            }
        }
        // More lines at 320 than at 414.
        EXPECT_GT(signRowHeights.value(320), signRowHeights.value(414));
        // Back to the opening width, so that the next size starts at 375 as well and not at the
        // 414 left by the loop.
        window->resize(375, 667);
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    }
}
