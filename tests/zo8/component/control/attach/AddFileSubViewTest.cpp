/*
 * Drives the attachment editor through its cells, its source sheet and its stored drafts, against
 * the shared database helper and file cache. The helpers build the kinds of attachment the tests
 * hand to addFile, each wrapped in a QVariant. Draft table and cache are emptied before each test,
 * because the assertions compare absolute row and file counts. Saving also writes to the key
 * object it is given, and the later lookups in the draft test depend on that. The last two tests
 * cover saving on another thread and the warnings printed while editors save and are destroyed.
 */
#include "../../../Core/Hub/FakeMainModule.h"

#include "component/control/attach/QVRAddFileSubView.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "TestSupport.h"
#include "UIKit/QVRImageSelectResult.h"
#include "component/text/TextDraftStorage.h"

#include "ui/ActionSheet.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// By default the picture holds only its 30 by 20 image and takes one cache file when a draft is
// saved. Passing false adds a separate 10 by 10 thumbnail, which makes it two files.
QVariant picture(const QColor &color, bool onlyImage = true)
{
    auto p = std::make_shared<QVRImageSelectResult>();
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(color);
    p->setImage(image);
    if (!onlyImage) {
        QImage thumb(10, 10, QImage::Format_RGB32);
        thumb.fill(Qt::black);
        p->setThumbnailImage(thumb);
    }
    return QVariant::fromValue(p);
}

QVariant fileRecord(const QString &name, const QString &type = QStringLiteral("4"))
{
    auto f = std::make_shared<PelmoFileModel>();
    f->url = QStringLiteral("zo/docs/") + name;
    f->name = name;
    f->type = type;
    return QVariant::fromValue(f);
}

// A video is a plain map rather than a model object. The draft test reads the duration back under
// the same key, so the spelling has to stay identical in both places.
QVariant video()
{
    return QVariantMap{{QStringLiteral("QVRVedioSelectFilePath"), QStringLiteral("/nowhere/v.mp4")},
                       {QStringLiteral("QVRVedioSelectVedioDuration"), 4}};
}

class AddFileSubViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoObjectMemoryModel>();
        // The default-constructed condition sets no limit, so rows left by an earlier test go too.
        // The table has to exist before this delete.
        QVRDBHelper::shareDBHelper()->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(), QVRDBWhere());
        QVRFileCache::shareCache().clearCache();
        screen = new BaseViewController();
        window.setRootViewController(screen);
        window.resize(375, 667);
        window.show();
        editor = new QVRAddFileSubView(screen);
        editor->setGeometry(0, 0, 375, 100);
        editor->controller = screen;
        editor->maxFileCount = 9;
        key.type = PelmoBaseStorageKeyModel::TypeNotice;
        key.coId = QStringLiteral("2001");
    }

    static int drafts()
    {
        // Flushing comes before counting, so that a save still held back by the draft storage is
        // included in the number.
        TextDraftStorage::flush();
        return QVRDBHelper::shareDBHelper()->rowCount<PelmoObjectMemoryModel>();
    }
    static int cacheFiles()
    {
        // Counts plain files directly in the cache folder; subfolders are not entered.
        return int(QDir(QVRFileCache::shareCache().cacheFolder()).entryList(QDir::Files).size());
    }

    FakeMainModule hub;
    Window window;
    BaseViewController *screen = nullptr;
    QVRAddFileSubView *editor = nullptr;
    PelmoBaseStorageKeyModel key;
};

}  // namespace

