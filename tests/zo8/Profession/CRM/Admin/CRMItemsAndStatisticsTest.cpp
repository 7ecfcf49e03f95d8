// Information items and their option lists in both modes, and the
// statistics screen with its client lists, against the gateway.

#include "CRMAdminFixture.h"

#include "Profession/CRM/Admin/CRMAdminRequests.h"
#include "../../../ChosenFontSizeFixture.h"
#include "Profession/CRM/Admin/CRMClientCustomClassifyTableViewCell.h"
#include "Profession/CRM/Admin/CRMClientCustomClassifyViewController.h"
#include "Profession/CRM/Admin/CRMClientInformationSettingViewController.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsListViewController.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsViewController.h"

#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <atomic>

namespace {

// Types into the option row as a person would.
void typeInto(CRMClientCustomClassifyViewController *editor, int row, const QString &text)
{
    auto *cell = qobject_cast<CRMClientCustomClassifyTableViewCell *>(editor->tableView()->cellForRow({0, row}));
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with its
    // next line.
    ASSERT_TRUE(cell) << row;
    cell->textName()->setText(text);
    // The text was set from code, so the handler that takes it over into the editor's data is
    // called by hand.
    cell->textFieldDidChange();
}

}  // namespace

TEST_F(CRMAdminTest, ItemListsFollowTheModeAndAnEmptyAnswerEmptiesThem)
{
    auto *crmItems = open<CRMClientInformationSettingViewController>(CRMClientInformationSettingViewController::kIdentifier,
                                                                     {{"type", 0}});
    TableView *table = crmItems->tableView();
    ASSERT_TRUE(waitFor([&] { return crmItems->enableData().size() == 3; }));
    // Nine rows with three enabled items leave six fixed ones. They come first, so row 6 is the
    // first enabled item.
    EXPECT_EQ(crmItems->numberOfRowsInSection(table, 0), 9);
    EXPECT_EQ(crmItems->cellForRow(table, {0, 6})->objectName(), QStringLiteral("clientClassify"));
    crmItems->didSelectRow(table, {0, 2});  // a fixed row opens nothing
    EXPECT_EQ(top(), crmItems);

    // Replaces the answer for this request from here on. It is a success with an empty list, so
    // the items on show must go and not be kept as they would be after an error.
    gateway.on(1527, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}}; });
    crmItems->update();
    ASSERT_TRUE(waitFor([&] { return crmItems->enableData().isEmpty(); }));
    home->popToRootViewController(false);

    auto *expense = open<CRMClientInformationSettingViewController>(CRMClientInformationSettingViewController::kIdentifier,
                                                                    {{"type", 1}});
    ASSERT_TRUE(waitFor([&] { return !expense->enableData().isEmpty(); }));
    // The expense mode asks with its own request number, separate from the one replaced above.
    EXPECT_EQ(gateway.requests(1824).size(), 1);
    EXPECT_EQ(expense->navigationItem()->title(), QStringLiteral("报销单自定义"));
    ASSERT_EQ(expense->disableData().size(), 1);  // approve_source
    // Section 1 holds the disabled items, and its single row is the one counted above.
    expense->didSelectRow(expense->tableView(), {1, 0});
    auto *editor = qobject_cast<CRMClientCustomClassifyViewController *>(top());
    ASSERT_TRUE(editor);
    // A disabled item opens an editor that can just switch it on. The status and the mode travel
    // along as properties and decide what the editor asks for later.
    EXPECT_TRUE(editor->switchOnly());
    EXPECT_EQ(editor->property("status").toULongLong(), 1u);
    EXPECT_EQ(editor->property("type").toULongLong(), 1u);
    QMetaObject::invokeMethod(editor, [editor] { editor->enableAction(); });
    // Success takes the editor off the stack, so the list being on top again is the sign that the
    // answer was handled.
    ASSERT_TRUE(waitFor([&] { return top() == expense; }));
    EXPECT_EQ(gateway.lastRequest(1827)->value("type"), QStringLiteral("1"));
    // Nothing calls update() here: the list has to refresh by itself once the item has been
    // enabled.
    ASSERT_TRUE(waitFor([&] { return expense->disableData().isEmpty(); }));
}

