/*
 * Edits a list of attachments as a grid of square tiles and keeps that list as a draft. m_files is
 * the source of truth: adding or deleting rebuilds the cells from it, and the cells pass taps and
 * deletions back to the editor. The kind of an entry is read from its QVariant: a picture pointer,
 * a map for a video, or a file record. Results of the pickers and entries restored from a draft
 * both enter through addFile. A draft is JSON text that names pictures by their keys in
 * QVRFileCache, and a memo per editor lets later saves reuse those keys.
 */
#include "QVRAddFileSubView.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Foundation/QVRViewControllerToolOwnerDelegate.h"
#include "Image/NSImageUtil.h"
#include "Core/Controls/FileLogo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "QVRShowFileCells.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRScreen.h"
#include "component/control/media/SelectSourceTools.h"
#include "component/text/TextDraftStorage.h"
#include "foundation/Dispatch.h"
#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/ViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QApplication>
#include <QPointer>

namespace {

constexpr int kInset = 10;
constexpr int kAddFileSpacing = 5;
const QString kVideoPath = QStringLiteral("QVRVedioSelectFilePath");

// Serves as the kind test as well as the getter: a QVariant holding something else gives a null
// pointer.
QVRImageSelectResultPtr pictureOf(const QVariant &v)
{
    return v.value<QVRImageSelectResultPtr>();
}

// Accepts a typed pointer or a generic model value; a model of another class fails the cast and
// gives null.
PelmoFileModelPtr recordOf(const QVariant &v)
{
    if (auto f = v.value<PelmoFileModelPtr>())
        return f;
    if (QVRJsonModel::isModelValue(v))
        return std::dynamic_pointer_cast<PelmoFileModel>(QVRJsonModel::modelFromValue(v));
    return nullptr;
}

// Any QVariantMap counts as a video; its path is read under kVideoPath, and a map without that
// entry gives an empty path.
bool isVideo(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap;
}

// The cache keys the pictures of an editor were stored under, so that a
// later save stores each picture once.
using KeyMemo = QHash<const QVRImageSelectResult *, QVariantMap>;

QString storePicture(const QImage &image)
{
    if (image.isNull())
        return QString();
    return QVRFileCache::shareCache().storeFile(NSImageUtil::jpegData(image, 1.0f));
}

// Stores the pictures of one selection and returns their cache keys by role. A hit in the memo
// returns the keys of the earlier save and stores nothing; a null memo means each call stores
// afresh.
QVariantMap pictureKeys(const QVRImageSelectResult &picture, KeyMemo *memo)
{
    if (memo && memo->contains(&picture))
        return memo->value(&picture);
    QVariantMap out;
    QHash<qint64, QString> byImage;  // one file per distinct picture
    auto keyFor = [&](const QImage &image) {
        if (image.isNull())
            return QString();
        // QImage copies that share their data have the same cacheKey. If the thumbnail is a copy
        // of the full image, one file is stored and both roles get its key; separately made images
        // are stored one by one.
        auto it = byImage.constFind(image.cacheKey());
        if (it != byImage.constEnd())
            return *it;
        const QString key = storePicture(image);
        byImage.insert(image.cacheKey(), key);
        return key;
    };
    const QString image = keyFor(picture.image());
    const QString thumb = keyFor(picture.thumbnailImage());
    const QString big = keyFor(picture.bigImage());
    if (!thumb.isEmpty())
        out.insert(QStringLiteral("thumbnailImage"), thumb);
    if (!big.isEmpty())
        out.insert(QStringLiteral("bigImage"), big);
    // The picture's own cache key is written only when there is no full image to store, so a draft
    // entry has one or the other.
    if (!image.isEmpty())
        out.insert(QStringLiteral("image"), image);
    else if (!picture.imageCacheKey().isEmpty())
        out.insert(QStringLiteral("imageCacheKey"), picture.imageCacheKey());
    if (memo)
        memo->insert(&picture, out);
    return out;
}

// Sorts the entries into three arrays by kind, which keeps the order within a kind but not between
// kinds: video, picture, file comes back from loadFromStorageForKey as picture, file, video.
// Entries of no known kind are left out.
QString draftText(const QVariantList &files, KeyMemo *memo)
{
    QJsonArray images, records, videos;
    for (const QVariant &v : files) {
        if (auto p = pictureOf(v))
            images.append(QJsonObject::fromVariantMap(pictureKeys(*p, memo)));
        else if (isVideo(v))
            videos.append(QJsonObject::fromVariantMap(v.toMap()));
        else if (auto f = recordOf(v))
            records.append(QJsonObject::fromVariantMap(f->toDictionary()));
    }
    QJsonObject o{{QStringLiteral("images"), images}, {QStringLiteral("files"), records},
                  {QStringLiteral("videos"), videos}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The picture cache keys a draft text holds (the own key of a picture not
// stored by the draft excluded).
QSet<QString> draftKeys(const std::optional<QString> &text)
{
    QSet<QString> out;
    if (!text)
        return out;
    // Text that is not JSON, or has no "images" array, simply gives an empty set, as Qt's JSON
    // accessors return empty values instead of failing.
    const QJsonArray images = QJsonDocument::fromJson(text->toUtf8()).object().value(QStringLiteral("images")).toArray();
    for (const QJsonValue &v : images) {
        const QJsonObject o = v.toObject();
        for (const char *k : {"thumbnailImage", "bigImage", "image"}) {
            const QString key = o.value(QLatin1String(k)).toString();
            if (!key.isEmpty())
                out.insert(key);
        }
    }
    return out;
}

// Saving, loading and clearing all get their key here, so they agree on one storage entry. The
// content type is written into the caller's object and must be set before formatting.
QString prepare(PelmoBaseStorageKeyModel *key)
{
    key->contentType = 3;
    return key->formatKey();
}

// Saves and drops the cache entries only the replaced draft used.
void saveDraft(const QString &formatKey, const QString &text)
{
    // The old text must be read before the save overwrites it. With old keys a and b and new keys
    // b and c, only a is dropped.
    const QSet<QString> old = draftKeys(TextDraftStorage::load(formatKey));
    TextDraftStorage::save(formatKey, text);
    const QSet<QString> now = draftKeys(text);
    // Dropping comes after saving, so a stop in between leaves an unused cache entry rather than a
    // draft that names a missing picture.
    for (const QString &k : old) {
        if (!now.contains(k))
            QVRFileCache::shareCache().unStoreDataForKey(k);
    }
}

// Creates the memo on first use and returns a reference into a shared table. Use it at once:
// adding another editor can move the entries. The table has no lock, so worker threads must be
// given a copy.
KeyMemo &memoOf(QVRAddFileSubView *editor)
{
    static QHash<QVRAddFileSubView *, KeyMemo> memos;
    auto it = memos.find(editor);
    if (it == memos.end()) {
        // Once per editor: its memo goes with it.
        QObject::connect(editor, &QObject::destroyed, [editor] { memos.remove(editor); });
        it = memos.insert(editor, KeyMemo());
    }
    return *it;
}

}  // namespace

QVRAddFileCell::QVRAddFileCell(Kind kind, QVRAddFileSubView *editor, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_editor(editor), m_imageView(new ImageView(this))
{
    // Lets mouse events through to the cell, whose mouseReleaseEvent turns them into taps.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    // The two action tiles stop here with a fixed image and get neither label nor delete button,
    // hence the null tests on those members in the other methods.
    if (kind == Kind::Add || kind == Kind::DeleteMode) {
        m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
        m_imageView->setImage(AttachImages::image(kind == Kind::Add ? QStringLiteral("attach_add")
                                                                    : QStringLiteral("attach_delete_mode")));
        return;
    }
    if (kind == Kind::Attachment) {
        m_name = new QLabel(this);
        m_name->setAlignment(Qt::AlignCenter);
        m_name->setStyleSheet(QStringLiteral("font-size: 10px; color: #333; background: rgba(255,255,255,200);"));
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button takes its own clicks, so deleting does not also open the preview. It stays hidden
    // until configuration is called with couldDelete.
    auto *del = new QPushButton(QStringLiteral("×"), this);
    del->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #E64340; border-radius: 9px; "
                                      "font-weight: bold; }"));
    connect(del, &QPushButton::clicked, this, &QVRAddFileCell::deleteAction);
    del->hide();
    m_delete = del;
}

// In a cell 70 wide and high the label fills the bottom strip from 52 down, and the delete button
// sits at (50, 2), which leaves a margin of 2 at the top and right.
void QVRAddFileCell::resizeEvent(QResizeEvent *)
{
    m_imageView->setGeometry(rect());
    if (m_name)
        m_name->setGeometry(0, height() - 18, width(), 18);
    if (m_delete)
        m_delete->setGeometry(width() - 20, 2, 18, 18);
}

// Remembers the file first: the late video still is checked against it, and tap and deleteAction
// hand it to the editor.
void QVRAddFileCell::configuration(const QVariant &file, bool couldDelete)
{
    m_file = file;
    if (m_delete)
        m_delete->setVisible(couldDelete);
    if (m_kind == Kind::Image) {
        if (auto p = pictureOf(file))
            m_imageView->setImage(p->thumbnailImage());
    } else if (m_kind == Kind::Video) {
        // Shown at once, and it stays when no still can be made.
        m_imageView->setImage(AttachImages::image(QStringLiteral("vedio_play_back.png")));
        // The still comes later, while the cell lives (it is the context),
        // and only if it still shows this file.
        const QString path = file.toMap().value(kVideoPath).toString();
        NSImageUtil::getVideoThumbnailImage(path, this, [this, path](const QImage &still) {
            if (!still.isNull() && m_file.toMap().value(kVideoPath).toString() == path)
                m_imageView->setImage(still);
        });
    } else if (m_kind == Kind::Attachment) {
        if (auto f = recordOf(file)) {
            FileLogo::setAddFileLogoImage(m_imageView, *f, f->itype);
            // The name strip is for files that are neither picture nor video; for those two it is
            // hidden, though its text is set all the same.
            const bool media = f->isImage() || f->isVedio();
            m_name->setVisible(!media);
            m_name->setText(f->name);
        }
    }
}

// Asks for the button's own hidden flag. isVisible() would also be false whenever a parent is not
// on screen.
bool QVRAddFileCell::deleteVisible() const
{
    return m_delete && !m_delete->isHidden();
}

// A release after dragging off the cell is not a tap.
void QVRAddFileCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

void QVRAddFileCell::tap()
{
    if (!m_editor)
        return;
    switch (m_kind) {
    case Kind::Add:
        m_editor->addAction();
        break;
    case Kind::DeleteMode:
        m_editor->deleteModeAction();
        break;
    default:
        if (m_file.isValid())
            m_editor->previewAction(this);
        break;
    }
}

// The editor rebuilds its cells during this call, this one included, so nothing of the cell may be
// used after it.
void QVRAddFileCell::deleteAction()
{
    if (m_editor)
        m_editor->deleteFile(m_file);
}

QVRAddFileSubView::QVRAddFileSubView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// Takes a list of pictures, a mixed list, or a single picture, video map or file record. A value
// of another type adds nothing, yet the cells are still rebuilt and ChangeCallback still runs;
// only an invalid or null value returns early.
void QVRAddFileSubView::addFile(const QVariant &file)
{
    if (!file.isValid() || file.isNull())
        return;
    if (file.canConvert<QList<QVRImageSelectResultPtr>>() && file.value<QList<QVRImageSelectResultPtr>>().size()) {
        for (const auto &p : file.value<QList<QVRImageSelectResultPtr>>())
            m_files.append(QVariant::fromValue(p));
    } else if (file.typeId() == QMetaType::QVariantList) {
        // This overload of append adds the elements of the list, not the list as one entry.
        m_files.append(file.toList());
    } else if (pictureOf(file) || isVideo(file)) {
        m_files.append(file);
    } else if (auto f = recordOf(file)) {
        // Stored as the typed pointer whichever form came in, so recordOf finds it at its first
        // test.
        m_files.append(QVariant::fromValue(f));
    }
    reloadData();
    if (ChangeCallback)
        ChangeCallback();
}

// Removes each entry equal to the file, so one that was added twice goes twice. Walking from the
// end keeps the indexes still to be visited valid after a removal.
void QVRAddFileSubView::deleteFile(const QVariant &file)
{
    if (file.isValid()) {
        for (qsizetype i = m_files.size() - 1; i >= 0; --i) {
            if (m_files[i] == file)
                m_files.removeAt(i);
        }
    }
    reloadData();
    if (ChangeCallback)
        ChangeCallback();
}

// Counts files plus action tiles. With a limit of 9, three files give 5 items (files, add, delete
// mode) and an empty list gives 1 or 0 by emptyShow. Nine files leave no add tile: 9 items when
// couldEdit is set, otherwise 10 with the delete-mode tile.
int QVRAddFileSubView::numberOfItems() const
{
    const int count = getFilesCount();
    if (count == maxFileCount)
        return couldEdit ? count : count + 1;
    if (count == 0)
        return emptyShow ? 1 : 0;
    return count + 2;
}

// Hides QWidget::size(): here it is the side of one tile, scaled from a layout 320 wide. A
// fileSizeHeight of 60 on a screen 375 wide, with sw_NegativeValue at 0, gives 60 * 375 / 320 =
// 70.3.
double QVRAddFileSubView::size() const
{
    return fileSizeHeight * double(QVRScreen::width() - sw_NegativeValue) / 320.0;
}

double QVRAddFileSubView::height() const
{
    const int items = numberOfItems();
    if (items == 0)
        return 0;
    const int rows = (items + rowCount() - 1) / rowCount();
    return rows * size() + (rows - 1) * kAddFileSpacing + 2 * kInset;
}

// Throws all cells away and builds them anew from m_files, so pointers to cells or their image
// views do not outlast a call.
void QVRAddFileSubView::reloadData()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    const int count = getFilesCount();
    const int items = numberOfItems();
    const int side = int(size());
    // One spacing is added because n tiles have n - 1 gaps: width 320 and side 70 give 305 / 75 =
    // 4 per row. The minimum of 1 prevents a division by zero below while the editor is still
    // narrow or has no width.
    const int perRow = qMax(1, (width() - 2 * kInset + kAddFileSpacing) / (side + kAddFileSpacing));
    for (int i = 0; i < items; ++i) {
        // Files come first, then the add tile unless the limit is reached, then the delete-mode
        // tile. At the limit the item right after the files is therefore delete mode. The order
        // has to match the count from numberOfItems.
        QVRAddFileCell::Kind kind;
        if (i < count) {
            const QVariant &f = m_files[i];
            kind = pictureOf(f) ? QVRAddFileCell::Kind::Image
                   : isVideo(f) ? QVRAddFileCell::Kind::Video
                                : QVRAddFileCell::Kind::Attachment;
        } else if (i == count && count != maxFileCount) {
            kind = QVRAddFileCell::Kind::Add;
        } else {
            kind = QVRAddFileCell::Kind::DeleteMode;
        }
        auto *cell = new QVRAddFileCell(kind, this, this);
        if (i < count)
            cell->configuration(m_files[i], couldDelete);
        // With 4 per row and a side of 70, item 5 lands in column 1 of row 1, at x = 10 + 75 = 85
        // and y = 85.
        cell->setGeometry(kInset + (i % perRow) * (side + kAddFileSpacing), kInset + (i / perRow) * (side + kAddFileSpacing), side,
                          side);
        cell->show();
        m_cells.append(cell);
    }
    setFixedHeight(int(height()));
    // Runs after each rebuild, also after a switch of delete mode, which does not call
    // ChangeCallback.
    if (SelectCallback)
        SelectCallback();
}

// type() is a set of bits, and the sheet follows the order of this table, not that of the bits:
// type 7 gives 拍照, 文件, 相册中选取图片. openSource receives these titles as they are, so they must match
// the ones the opener knows.
QStringList QVRAddFileSubView::sourceForType()
{
    const quint64 t = type();
    QStringList out;
    const QList<QPair<quint64, QString>> order = {{1, QStringLiteral("拍照")},
                                                 {8, QStringLiteral("视频")},
                                                 {4, QStringLiteral("文件")},
                                                 {2, QStringLiteral("相册中选取图片")},
                                                 {16, QStringLiteral("相册中选取视频")}};
    for (const auto &[bit, title] : order) {
        if (t & bit)
            out.append(title);
    }
    return out;
}

// Finds the text field by its object name "textView"; without such a child nothing happens.
void QVRAddFileSubView::resignText()
{
    if (!textViewController)
        return;
    if (QWidget *text = textViewController->findChild<QWidget *>(QStringLiteral("textView")))
        text->clearFocus();
}

void QVRAddFileSubView::addAction()
{
    if (!controller)
        return;
    controller->setFocus();
    // When 拍照 is the only source there is nothing to choose, so the sheet is skipped.
    if (type() == 1) {
        openSource(QStringLiteral("拍照"));
        return;
    }
    resignText();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), sourceForType());
    QPointer<QVRAddFileSubView> self = this;
    QVREventBlockActionSheet::showInView(sheet, controller, [self](int, const QString &title) {
        if (self)
            self->openSource(title);
    });
}