TEST_F(AddFileSubViewTest, ItemCountsCellsAndHeight)
{
    EXPECT_EQ(editor->numberOfItems(), 0);
    EXPECT_DOUBLE_EQ(editor->height(), 0);
    editor->emptyShow = true;
    editor->reloadData();
    ASSERT_EQ(editor->cells().size(), 1);
    EXPECT_EQ(editor->cells()[0]->kind(), QVRAddFileCell::Kind::Add);
    // 82.03125 points at this width. The side keeps its fraction here, so one row plus the fixed
    // 20 points is 102.03125 high.
    const double side = 70 * 375 / 320.0;
    EXPECT_DOUBLE_EQ(editor->height(), side + 20);

    int changes = 0;
    int selects = 0;
    editor->ChangeCallback = [&] { ++changes; };
    editor->SelectCallback = [&] { ++selects; };
    editor->addFile(QVariantList{picture(Qt::red), video(), fileRecord(QStringLiteral("plan.pdf"))});
    // One addFile call reports once, however many entries its list holds: three were added here.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selects, 1);
    ASSERT_EQ(editor->cells().size(), 5);  // three, add, delete mode
    EXPECT_EQ(editor->cells()[0]->kind(), QVRAddFileCell::Kind::Image);
    EXPECT_EQ(editor->cells()[1]->kind(), QVRAddFileCell::Kind::Video);
    EXPECT_EQ(editor->cells()[2]->kind(), QVRAddFileCell::Kind::Attachment);
    EXPECT_EQ(editor->cells()[3]->kind(), QVRAddFileCell::Kind::Add);
    EXPECT_EQ(editor->cells()[4]->kind(), QVRAddFileCell::Kind::DeleteMode);
    EXPECT_TRUE(editor->cells()[2]->nameLabel()->isVisibleTo(editor->cells()[2]));
    EXPECT_EQ(editor->cells()[2]->nameLabel()->text(), QStringLiteral("plan.pdf"));
    // Two rows of 82.03125, a gap of 5 and the fixed 20 make 189.0625. The maximum height checked
    // next is a whole number, so it is 189.
    EXPECT_DOUBLE_EQ(editor->height(), 2 * side + 5 + 20);  // five items, four a row
    EXPECT_EQ(editor->maximumHeight(), int(editor->height()));

    // A null argument adds nothing and reports nothing; an unknown kind reloads.
    editor->addFile(QVariant());
    EXPECT_EQ(changes, 1);
    editor->addFile(QVariant(42));
    EXPECT_EQ(editor->getFilesCount(), 3);
    EXPECT_EQ(changes, 2);

    // Delete mode shows every delete button; a delete reports the change.
    editor->cells()[4]->tap();
    EXPECT_TRUE(editor->couldDelete);
    EXPECT_TRUE(editor->cells()[0]->deleteVisible());
    editor->cells()[1]->deleteAction();
    EXPECT_EQ(editor->getFilesCount(), 2);
    EXPECT_EQ(changes, 3);
    // The delete-mode cell comes after the files and the Add cell. With two files left it has
    // moved from index 4 to index 3, and a second tap there turns delete mode off.
    editor->cells()[editor->getFilesCount() + 1]->tap();
    EXPECT_FALSE(editor->cells()[0]->deleteVisible());

    // Full: the delete-mode cell only, or nothing more with couldEdit.
    editor->maxFileCount = 2;
    editor->reloadData();
    ASSERT_EQ(editor->cells().size(), 3);
    EXPECT_EQ(editor->cells()[2]->kind(), QVRAddFileCell::Kind::DeleteMode);
    editor->couldEdit = true;
    // The count follows couldEdit at once, without another reloadData.
    EXPECT_EQ(editor->numberOfItems(), 2);
    EXPECT_FALSE(editor->addImage());
    EXPECT_FALSE(editor->addVideo());
}

TEST_F(AddFileSubViewTest, SheetEntriesFollowTheType)
{
    struct Case {
        quint64 type;
        QStringList titles;
    };
    // The entries combine: 31 is 24 + 7, and its list is the union of theirs, in one fixed order
    // rather than one list after the other. Type 0 gives the same entries as 7.
    const Case cases[] = {
        {0, {"拍照", "文件", "相册中选取图片"}},
        {7, {"拍照", "文件", "相册中选取图片"}},
        {31, {"拍照", "视频", "文件", "相册中选取图片", "相册中选取视频"}},
        {24, {"视频", "相册中选取视频"}},
        {3, {"拍照", "相册中选取图片"}},
    };
    for (const Case &c : cases) {
        editor->setType(c.type);
        EXPECT_EQ(editor->sourceForType(), c.titles) << c.type;
    }
    editor->setType(31);
    editor->emptyShow = true;
    editor->reloadData();
    // Without files the Add cell is at index 0, and tapping it opens the sheet. The sheet is
    // looked up only after the event loop has settled.
    editor->cells()[0]->tap();
    ScreenTestHelpers::settle();
    auto *sheet = window.findChild<ActionSheet *>();
    ASSERT_TRUE(sheet);
    // Only the first five titles are compared, since the sheet's list can also hold its cancel
    // button.
    EXPECT_EQ(sheet->buttonTitles().mid(0, 5), cases[2].titles);
    sheet->clickButton(sheet->cancelButtonIndex());
    ScreenTestHelpers::settle();
    EXPECT_EQ(editor->getFilesCount(), 0);
}