TEST_F(CRMAdminTest, OptionsAreAddedUpToTenCheckedAndSavedForTheFilterPanel)
{
    // The observer counts into this local variable by reference, which is why it is removed at the
    // end of the test.
    int reloads = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(CRMAdminRequests::kReloadOptionLists,
                                                                       [&reloads](const Notification &) { ++reloads; });
    auto *editor = open<CRMClientCustomClassifyViewController>(
        CRMClientCustomClassifyViewController::kIdentifier,
        {{"dictKey", "customer_class"}, {"isDefault", "1"}, {"status", 0}});
    ASSERT_TRUE(waitFor([&] { return editor->datas().size() == 3; }));  // two options and the new row
    EXPECT_EQ(gateway.lastRequest(1528)->value("isDefault"), QStringLiteral("1"));

    // An empty option in the middle stops the save.
    editor->tableViewCell(editor->tableView()->cellForRow({0, 2}), CRMClientCustomClassifyTableViewCell::kInsert, "2");
    // Two options and the new row make three, and the insert makes four. Typing into row 3 and
    // leaving row 2 blank puts the empty option in the middle.
    ASSERT_EQ(editor->datas().size(), 4);
    typeInto(editor, 3, QStringLiteral("VIP"));
    editor->achieveAction();
    // No save request went out, and isRepeat stays false, so it was the blank that stopped the
    // save and not a duplicate.
    EXPECT_EQ(gateway.requests(1529).size(), 0);
    EXPECT_FALSE(editor->isRepeat());

    typeInto(editor, 2, QStringLiteral("选项2"));
    // Each pass inserts at the last row and fills the row before the new last one, so no blank is
    // left behind. From 4 rows the first pass makes 5 and writes "选项5" into row 3; the last makes
    // 11 and writes "选项11" into row 9. The number comes from the growing size, so the typed names
    // all differ.
    while (editor->datas().size() < 11) {
        const int last = int(editor->datas().size()) - 1;
        editor->tableViewCell(editor->tableView()->cellForRow({0, last}), CRMClientCustomClassifyTableViewCell::kInsert,
                              QString::number(last));
        typeInto(editor, int(editor->datas().size()) - 2, QStringLiteral("选项%1").arg(editor->datas().size()));
    }
    // Rows 0 to 9 now hold ten options and row 10 is the new row, so another insert must change
    // nothing.
    editor->tableViewCell(nullptr, CRMClientCustomClassifyTableViewCell::kInsert, "10");
    EXPECT_EQ(editor->datas().size(), 11);  // the eleventh is refused
    auto *last = qobject_cast<CRMClientCustomClassifyTableViewCell *>(editor->tableView()->cellForRow({0, 10}));
    ASSERT_TRUE(last);
    // With ten options in place the new row no longer takes text.
    EXPECT_FALSE(last->textName()->isEnabled());

    QMetaObject::invokeMethod(editor, [editor] { editor->achieveAction(); });
    ASSERT_TRUE(waitFor([&] { return top() != editor; })) << gateway.requests(1529).size();
    // The options travel as a JSON array inside one text field. Of the eleven rows ten are sent,
    // as the new row is left out. The first option existed before and carries its setId; the tenth
    // was added here and has no such key at all, not an empty one.
    const QJsonArray info = QJsonDocument::fromJson(gateway.lastRequest(1529)->value("info").toUtf8()).array();
    ASSERT_EQ(info.size(), 10);
    EXPECT_FALSE(info.at(0).toObject().value("setId").toString().isEmpty());
    EXPECT_FALSE(info.at(9).toObject().contains("setId"));
    EXPECT_EQ(admin->clientOptions("customer_class").size(), 10);
    // The notification may come after the editor has closed, so it is waited for.
    EXPECT_TRUE(waitFor([&] { return reloads == 1; }));
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CRMAdminTest, AnOptionsFieldStartsPastItsGrownControl)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *editor = openOptions(QStringLiteral("customer_class"));
        // Two options and the new row, so row 0 is a real option.
        ASSERT_EQ(editor->datas().size(), 3);
        auto *cell = qobject_cast<CRMClientCustomClassifyTableViewCell *>(editor->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        const QWidget *control = cell->findChild<QWidget *>(QStringLiteral("editControl"));
        const QWidget *field = cell->findChild<QWidget *>(QStringLiteral("textName"));
        ASSERT_TRUE(control && field);
        if (c.size == 16) {
            // Starting at 50 with a width of content − 65 leaves 15 free on the right: in a
            // content view 375 wide the field is 310 wide and ends at 360.
            EXPECT_EQ(field->geometry(), QRect(50, (cell->contentView()->height() - 36) / 2, cell->contentView()->width() - 65, 36));
        }
        // The field's start has to move with the control as it grows. At the standard size the
        // control covers 15 to 38, so the field may begin from 48 and its 50 passes.
        EXPECT_GE(field->x(), control->geometry().right() + 10);
        EXPECT_GE(field->height(), field->fontMetrics().height());
        EXPECT_LE(field->geometry().right(), cell->contentView()->width() - 15);
    }
}