void QVRAddFileSubView::openSource(const QString &title)
{
    if (!controller)
        return;
    QPointer<QVRAddFileSubView> self = this;
    auto add = [self](const QVariant &result) {
        if (self)
            self->addFile(result);
    };
    // Counts the free places when the opener calls it, not when it is made: with a limit of 9 and
    // 7 files held, it offers 2.
    auto room = [self](QVariantMap &options) {
        if (self)
            options.insert(QStringLiteral("QVRMutiSelectMaxCount"), self->maxFileCount - self->getFilesCount());
    };
    // The attachment sheet's entries are the group file sheet's: one place
    // knows which tool each title opens.
    SelectGroupFileTool().opener()(title, controller, room, add);
}

// The result tells whether a picker was opened, not whether anything was added. In the unsigned
// comparison a negative limit becomes a huge number and so never blocks.
bool QVRAddFileSubView::addImage()
{
    if (quint64(getFilesCount()) >= quint64(maxFileCount) || !controller)
        return false;
    resignText();
    QPointer<QVRAddFileSubView> self = this;
    auto tool = std::make_shared<SelectMutiImagesTool>();
    tool->operate(
        controller,
        [self](QVariantMap &options) {
            if (self)
                options.insert(QStringLiteral("QVRMutiSelectMaxCount"), self->maxFileCount - self->getFilesCount());
        },
        [self](const QVariant &result) {
            if (self)
                self->addFile(result);
        });
    return true;
}

