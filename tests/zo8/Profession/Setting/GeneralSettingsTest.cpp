/*
 * Drives the general settings, the font screen, the notice page and the choice picker against real
 * tables and stored defaults. Each test seeds rows or stores a font size first, then opens a
 * screen through the fixture, taps rows by name and answers the sheet, and last counts rows or
 * reads the cells. Rows and the font key outlive a single screen, so the fixture clears them after
 * each test.
 */
#include "SettingFixture.h"
#include "ChatTableStandIns.h"

#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Setting/SettingChoiceScreens.h"
#include "Profession/Setting/SettingGeneralViewController.h"
#include "Profession/Setting/SettingViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "services/UserNotificationCenter.h"
#include "ui/Label.h"

// The two chat tables are defined here, outside the unnamed namespace, and must be registered
// before recordClass() can find them by name in TearDown.
QVR_MODEL_DEFINE(StandInTalkData)
QVR_MODEL_DEFINE(StandInMsgGroupData)

namespace {

class GeneralSettingsTest : public SettingTest {
protected:
    void SetUp() override
    {
        SettingTest::SetUp();
        // The initializer of a static local runs once per process, so the tables are registered
        // and created for the first test and kept for the later ones. That is why TearDown deletes
        // rows and leaves the tables.
        static bool tables = [] {
            DatabaseConfiguration::registerRecordClass<StandInTalkData>();
            DatabaseConfiguration::registerRecordClass<StandInMsgGroupData>();
            db()->createTableWithModelClass(QVRRecordClass::of<StandInTalkData>());
            db()->createTableWithModelClass(QVRRecordClass::of<StandInMsgGroupData>());
            return true;
        }();
        Q_UNUSED(tables)
        fontKey = UserDefaultsKeyManager::getFontSelect(kMid, QString());
        // A size left in the defaults would change fonts and row heights, so each test starts with
        // nothing stored.
        UserDefaults::standardUserDefaults().removeObjectForKey(fontKey);
    }
    void TearDown() override
    {
        UserDefaults::standardUserDefaults().removeObjectForKey(fontKey);
        // The empty condition names no owner, so the tables are emptied whole and the exact counts
        // of the next test hold. A table that seed() begins to fill must be added to this list.
        for (const QString table : {"PelmoMsgReceivedModel", "PelmoMsgSenderModel", "FileUploadRequest",
                                    "PelmoUploadFileModel", "TalkData", "PelmoMsgGroupData"})
            db()->deleteWithClass(*DatabaseConfiguration::recordClass(table), QVRDBWhere());
        SettingTest::TearDown();
    }
    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }
    // Counts the rows of kMid by default. A condition passed in replaces that filter instead of
    // adding to it, so "dataType=3" alone counts rows of any owner.
    template <typename T>
    static int count(const QVRDBWhere &where = QVRDBWhere(QStringLiteral("userMid=?"), {kMid}))
    {
        return db()->rowCount<T>(where);
    }

    // A received message, two outbox entries (one sent, one pending) with
    // their attachments, chat rows of both kinds.
    void seed()
    {
        // Leaves one received message, two outbox entries, two file requests, two uploads, two
        // talks and two group rows. The ASSERT macros return from the function they stand in, so
        // it has to return void.
        auto received = std::make_shared<PelmoMsgReceivedModel>();
        received->setUserMid(kMid);
        received->bId = QStringLiteral("r1");
        ASSERT_TRUE(db()->insertToDB(received));
        // 7001 has status 3 and is the sent entry; 7002 has status 2 and is the pending one that
        // clearing the cache must spare.
        for (const auto &[id, status] : {std::pair<qint64, quint64>{7001, 3}, {7002, 2}}) {
            auto entry = std::make_shared<PelmoMsgSenderModel>();
            entry->setUserMid(kMid);
            entry->setTransportId(id);
            entry->setTransportStatus(status);
            ASSERT_TRUE(db()->insertToDB(entry));
            auto files = std::make_shared<FileUploadRequest>();
            files->setUserMid(kMid);
            files->setTransportId(id);
            ASSERT_TRUE(db()->insertToDB(files));
            auto upload = std::make_shared<PelmoUploadFileModel>();
            upload->setUserMid(kMid);
            // The upload gets an id of its own, 7101 or 7102, and points to its entry through
            // relateTransportId. A deletion that matched uploads by transportId alone would miss
            // them.
            upload->setTransportId(id + 100);
            upload->relateTransportId = quint64(id);
            ASSERT_TRUE(db()->insertToDB(upload));
        }
        // Type 1 is the chat and type 3 the discussion; clearing the chat records tells the two
        // apart by this value.
        for (const auto &[id, type] : {std::pair<QString, qint64>{"chat", 1}, {"discussion", 3}}) {
            auto talk = std::make_shared<StandInTalkData>();
            talk->setUserMid(kMid);
            talk->talkId = id;
            ASSERT_TRUE(db()->insertToDB(talk));
            auto row = std::make_shared<StandInMsgGroupData>();
            row->setUserMid(kMid);
            row->groupId = id;
            row->dataType = type;
            ASSERT_TRUE(db()->insertToDB(row));
        }
    }