// The round −/＋ keys of the option rows: their signs drawn whole and in the
// middle of the circle at every size.
TEST_F(CRMAdminTest, AnOptionsKeyShowsItsSignWholeInTheMiddleOfItsCircle)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *editor = openOptions(QStringLiteral("customer_level"));
        // The last row is the new-option row with the ＋ key; row 0 is an existing option with the
        // − key.
        const int last = int(editor->datas().size()) - 1;
        for (const int row : {0, last}) {
            SCOPED_TRACE(row == 0 ? "−" : "＋");
            auto *cell = qobject_cast<CRMClientCustomClassifyTableViewCell *>(editor->tableView()->cellForRow({0, row}));
            ASSERT_TRUE(cell);
            Button *key = cell->editControl();
            if (c.size == 16) {
                EXPECT_EQ(key->geometry(), QRect(15, (cell->contentView()->height() - 24) / 2, 24, 24));
            }
            // The sign is the white ink inside the coloured circle.
            const QImage drawn = key->grab().toImage();
            QRect ink;
            // Collects the box around all pixels that are nearly white, nearly opaque and at least
            // 2 px inside the circle's edge. For a key 24 wide that means within 10 of the centre.
            // The distance test keeps a light row background in the corners and the softened rim
            // from being taken for the sign. Pixels are measured from their middles, hence the +
            // 0.5.
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qGray(drawn.pixel(x, y)) > 235 && qAlpha(drawn.pixel(x, y)) > 200
                        && QLineF(QPointF(x + 0.5, y + 0.5), QRectF(key->rect()).center()).length() < key->width() / 2.0 - 2)
                        ink |= QRect(x, y, 1, 1);
            // Without any ink the box would be null and the position checks below would mean
            // nothing.
            ASSERT_FALSE(ink.isEmpty());
            // QRectF keeps half pixels, which the whole-number QRect::center() would round away.
            // Ink from 7 with a width of 10 has its centre at 12, the same as a key of 24.
            const QPointF off = QRectF(ink).center() - QRectF(key->rect()).center();
            EXPECT_LE(qAbs(off.x()), 1.0) << off.x();
            EXPECT_LE(qAbs(off.y()), 1.0) << off.y();
            // A sign that is centred but squeezed or clipped would still pass the two checks
            // above, so it must also span a quarter of the key, 6 px of 24.
            EXPECT_GE(ink.width(), key->width() / 4) << ink.width() << "x" << ink.height() << " in " << key->width();
        }
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMAdminTest, TheStatisticsShowTheServersCountsAndOpenTheirClients)
{
    auto opener = std::make_shared<CRMStatisticsData>();
    // The opener names whose counts are asked for and the summary they belong to; its own count is
    // there to be replaced.
    opener->oId = kMid;
    opener->countId = QStringLiteral("summary-1");
    opener->intentionCount = QStringLiteral("1234");  // older than the answer
    auto *screen = open<CRMStatisticalDetailsViewController>(CRMStatisticalDetailsViewController::kIdentifier,
                                                             {{"datas", QVariant::fromValue(opener)}});
    ASSERT_TRUE(waitFor([&] { return screen->statisticsData() != nullptr; }));
    EXPECT_EQ(gateway.lastRequest(1525)->value("oid"), kMid);
    // The button is compared with the loaded data and not with a fixed number; the same count
    // later limits the rows expected in the client list.
    const QString intention = screen->statisticsData()->intentionCount;
    EXPECT_EQ(screen->countButton(11)->titleForState(Button::Normal), intention);
    EXPECT_TRUE(screen->reportDate()->text().startsWith(QStringLiteral("注:更新时间")));

    // With the network reported as down the tap must open nothing. The same tap is repeated below
    // with it up, so the difference comes from the network state alone.
    NetworkUtil::setStatusOverride([] { return false; });
    screen->statisticalDetailsListAction(11);
    EXPECT_EQ(top(), screen);
    NetworkUtil::setStatusOverride([] { return true; });
    screen->statisticalDetailsListAction(11);
    auto *list = qobject_cast<CRMStatisticalDetailsListViewController *>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("意向客户"));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1526).size() == 1; }));
    // The summary id comes from the opener, the type from the tapped count, and the size from the
    // window's width, which is why the paging test with a 414 px window expects 20 instead of 14.
    const auto asked = gateway.lastRequest(1526);
    EXPECT_EQ(asked->value("countId"), QStringLiteral("summary-1"));
    EXPECT_EQ(asked->value("type"), QStringLiteral("11"));
    EXPECT_EQ(asked->value("size"), QStringLiteral("14"));
    // The first page holds at most 14 clients: a count of 3 gives 3 rows, a count of 30 gives 14.
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == qMin(14, intention.toInt()); }));
    // With a count of 0 there is no row to open, so the last step is left out.
    if (!list->datas().isEmpty()) {
        list->didSelectRow(list->tableView(), {0, 0});
        EXPECT_EQ(top()->objectName(), QStringLiteral("CRMFollowRecordViewController"));
        EXPECT_EQ(top()->property("customerId").toString(), list->datas().first()->customerId);
    }
}