bool QVRAddFileSubView::addVideo()
{
    if (quint64(getFilesCount()) >= quint64(maxFileCount) || !controller)
        return false;
    resignText();
    QPointer<QVRAddFileSubView> self = this;
    std::make_shared<SelectVedioTool>()->operate(controller, {}, [self](const QVariant &result) {
        if (self)
            self->addFile(result);
    });
    return true;
}

// Goes straight to the file source, whether or not type() offers it in the sheet.
bool QVRAddFileSubView::addFileFromChooser()
{
    if (quint64(getFilesCount()) >= quint64(maxFileCount) || !controller)
        return false;
    resignText();
    openSource(QStringLiteral("文件"));
    return true;
}

// The rebuild is what shows or hides the delete buttons, since a cell gets their state in
// configuration.
void QVRAddFileSubView::deleteModeAction()
{
    couldDelete = !couldDelete;
    reloadData();
}

void QVRAddFileSubView::previewAction(QVRAddFileCell *cell)
{
    resignText();
    if (ShowImageCallback)
        ShowImageCallback();
    const QVariant file = cell->file();
    if (pictureOf(file)) {
        // Pictures are shown only for a controller that implements the tool owner interface; with
        // another one the tap ends here.
        auto *owner = dynamic_cast<QVRViewControllerToolOwnerDelegate *>(controller.data());
        if (!owner)
            return;
        QVariantList views;
        QVariantList bigs;
        // Collects all pictures of the grid, not just the tapped one. The two lists run in
        // parallel: entry i of both belongs to the same picture, and videos and files are skipped
        // in both.
        for (QVRAddFileCell *c : std::as_const(m_cells)) {
            if (auto p = pictureOf(c->file())) {
                views.append(QVariant::fromValue(static_cast<QObject *>(c->imageView())));
                bigs.append(QVariant::fromValue(p->bigImage()));
            }
        }
        QObject *start = cell->imageView();
        std::make_shared<QVRFewImageShowTool>()->operate(
            controller,
            [start, views, bigs](QVariantMap &options) {
                options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(start));
                options.insert(QStringLiteral("QVRFewImageViews"), views);
                options.insert(QStringLiteral("QVRFewImageURLs"), bigs);
            },
            {});
    } else if (isVideo(file)) {
        auto *player = new MoviePlayerViewController(QUrl::fromLocalFile(file.toMap().value(kVideoPath).toString()));
        player->prepareToPlay();
        controller->presentViewController(player, true);
    } else if (auto f = recordOf(file)) {
        ViewController *preview =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
        if (!preview)
            return;
        // Despite its name, this property carries the whole file record, not an address.
        preview->setProperty("url", QVariant::fromValue(f));
        // Pushing hands the screen over to the navigation controller; without one it has no owner
        // and is deleted here.
        if (NavigationController *nav = controller->navigationController())
            nav->pushViewController(preview, true);
        else
            delete preview;
    }
}