    // The defaults key of the font size for kMid, worked out again in SetUp and used by the tests
    // to store a size before a screen is built.
    QString fontKey;
};

TEST_F(GeneralSettingsTest, CancellingASheetChangesNothing)
{
    seed();
    auto *settings = open<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    ASSERT_TRUE(settings);
    for (const QString row : {"clearCache", "clearTalkRecord", "exit"}) {
        ASSERT_TRUE(tap(settings, row));
        // The sheet must be answered in each round, or it would still be open when the next row is
        // tapped.
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get())) << qPrintable(row);
        ScreenTestHelpers::settle();
    }
    EXPECT_EQ(count<PelmoMsgReceivedModel>(), 1);
    EXPECT_EQ(count<StandInTalkData>(), 2);
    EXPECT_EQ(count<StandInMsgGroupData>(), 2);
    EXPECT_EQ(count<PelmoMsgSenderModel>(), 2);
    // The "exit" row was among the cancelled ones, so the login has to be intact as well.
    EXPECT_TRUE(PelmoMainModule::mainModule()->loginUser());
}

TEST_F(GeneralSettingsTest, ClearingTheCacheKeepsTheUnsentOutbox)
{
    seed();
    auto *settings = open<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    ASSERT_TRUE(tap(settings, QStringLiteral("clearCache")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(count<PelmoMsgReceivedModel>(), 0);
    EXPECT_EQ(count<StandInTalkData>(), 0);
    // The pending entry stays whole; the sent one goes with its files.
    const QVRDBWhere pending(QStringLiteral("userMid=? and transportId=7002"), {kMid});
    // The total and the filtered count together show which entry survived: one row is left, and it
    // is 7002.
    EXPECT_EQ(count<PelmoMsgSenderModel>(), 1);
    EXPECT_EQ(count<PelmoMsgSenderModel>(pending), 1);
    EXPECT_EQ(count<FileUploadRequest>(), 1);
    EXPECT_EQ(count<FileUploadRequest>(pending), 1);
    EXPECT_EQ(count<PelmoUploadFileModel>(), 1);
    // The upload is looked up by its link, since its own transportId is 7102 and the pending
    // condition would not match it.
    EXPECT_EQ(count<PelmoUploadFileModel>(QVRDBWhere(QStringLiteral("relateTransportId=7002"))), 1);
    EXPECT_TRUE(PelmoMainModule::mainModule()->loginUser());
}

TEST_F(GeneralSettingsTest, ClearingChatRecordsTakesOnlyChatRows)
{
    seed();
    auto *settings = open<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    ASSERT_TRUE(tap(settings, QStringLiteral("clearTalkRecord")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("清空本地聊天记录"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(count<StandInTalkData>(), 0);
    // Both talks go, but of the group rows just the one of type 1; the discussion's row stays
    // although its talk is gone.
    EXPECT_EQ(count<StandInMsgGroupData>(), 1);
    EXPECT_EQ(count<StandInMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=3"))), 1);
    EXPECT_EQ(count<PelmoMsgReceivedModel>(), 1);
    EXPECT_EQ(count<PelmoMsgSenderModel>(), 2);
}

TEST_F(GeneralSettingsTest, FontNameAndRowHeightFollowTheStoredSize)
{
    auto *settings = open<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    EXPECT_EQ(settings->fontValue(), QStringLiteral("标准"));
    EXPECT_EQ(settings->tableView()->rectForRow(IndexPath{1, 0}).height(), 44);
    window.reset();
    UserDefaults::standardUserDefaults().setObject(fontKey, qint64(20));
    settings = open<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    EXPECT_EQ(settings->fontValue(), QStringLiteral("超大"));
    // The height grows with the size: 44 at 16 becomes 44 × 20 / 16 = 55 at 20.
    EXPECT_EQ(settings->tableView()->rectForRow(IndexPath{1, 0}).height(), 55);
}

TEST_F(GeneralSettingsTest, RowTextsTakeTheChosenSizeAndStayWholeInTheirRows)
{
    struct Case {
        const char *name;
        QString identifier;
        QString row;     // the row whose title is read
        QString title;
    };
    const Case cases[] = {
        {"设置", SettingGeneralViewController::kIdentifier, QStringLiteral("fontSelect"), QStringLiteral("字体大小")},
        {"我", SettingViewController::kIdentifier, QStringLiteral("settings"), QStringLiteral("设置")},
    };
    for (const Case &c : cases) {
        QMap<int, int> pixels;
        // The smallest and the largest size used here, so a row that fails to grow with its text
        // shows up at 22.
        for (const qint64 size : {16, 22}) {
            window.reset();
            ScreenTestHelpers::settle();
            // The size is stored before the screen is built, so the screen starts out with it.
            UserDefaults::standardUserDefaults().setObject(fontKey, size);
            auto *screen = open<SettingTableScreen>(c.identifier);
            ASSERT_TRUE(screen) << c.name;
            ASSERT_EQ(window->size(), QSize(375, 667));
            const IndexPath at = screen->indexOf(c.row);
            TableViewCell *cell = screen->tableView()->cellForRow(at);
            ASSERT_TRUE(cell) << c.name;
            Label *title = cell->textLabel();
            EXPECT_EQ(title->text(), c.title) << c.name;
            // QFontInfo gives the size of the font really used, in pixels, even if the font was
            // set in points.
            pixels[int(size)] = QFontInfo(title->font()).pixelSize();
            // The whole line shows inside the row.
            const QRect inCell(title->mapTo(cell, QPoint(0, 0)), title->size());
            EXPECT_GE(title->height(), title->fontMetrics().height()) << c.name << " at " << size;
            EXPECT_TRUE(cell->rect().contains(inCell)) << c.name << " at " << size;
            // The qualified call reads what the QLabel base holds, which may differ from the
            // label's own text() when a text is cut for display.
            EXPECT_EQ(title->QLabel::text(), c.title) << c.name << " at " << size;
        }
        // 22 / 16 is 1.375, and the check asks for 1.25 to leave room for rounding: 16 pixels at
        // the standard size need at least 20 at the largest.
        EXPECT_GE(pixels[22], pixels[16] * 5 / 4) << c.name << ": " << pixels[16] << " → " << pixels[22];
    }
}

TEST_F(GeneralSettingsTest, FontScreenRebuildsOnlyAfterAChange)
{
    // Nothing stored: 16 is marked, and leaving rebuilds although nothing was tapped.
    auto *font = open<FontSelectViewController>(FontSelectViewController::kIdentifier);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->currentSelectFont(), 16u);
    EXPECT_TRUE(font->sections()[0][1].checked);
    EXPECT_TRUE(font->needsRebuild());
    // Marking 16 as the default must not write it; the key stays absent until a row is tapped.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(fontKey));
    window.reset();

    UserDefaults::standardUserDefaults().setObject(fontKey, qint64(16));
    font = open<FontSelectViewController>(FontSelectViewController::kIdentifier);
    ASSERT_TRUE(tap(font, QStringLiteral("18")));
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(fontKey).toLongLong(), 18);
    EXPECT_TRUE(font->sections()[0][2].checked);
    EXPECT_TRUE(font->needsRebuild());
    ASSERT_TRUE(tap(font, QStringLiteral("16")));
    // The comparison is with the size stored when the screen opened: 16 to 18 needs a rebuild, and
    // going back to 16 needs none, although two taps were stored in between.
    EXPECT_FALSE(font->needsRebuild());
}

TEST_F(GeneralSettingsTest, AChosenSizeRedrawsEveryRowOfTheFontScreen)
{
    UserDefaults::standardUserDefaults().setObject(fontKey, qint64(16));
    auto *font = open<FontSelectViewController>(FontSelectViewController::kIdentifier);
    ASSERT_TRUE(font);
    ASSERT_TRUE(tap(font, QStringLiteral("22")));
    ScreenTestHelpers::settle();
    QList<int> pixels;
    for (int row = 0; row < 5; ++row) {
        TableViewCell *cell = font->tableView()->cellForRow(IndexPath{0, row});
        ASSERT_TRUE(cell) << row;
        pixels.append(QFontInfo(cell->textLabel()->font()).pixelSize());
    }
    // The rows are compared with the first one, not with a fixed number, so a row still drawn at
    // the old size is what fails.
    EXPECT_EQ(pixels, QList<int>(5, pixels.first()));
}

TEST_F(GeneralSettingsTest, NoticeAndShakePicker)
{
    const QString key = QString::fromLatin1(UserNotificationCenter::kEnabledKey);
    UserDefaults::standardUserDefaults().setBool(key, false);
    auto *notice = open<NewMessageViewController>(NewMessageViewController::kIdentifier);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->stateLabel()->text(), QStringLiteral("已关闭"));
    // TearDown does not know this key, so it is removed here for the tests that follow.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    window.reset();

    auto *picker = open<SettingGeneralSelectViewController>(SettingGeneralSelectViewController::kIdentifier);
    ASSERT_TRUE(picker);
    // With nothing chosen yet the second row carries the mark.
    EXPECT_FALSE(picker->sections()[0][0].checked);
    EXPECT_TRUE(picker->sections()[0][1].checked);
    QStringList chosen;
    // The callback holds a reference to the local list, so the picker must not report a choice
    // after this test returns.
    picker->finishActionCallback = [&](const QString &choice) { chosen << choice; };
    ASSERT_TRUE(tap(picker, QStringLiteral("开启")));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("开启")});
}

}  // namespace