TEST_F(CRMAdminTest, TheStatisticsReportDateTakesTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = openStatistics();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->reportDate()->font().pixelSize(), ChosenFontScale::rounded(12));
        // The qualified call reads the text that QLabel itself holds. Its being equal to the
        // label's own text means that the date was not shortened to fit.
        EXPECT_EQ(screen->reportDate()->QLabel::text(), screen->reportDate()->text());
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The counts grow with their captions, and each row with both: every text
// of a row shows at its full line inside it. At the standard size the rows
// keep their designed heights.
TEST_F(CRMAdminTest, TheStatisticsCountsAndTheirRowsGrowWithTheChosenSize)
{
    // Heights of the four rows, in row order, at the standard size.
    const int standardHeights[] = {133, 128, 128, 190};
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = openStatistics();
        ASSERT_TRUE(screen);
        for (const quint64 type : {1, 6, 11, 15})
            EXPECT_EQ(screen->countButton(type)->font().pixelSize(), ChosenFontScale::rounded(22)) << type;
        TableView *table = screen->tableView();
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            // Brings the row into view before its cell is asked for, as the larger rows need not
            // all fit in the window together.
            table->scrollToRow({0, row});
            ScreenTestHelpers::settle();
            TableViewCell *cell = table->cellForRow({0, row});
            ASSERT_TRUE(cell);
            const int height = screen->heightForRow(table, {0, row});
            if (c.size == 16) {
                EXPECT_EQ(height, standardHeights[row]);
            }
            // Captions are labels and counts are buttons, so both are gathered as plain widgets to
            // go through the same checks.
            QList<QWidget *> texts;
            for (Label *label : cell->contentView()->findChildren<Label *>())
                texts.append(label);
            for (Button *button : cell->contentView()->findChildren<Button *>())
                texts.append(button);
            ASSERT_FALSE(texts.isEmpty());
            for (const QWidget *text : std::as_const(texts)) {
                // The texts may sit inside nested views, so their place is converted to the cell's
                // coordinates before it is compared with the row's height.
                const QRect at(text->mapTo(cell, QPoint(0, 0)), text->size());
                EXPECT_GE(at.height(), QFontMetrics(text->font()).height()) << qPrintable(text->objectName());
                EXPECT_LE(at.bottom(), height) << qPrintable(text->objectName());
            }
        }
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMAdminTest, TheCountListPagesByWidthAndAsksAFailedPageAgain)
{
    // The page size depends on the window's width, and the answers below are built on 20 rows to a
    // page, so it is checked before anything is asked.
    window->resize(414, 736);
    ScreenTestHelpers::settle();
    ASSERT_EQ(CRMStatisticalDetailsListViewController::pageSizeForWidth(), 20);
    // One failure is available, for page 2. The first such request sees 1, fails and leaves 0; the
    // next sees 0 and is answered. The page is tested first, so requests for other pages do not
    // use it up.
    auto failures = std::make_shared<std::atomic<int>>(1);
    gateway.on(1526, [failures](const GatewayRequest &r) {
        if (r.value("page") == QLatin1String("2") && (*failures)-- > 0)
            return QJsonObject{{"ret", -9}, {"msg", "忙"}};
        QJsonArray list;
        // Pages 1 and 2 are full and page 3 ends the list with five rows. The ids start at page ×
        // 100, so page 2 gives 200 to 219 and no client appears twice.
        for (int i = 0; i < (r.value("page") == QLatin1String("3") ? 5 : 20); ++i)
            list.append(QJsonObject{{"customerId", QString::number(r.value("page").toInt() * 100 + i)},
                                    {"customerName", "客户"},
                                    {"customerParam", "拜访1次"}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    auto *list = open<CRMStatisticalDetailsListViewController>(CRMStatisticalDetailsListViewController::kIdentifier,
                                                               {{"type", 5}, {"oId", ""}});
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 20; }));
    // An empty oId is left out of the request altogether and not sent as an empty value.
    EXPECT_FALSE(gateway.lastRequest(1526)->pairs.contains("oid"));
    // The failed page 2 leaves the list and its page number; the next
    // load-more asks for page 2 again.
    const auto pages = [this] {
        QList<int> out;
        for (const GatewayRequest &r : gateway.requests(1526))
            out.append(r.value("page").toInt());
        return out;
    };
    // Each pair is the number of requests sent so far and the rows shown after it. The second
    // request fails and leaves 20 rows, the third brings page 2 for 40, and the fourth brings the
    // last five for 45.
    const QList<QPair<int, int>> steps{{2, 20}, {3, 40}, {4, 45}};
    for (const auto &[asked, rows] : steps) {
        list->refreshControlBeginLoad(list->footView());
        // Both parts are needed: the request is counted when it reaches the gateway, while the
        // footer stops loading when the answer has been handled. Asking for more before that could
        // be ignored.
        ASSERT_TRUE(waitFor([&] { return pages().size() == asked && !list->footView()->loading(); })) << asked;
        EXPECT_EQ(list->datas().size(), rows);
    }
    EXPECT_EQ(pages(), (QList<int>{1, 2, 2, 3}));
    EXPECT_EQ(list->datas().size(), 45);
    // The number is that of the last page that arrived: 3 after four requests, as the failed one
    // did not move it on.
    EXPECT_EQ(list->currentPage(), 3);
}

// A row's client and its note (the date it was made, the visits) both take
// the chosen size and show whole inside the row; 13 px at the standard size.
TEST_F(CRMAdminTest, TheCountListRowsShowTheirNoteAtTheChosenSize)
{
    gateway.on(1526, [](const GatewayRequest &) {
        const QJsonObject row{{"customerId", "901"}, {"customerName", "华东客户"}, {"customerParam", "新建于 01-01 22:35"}};
        return QJsonObject{{"ret", 0}, {"list", QJsonArray{row}}};
    });
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *list = open<CRMStatisticalDetailsListViewController>(CRMStatisticalDetailsListViewController::kIdentifier,
                                                                   {{"type", 1}});
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitFor([&] { return list->datas().size() == 1; }));
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<CRMStatisticalDetailsListTableViewCell *>(list->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        Label *note = cell->rightLab();
        ASSERT_TRUE(note->isVisible());
        EXPECT_EQ(note->font().pixelSize(), ChosenFontScale::rounded(13));
        // Pins the scale as well: the comparison above would still hold if rounded(13) itself were
        // wrong at the standard size.
        if (c.size == 16) {
            EXPECT_EQ(note->font().pixelSize(), 13);
        }
        const int height = list->heightForRow(list->tableView(), {0, 0});
        // The client's name and its note share the row, so both must be unshortened, at least one
        // line high, and end within the row's height.
        for (Label *text : {cell->leftLab(), note}) {
            EXPECT_EQ(text->QLabel::text(), text->text()) << qPrintable(text->objectName());
            const QRect at(text->mapTo(cell, QPoint(0, 0)), text->size());
            EXPECT_GE(at.height(), QFontMetrics(text->font()).height()) << qPrintable(text->objectName());
            EXPECT_LE(at.bottom(), height) << qPrintable(text->objectName());
        }
        // The next pass needs a list built under its own size, so this one is taken off the stack
        // first.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}