// Saves on the calling thread and passes the editor's own memo, so keys of newly stored pictures
// are remembered for the next save.
void QVRAddFileSubView::saveToStorageForKey(PelmoBaseStorageKeyModel *key)
{
    if (!key)
        return;
    saveDraft(prepare(key), draftText(m_files, &memoOf(this)));
}

// Saves in the background when called on the main thread, otherwise right on the caller's thread.
// In both cases complete runs on the thread that saved, so work on widgets in it must be sent to
// the main thread. With a null key it is not called.
void QVRAddFileSubView::saveToStorageForKey(PelmoBaseStorageKeyModel *key, Callback complete)
{
    if (!key)
        return;
    // The key text and the file list are taken now, so the worker needs neither the key object nor
    // the editor.
    const QString formatKey = prepare(key);
    const QVariantList files = m_files;
    if (QThread::currentThread() != qApp->thread()) {
        // Off the main thread the shared memo must not be touched, so this save runs without one
        // and stores each picture itself.
        saveDraft(formatKey, draftText(files, nullptr));
        if (complete)
            complete();
        return;
    }
    // The pictures this editor already stored are known here, on the main thread.
    KeyMemo known = memoOf(this);
    DispatchQueue::globalQueue()->async([formatKey, files, known, complete]() mutable {
        saveDraft(formatKey, draftText(files, &known));
        if (complete)
            complete();
    });
}