TEST_F(AddFileSubViewTest, DraftsRoundTripWithoutGrowing)
{
    editor->saveToStorageForKey(&key);
    // The save itself set this field on the caller's key. The formatKey call below relies on it,
    // so loading has to come after a save.
    EXPECT_EQ(key.contentType, 3u);
    EXPECT_EQ(drafts(), 1);  // an empty editor writes three empty lists
    const std::optional<QString> empty = TextDraftStorage::load(key.formatKey());
    ASSERT_TRUE(empty);
    const QJsonObject o = QJsonDocument::fromJson(empty->toUtf8()).object();
    EXPECT_EQ(o.keys(), (QStringList{"files", "images", "videos"}));

    editor->addFile(QVariantList{picture(Qt::red), fileRecord(QStringLiteral("plan.pdf")), video(),
                                 picture(Qt::green, false)});
    editor->saveToStorageForKey(&key);
    EXPECT_EQ(drafts(), 1);
    // The red picture has only `image`: one file; the green one two.
    const int files = cacheFiles();
    EXPECT_EQ(files, 3);
    // Repeated saves must replace the one row and reuse the stored pictures; otherwise each
    // autosave would add files to the cache.
    editor->saveToStorageForKey(&key);
    editor->saveToStorageForKey(&key);
    EXPECT_EQ(drafts(), 1);
    EXPECT_EQ(cacheFiles(), files);

    // A text draft under the same key is another record.
    PelmoBaseStorageKeyModel textKey = key;
    textKey.contentType = 1;
    TextDraftStorage::save(textKey.formatKey(), QStringLiteral("hello"));
    EXPECT_EQ(drafts(), 2);

    QVRAddFileSubView restored(screen);
    restored.resize(375, 100);
    restored.loadFromStorageForKey(&key);
    const QVariantList back = restored.uploadFiles();
    // Added as red, file, video, green; they come back as red, green, file, video, so indexes
    // differ from the order of adding.
    ASSERT_EQ(back.size(), 4);
    // Pictures first, then files, then videos.
    auto red = back[0].value<QVRImageSelectResultPtr>();
    auto green = back[1].value<QVRImageSelectResultPtr>();
    ASSERT_TRUE(red && green);
    // A bound instead of an exact 255 leaves room for small colour changes in the stored picture.
    EXPECT_GT(red->image().pixelColor(5, 5).red(), 240);
    EXPECT_EQ(green->thumbnailImage().size(), QSize(10, 10));
    EXPECT_EQ(back[2].value<PelmoFileModelPtr>()->name, QStringLiteral("plan.pdf"));
    EXPECT_EQ(back[3].toMap().value(QStringLiteral("QVRVedioSelectVedioDuration")).toInt(), 4);

    // A restored editor saves again without storing its pictures again.
    restored.saveToStorageForKey(&key);
    EXPECT_EQ(cacheFiles(), files);

    // Removing a picture drops the entries only it used.
    restored.deleteFile(back[1]);
    restored.saveToStorageForKey(&key);
    EXPECT_EQ(cacheFiles(), 1);

    // Clearing removes the draft and its pictures; a load then adds nothing.
    QVRAddFileSubView other(screen);
    // This editor has neither loaded nor saved anything, so clearing has to find the pictures
    // through the stored draft, not through its own list.
    other.clearStorageForKey(&key);
    EXPECT_EQ(drafts(), 1);  // the text draft stays
    EXPECT_EQ(cacheFiles(), 0);
    other.loadFromStorageForKey(&key);
    EXPECT_EQ(other.getFilesCount(), 0);
}

TEST_F(AddFileSubViewTest, SaveWithCompletionRunsOffTheMainThread)
{
    editor->addFile(picture(Qt::blue));
    // Atomic because the completion writes them on another thread. onMain starts as true, so only
    // the completion can make the check below pass, and it is set before done so that it is valid
    // once done is seen.
    std::atomic<bool> done{false};
    std::atomic<bool> onMain{true};
    editor->saveToStorageForKey(&key, [&] {
        onMain = QThread::currentThread() == qApp->thread();
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(drafts(), 1);
    bool called = false;
    // With a null key the completion has not been run when the call returns.
    editor->saveToStorageForKey(nullptr, [&] { called = true; });
    EXPECT_FALSE(called);
}

namespace {
// Global because a Qt message handler is a plain function pointer and cannot capture a test's
// locals. For the same reason the test clears it before use.
QStringList g_attachWarnings;
void collectAttachWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_attachWarnings.append(message);
}
}  // namespace

// The editor's memo of stored pictures goes with the editor: the connection
// that drops it is one Qt takes, made once per editor.
TEST_F(AddFileSubViewTest, AnEditorsDraftMemoGoesWithIt)
{
    g_attachWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&collectAttachWarning);
    editor->addFile(QVariantList{picture(Qt::red)});
    editor->saveToStorageForKey(&key);
    editor->saveToStorageForKey(&key);
    {
        // The inner scope destroys this editor while the handler is still installed, so warnings
        // from its destruction are collected too.
        QVRAddFileSubView other(screen);
        other.saveToStorageForKey(&key);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_attachWarnings, QStringList());
}