// Adds the draft to what the editor already holds, without emptying it first. The entries go
// through addFile one by one, so a draft of three rebuilds the grid and calls ChangeCallback three
// times.
void QVRAddFileSubView::loadFromStorageForKey(PelmoBaseStorageKeyModel *key)
{
    if (!key)
        return;
    const std::optional<QString> text = TextDraftStorage::load(prepare(key));
    if (!text)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (const QJsonValue &v : o.value(QStringLiteral("images")).toArray()) {
        if (!v.isObject())
            continue;
        const QVariantMap keys = v.toObject().toVariantMap();
        auto picture = std::make_shared<QVRImageSelectResult>();
        auto image = [&](const char *name) {
            const QString k = keys.value(QLatin1String(name)).toString();
            return k.isEmpty() ? QImage() : cache.getImageFromCache(k);
        };
        picture->setThumbnailImage(image("thumbnailImage"));
        picture->setBigImage(image("bigImage"));
        picture->setImage(image("image"));
        if (keys.contains(QStringLiteral("imageCacheKey")))
            picture->setImageCacheKey(keys.value(QStringLiteral("imageCacheKey")).toString());
        // Gives the restored picture its old keys, so the next save reuses the cache entries
        // instead of storing them again. This comes before addFile, whose ChangeCallback may
        // already save.
        memoOf(this).insert(picture.get(), keys);
        addFile(QVariant::fromValue(picture));
    }
    for (const QJsonValue &v : o.value(QStringLiteral("files")).toArray()) {
        if (v.isObject())
            addFile(QVariant::fromValue(QVRJsonModel::objectFromDictionary<PelmoFileModel>(v.toObject().toVariantMap())));
    }
    for (const QJsonValue &v : o.value(QStringLiteral("videos")).toArray()) {
        if (v.isObject())
            addFile(v.toObject().toVariantMap());
    }
}

void QVRAddFileSubView::clearStorageForKey(PelmoBaseStorageKeyModel *key)
{
    if (!key)
        return;
    const QString formatKey = prepare(key);
    // Read before the clear below, after which the keys could no longer be found. If the draft
    // names a and b and the memo knows b, only a is dropped from the cache.
    const QSet<QString> old = draftKeys(TextDraftStorage::load(formatKey));
    TextDraftStorage::clear(formatKey);
    // Pictures the editor still holds keep their entries for a later save.
    QSet<QString> held;
    for (const QVariantMap &m : std::as_const(memoOf(this))) {
        for (const QVariant &k : m)
            held.insert(k.toString());
    }
    for (const QString &k : old) {
        if (!held.contains(k))
            QVRFileCache::shareCache().unStoreDataForKey(k);
    }
}
