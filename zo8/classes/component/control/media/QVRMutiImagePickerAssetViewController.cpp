/*
 * Shows one album folder as a grid of thumbnails, lets the user tick photos up to the picker's
 * limit, and hands the ticked ones to the picker's delegate. The folder is listed on the thread
 * pool as soon as it is set, and loadAssets turns that listing into one wrapper per file. Ticks
 * arrive from the grid's cells and from the review screen, and both end up in the wrappers'
 * selected flag and in m_selectAssets. The grid opens on its end and holds it until the user
 * scrolls, a review opens or a second has passed. Once scrolling rests, thumbnails of the
 * neighbouring screen are read ahead.
 */
#include "QVRMutiImagePickerAssetViewController.h"

#include "QVRMutiImagePickerMarks.h"
#include "QVRMutiImagePickerViewController.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRMutiImagePickerAssetCell.h"

#include "services/MediaLibrary.h"
#include "services/ThumbnailStore.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <utility>

namespace {

const QString kAssetCell = QStringLiteral("QVRMutiImagePickerAssetCell");
constexpr int kToolBarHeight = 44;
// Below the cells' own reads, so that the screen shown comes first.
constexpr int kPrefetchPriority = -1;
// Pool jobs with a higher number start first, so clearing out old thumbnails waits behind queued
// prefetching.
constexpr int kSweepPriority = -2;
constexpr int kPrefetchRestMs = 150;
// Before any cell's read: no cell is made until the listing is in.
constexpr int kListingPriority = 1;

// Falls back to the phone width when there is no key window, so that a cell size can still be
// chosen.
int screenWidth()
{
    Window *window = Window::keyWindow();
    return window ? window->width() : Window::kPhoneWidth;
}

}  // namespace

// A listing taken on the pool or by the view, whichever comes first.
struct QVRMutiImagePickerAssetViewController::EarlyListing {
    QString folder;
    // Whoever turns this from false to true does the reading; the other side either skips it or
    // waits for `done`.
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    QStringList files;
};

QVRMutiImagePickerAssetViewController::QVRMutiImagePickerAssetViewController(QWidget *parent) : ViewController(parent)
{
}

// Call this before the view loads: afterwards it only stores the folder, and the grid keeps its
// content until loadAssets runs again.
void QVRMutiImagePickerAssetViewController::setGroup(const QString &folder)
{
    m_group = folder;
    m_listing.reset();
    // Listing a big album is most of what opening it costs beyond any
    // album's: it runs on the pool while the screen builds its widgets.
    if (folder.isEmpty() || isViewLoaded())
        return;
    // Shared with the job, which captures no `this`: the controller may go away while the folder
    // is still being read.
    auto listing = std::make_shared<EarlyListing>();
    listing->folder = folder;
    m_listing = listing;
    QThreadPool::globalInstance()->start(
        [listing] {
            if (listing->claimed.exchange(true))
                return;
            QStringList files = MediaLibrary::mediaFiles(listing->folder);
            {
                // The files and `done` change under the lock, so a waiter that sees `done` also
                // sees the complete list.
                const std::lock_guard<std::mutex> lock(listing->mutex);
                listing->files = std::move(files);
                listing->done = true;
            }
            listing->ready.notify_all();
        },
        kListingPriority);
}

// Gives the folder's files exactly once per early listing, since the pointer is taken out of
// m_listing first. If the pool job has not claimed the listing, the exchange claims it here and
// the job returns without reading. If it has, this blocks until the job is done, which is no
// longer than the rest of a read already under way.
QStringList QVRMutiImagePickerAssetViewController::takeListing()
{
    const std::shared_ptr<EarlyListing> listing = std::exchange(m_listing, nullptr);
    // Not started on the pool yet (a busy pool): read here, no waiting.
    if (!listing || listing->folder != m_group || !listing->claimed.exchange(true))
        return MediaLibrary::mediaFiles(m_group);
    std::unique_lock<std::mutex> lock(listing->mutex);
    // The predicate covers a job that finished before the wait began, when its notification has
    // already gone by.
    listing->ready.wait(lock, [&] { return listing->done; });
    return std::move(listing->files);
}

QVRMutiImagePickerAssetViewController::~QVRMutiImagePickerAssetViewController()
{
    // Outdates the prefetch jobs still queued: each compares its round with this counter before
    // reading.
    ++*m_prefetchRound;
    if (m_listing)
        m_listing->claimed = true;  // a listing not started yet is not needed
}

// With spacings and insets of 4, five items of 70 take 5*70 + 4*4 + 8 = 374 and fit a width of
// 375. Items of 76 would need 404, leaving four in a row there, but five still fit a width of 414.
QSize QVRMutiImagePickerAssetViewController::itemSizeForScreenWidth(int width)
{
    return width == 375 ? QSize(70, 70) : QSize(76, 76);
}

void QVRMutiImagePickerAssetViewController::viewDidLoad()
{
    m_collectionView = new CollectionView(this);
    m_collectionView->setDelegate(this);
    m_collectionView->setDataSource(this);
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->setItemsPerRow(0);  // as many fixed-size items as fit
    m_collectionView->setItemSize(itemSizeForScreenWidth(screenWidth()));
    m_collectionView->setMinimumInteritemSpacing(4);
    m_collectionView->setMinimumLineSpacing(4);
    m_collectionView->setSectionInset(QMargins(4, 4, 4, 4));
    m_collectionView->registerCell(kAssetCell, [] {
        auto *cell = new QVRMutiImagePickerAssetCell(kAssetCell);
        QVRMutiImagePickerMarks::styleTickButton(cell->selectThumbnail(), 40);
        return cell;
    });
    connect(m_collectionView, &CollectionView::didScroll, this, [this] {
        // The code's own scrolls set m_movingToEnd around themselves; without that flag the first
        // showEnd would end the hold it serves.
        if (!m_movingToEnd)
            m_holdEnd = false;  // the user moved the grid
        schedulePrefetch();
    });
    // Each layout (the first one with the screen's size among them) keeps
    // the end in view until the user moves the grid: it opens on its newest
    // photos from the first frame, with no jump.
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_holdEnd)
            showEnd();
        else
            takeBackCoveredOffset();
    });

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAttribute(Qt::WA_StyledBackground);
    m_toolBar->setStyleSheet(QStringLiteral("#toolBar { background: #F7F7F7; border-top: 1px solid #DDDDDD; }"));
    m_btnReview = new Button(QStringLiteral("预览"), m_toolBar);
    m_btnReview->setObjectName(QStringLiteral("btnReview"));
    m_btnReview->setTitleColor(QColor(0x33, 0x33, 0x33));
    m_btnReview->setTitleColor(QColor(0xBB, 0xBB, 0xBB), Button::Disabled);
    m_btnReview->setAction([this] { preViewAction(); });
    m_btnComplete = new Button(QStringLiteral("完成"), m_toolBar);
    m_btnComplete->setObjectName(QStringLiteral("btnComplete"));
    m_btnComplete->setTitleColor(QVRMutiImagePickerMarks::green());
    m_btnComplete->setTitleColor(QColor(0xBB, 0xBB, 0xBB), Button::Disabled);
    m_btnComplete->setAction([this] { completeAction(); });
    m_backViewCount = new QLabel(m_toolBar);
    QVRMutiImagePickerMarks::styleBadge(m_backViewCount);
    m_labelCount = new QLabel(m_toolBar);
    m_labelCount->setAlignment(Qt::AlignCenter);
    m_labelCount->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 13px;"));

    // Comes after the grid and the tool bar are built: loadAssets fills the grid, and
    // changeSelectCount returns early while the labels do not exist.
    loadAssets();
    changeSelectCount();
    setTitle(QStringLiteral("%1(0/%2)").arg(QFileInfo(m_group).fileName()).arg(m_assets.size()));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [this] { cancelAction(); }, this));
}

void QVRMutiImagePickerAssetViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // A range change that came while this screen was covered could not restore the offset, because
    // that needs a visible view; this is the second chance.
    takeBackCoveredOffset();
    schedulePrefetch();
}

// Puts the grid back where it stood when a review covered it. An offset of -1 means nothing is
// waiting. While the content is still too short for the offset, the value is kept and a later
// range change tries again; setting it early would clamp it to the smaller maximum and lose the
// place.
void QVRMutiImagePickerAssetViewController::takeBackCoveredOffset()
{
    if (m_coveredOffset < 0 || !m_collectionView || !isVisible())
        return;
    QScrollBar *bar = m_collectionView->verticalScrollBar();
    if (bar->maximum() < m_coveredOffset)
        return;  // not yet as tall as when it was covered
    m_movingToEnd = true;
    // The offset is cleared before the bar moves, so a call arriving during the move finds nothing
    // left to restore.
    bar->setValue(std::exchange(m_coveredOffset, -1));
    m_movingToEnd = false;
}

void QVRMutiImagePickerAssetViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the widgets.
    if (!m_collectionView)
        return;
    m_collectionView->setGeometry(0, 0, width(), std::max(0, height() - kToolBarHeight));
    m_toolBar->setGeometry(0, height() - kToolBarHeight, width(), kToolBarHeight);
    // The keys keep their designed widths until their titles need more;
    // the count stays just left of 完成.
    const int reviewWidth = std::max(60, m_btnReview->sizeHint().width());
    const int completeWidth = std::max(52, m_btnComplete->sizeHint().width());
    // For a width of 375 and a key of 52, the key starts at 375 - 8 - 52 = 315 and the count badge
    // covers 291 to 313, leaving a gap of 2.
    const int completeX = width() - 8 - completeWidth;
    m_btnReview->setGeometry(8, 0, reviewWidth, kToolBarHeight);
    m_btnComplete->setGeometry(completeX, 0, completeWidth, kToolBarHeight);
    m_backViewCount->setGeometry(completeX - 24, 11, 22, 22);
    m_labelCount->setGeometry(completeX - 24, 11, 22, 22);
}

// Replaces all wrappers with new ones for the current folder. It also restarts the hold on the end
// and allows one more sweep of kept thumbnails.
void QVRMutiImagePickerAssetViewController::loadAssets()
{
    if (m_group.isEmpty()) {
        m_assets.clear();
        // An unset folder does not count as loaded, which keeps sweepOnce from treating its empty
        // list as an album without photos.
        m_assetsLoaded = false;
    } else {
        m_assets.clear();
        m_assetsLoaded = true;
        for (const QString &file : takeListing()) {
            auto asset = std::make_shared<QVRALAsset>(file);
            asset->setIsFullResolution(m_isDefultFullResolution);
            m_assets.append(asset);
        }
    }
    // The grid opens on the end of the album.
    m_holdEnd = !m_assets.isEmpty();
    if (m_collectionView) {
        m_collectionView->reloadData();
        showEnd();
    }
    m_swept = false;
    schedulePrefetch();
    if (!m_assets.isEmpty()) {
        // One last scroll to the end after a second, by which time the hold is over: later layout
        // changes then leave the grid's place alone. If the user has scrolled or opened a photo
        // before that, m_holdEnd is already false and nothing moves.
        QPointer<QVRMutiImagePickerAssetViewController> guard(this);
        QTimer::singleShot(1000, this, [guard] {
            // The grid shows its end from the first frame; a user who has
            // moved it meanwhile keeps his place.
            if (!guard || !guard->m_holdEnd)
                return;
            guard->m_holdEnd = false;
            guard->showEnd();
        });
    }
}

// Scrolls to the last item under m_movingToEnd, so that didScroll does not take it for the user's
// own scroll. An empty album has no last item and is left alone.
void QVRMutiImagePickerAssetViewController::showEnd()
{
    if (!m_collectionView || m_assets.isEmpty())
        return;
    m_movingToEnd = true;
    m_collectionView->scrollToItem(IndexPath{0, static_cast<int>(m_assets.size()) - 1});
    m_movingToEnd = false;
}

void QVRMutiImagePickerAssetViewController::schedulePrefetch()
{
    if (!m_collectionView)
        return;
    // Once the grid rests: the screen shown is read first, and a scroll in
    // progress reads the cells it brings in.
    if (!m_prefetchTimer) {
        m_prefetchTimer = new QTimer(this);
        m_prefetchTimer->setSingleShot(true);
        m_prefetchTimer->setInterval(kPrefetchRestMs);
        connect(m_prefetchTimer, &QTimer::timeout, this, [this] {
            sweepOnce();
            prefetchNextScreen();
        });
    }
    // Raising the round at every scroll makes queued reads for the former position drop out at
    // once, without waiting for the timer. Restarting the timer then pushes the next prefetch to
    // 150 ms after the last movement.
    ++*m_prefetchRound;
    m_prefetchTimer->start();
}

// Runs at most once per loadAssets, however often the grid comes to rest.
void QVRMutiImagePickerAssetViewController::sweepOnce()
{
    // Kept thumbnails of photos the album no longer holds go, once the
    // screen shown has what it needs.
    if (m_swept || !m_assetsLoaded)
        return;
    m_swept = true;
    QStringList files;
    // Paths are copied out here because the job runs on another thread and must not touch the
    // controller or its wrappers.
    for (const QVRALAssetPtr &asset : std::as_const(m_assets))
        files.append(asset->asset());
    const QString folder = m_group;
    QThreadPool::globalInstance()->start([folder, files] { ThumbnailStore::keepOnly(folder, files); }, kSweepPriority);
}

// Works from the rows now visible and queues one low-priority read per row of the neighbouring
// screen. With rows 40 to 59 visible of 200, moving down reads 60 to 79 and moving up reads 20 to
// 39.
void QVRMutiImagePickerAssetViewController::prefetchNextScreen()
{
    // The screen after the one shown, in the direction of scrolling (the
    // one before at the album's end), is read ahead so that it shows at
    // once; the rest of the album is not touched.
    const quint64 round = ++*m_prefetchRound;
    int first = -1;
    int last = -1;
    for (CollectionViewCell *cell : m_collectionView->visibleCells()) {
        const int row = cell->indexPath().row;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    // No visible cell means no position to read ahead from.
    if (first < 0)
        return;
    const int offset = m_collectionView->verticalScrollBar()->value();
    // Direction is judged against the offset of the previous prefetch, not the last scroll step.
    // An unchanged offset counts as down.
    const bool down = offset >= m_prefetchOffset;
    m_prefetchOffset = offset;
    const int count = last - first + 1;
    const int total = static_cast<int>(m_assets.size());
    // Both ranges are half-open and cut to the album, so either can come out empty.
    const auto below = [&] { return std::pair(last + 1, std::min(total, last + 1 + count)); };
    const auto above = [&] { return std::pair(std::max(0, first - count), first); };
    auto [from, to] = down ? below() : above();
    // At the end of the album, with rows 180 to 199 of 200 visible, `below` is 200 to 200 and
    // empty, so 160 to 179 are read instead. When everything is visible both are empty and the
    // loop does nothing.
    if (from >= to)
        std::tie(from, to) = down ? above() : below();
    // The jobs capture the counter itself rather than the controller, so a stale job can be
    // recognised without reaching into this object.
    const auto current = m_prefetchRound;
    for (int row = from; row < to; ++row) {
        const QString path = m_assets.value(row) ? m_assets.value(row)->asset() : QString();
        if (path.isEmpty())
            continue;
        QThreadPool::globalInstance()->start(
            [current, round, path] {
                // Checked when the job starts, not when it is queued. A read already begun runs to
                // its end.
                if (current->load() == round)
                    ThumbnailStore::thumbnail(path, QVRMutiImagePickerAssetCell::kThumbnailSide);
            },
            kPrefetchPriority);
    }
}

// Brings the badge and both keys in line with m_selectAssets. tick and untick do not call it, so
// their callers here do, or leave it to the review's back callback.
void QVRMutiImagePickerAssetViewController::changeSelectCount()
{
    const qsizetype n = m_selectAssets.size();
    if (!m_labelCount)
        return;
    m_labelCount->setVisible(n > 0);
    m_backViewCount->setVisible(n > 0);
    m_btnComplete->setEnabled(n > 0);
    m_btnReview->setEnabled(n > 0);
    if (n > 0)
        m_labelCount->setText(QString::number(n));
}

void QVRMutiImagePickerAssetViewController::updateTitle()
{
    setTitle(QStringLiteral("%1(%2/%3)").arg(QFileInfo(m_group).fileName()).arg(m_selectAssets.size()).arg(m_assets.size()));
}

// A missing picker or a limit of 0 or less means no limit. With a limit of 9, a ninth tick passes
// because 8 < 9, and a tenth is refused with the alert.
bool QVRMutiImagePickerAssetViewController::mayTickOneMore()
{
    auto *picker = qobject_cast<QVRMutiImagePickerViewController *>(navigationController());
    const qint64 m = picker ? picker->maxSelectCount() : 0;
    if (m <= 0 || m_selectAssets.size() < m)
        return true;
    DialogUtil::showDlgAlert(QStringLiteral("你最多能选择%1张图片").arg(m));
    return false;
}

// A tick is recorded twice: the list serves the counts, the limit and the preview, while the
// wrapper's flag decides what completeAction hands over. Both must change together, or the number
// shown and the result would differ.
void QVRMutiImagePickerAssetViewController::tick(const QVRALAssetPtr &asset)
{
    if (!asset)
        return;
    m_selectAssets.append(asset);
    asset->setSelected(true);
    updateTitle();
}

void QVRMutiImagePickerAssetViewController::untick(const QVRALAssetPtr &asset)
{
    if (!asset)
        return;
    asset->setSelected(false);
    // removeAll compares the shared pointers, so it takes out this very wrapper, including any
    // repeated entry, and does nothing when it is not listed.
    m_selectAssets.removeAll(asset);
    updateTitle();
}

int QVRMutiImagePickerAssetViewController::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView) Q_UNUSED(section)
    return m_assets.size();
}

CollectionViewCell *QVRMutiImagePickerAssetViewController::cellForItem(CollectionView *collectionView,
                                                                        const IndexPath &indexPath)
{
    // The cast is unchecked and relies on kAssetCell being registered in viewDidLoad with a
    // factory that makes this cell class.
    auto *cell = static_cast<QVRMutiImagePickerAssetCell *>(collectionView->dequeueReusableCell(kAssetCell));
    cell->setDelegate(this);
    // value() yields a null wrapper for a row outside the list instead of failing.
    cell->configuration(m_assets.value(indexPath.row));
    return cell;
}

void QVRMutiImagePickerAssetViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The grid keeps no selection: ticks live in the wrappers.
    collectionView->deselectItem(indexPath);
    // The cast also covers a null cell, in which case the tap has no further effect.
    if (auto *cell = qobject_cast<QVRMutiImagePickerAssetCell *>(collectionView->cellForItem(indexPath)))
        cell->imageLook();
}

bool QVRMutiImagePickerAssetViewController::coundSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell)
{
    Q_UNUSED(asset) Q_UNUSED(cell)
    return mayTickOneMore();
}

void QVRMutiImagePickerAssetViewController::selectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell)
{
    Q_UNUSED(cell)
    tick(asset);
    changeSelectCount();
}

void QVRMutiImagePickerAssetViewController::unSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell)
{
    Q_UNUSED(cell)
    untick(asset);
    changeSelectCount();
}

// Opens the review on the whole album at the tapped photo, unlike the preview key, which pages
// through the ticked ones. indexOf gives -1 for a wrapper that is no longer listed, and the review
// then starts at page 0.
void QVRMutiImagePickerAssetViewController::lookImageWithAsset(const QVRALAssetPtr &asset,
                                                               QVRMutiImagePickerAssetCell *cell)
{
    Q_UNUSED(cell)
    openReview(m_assets, std::max<qsizetype>(0, m_assets.indexOf(asset)));
}

void QVRMutiImagePickerAssetViewController::preViewAction()
{
    // A copy of the list goes in, because unticking in the review removes entries from
    // m_selectAssets while its pages are on show.
    openReview(QList<QVRALAssetPtr>(m_selectAssets), 0);
}

// Shared way into the review, with this controller as its delegate. Ticks made there come back
// through the review methods below; the grid and the tool bar catch up when the user goes back.
void QVRMutiImagePickerAssetViewController::openReview(const QList<QVRALAssetPtr> &pages, qint64 firstPage)
{
    // The place the user sees is taken back on return; opening a photo ends
    // the hold on the end, so no late scroll moves the covered grid.
    if (m_collectionView) {
        m_coveredOffset = m_collectionView->verticalScrollBar()->value();
        m_holdEnd = false;
    }
    auto *review = new QVRMutiImageReviewController();
    review->setAssets(pages);
    review->setFirstPage(static_cast<quint64>(firstPage));
    review->setDelegate(this);
    QPointer<QVRMutiImagePickerAssetViewController> guard(this);
    // The review's ticks changed wrappers, list and title only, so the cells are reloaded and the
    // badge and keys refreshed here. The guard covers a callback that outlives this controller.
    review->setBackActionCallback([guard](QObject *) {
        if (!guard)
            return;
        guard->m_collectionView->reloadData();
        guard->changeSelectCount();
    });
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(review, true);
}

// Hands over the ticked photos in the order they were ticked. The walk over m_assets finds them in
// album order: rows 2, 5 and 9, ticked as 9, 2, 5, are collected as 2, 5, 9 and sorted back to 9,
// 2, 5 by selectOrder. Dismissing the picker is left to the delegate, and without a picker or a
// delegate nothing happens.
void QVRMutiImagePickerAssetViewController::completeAction()
{
    QList<QVRALAssetPtr> picked;
    for (const QVRALAssetPtr &asset : std::as_const(m_assets))
        if (asset->selected())
            picked.append(asset);
    std::stable_sort(picked.begin(), picked.end(),
                     [](const QVRALAssetPtr &a, const QVRALAssetPtr &b) { return a->selectOrder() < b->selectOrder(); });
    auto *picker = qobject_cast<QVRMutiImagePickerViewController *>(navigationController());
    if (!picker)
        return;
    if (auto delegate = picker->pickerDelegate())
        delegate->didFinishPickingAssets(picker, picked);
}

// Goes through the picker, which owns the cancelling; outside a picker the key does nothing.
void QVRMutiImagePickerAssetViewController::cancelAction()
{
    auto *picker = qobject_cast<QVRMutiImagePickerViewController *>(navigationController());
    if (!picker)
        return;
    picker->cancelPicking();
}

// The same limit as in the grid, counted over the same list, so ticks made in either place add up.
bool QVRMutiImagePickerAssetViewController::reviewCouldSelect(QVRMutiImageReviewController *review,
                                                              const QVRALAssetPtr &asset)
{
    Q_UNUSED(review) Q_UNUSED(asset)
    return mayTickOneMore();
}

void QVRMutiImagePickerAssetViewController::reviewDidSelect(QVRMutiImageReviewController *review,
                                                            const QVRALAssetPtr &asset)
{
    Q_UNUSED(review)
    // The review has stamped the wrapper already; stamping again would only
    // move it later, so the list and the title follow here.
    m_selectAssets.append(asset);
    updateTitle();
}

// untick clears the wrapper's flag even if the review has done so already; the list and the title
// are what must follow. The badge waits for the back callback.
void QVRMutiImagePickerAssetViewController::reviewDidUnSelect(QVRMutiImageReviewController *review,
                                                              const QVRALAssetPtr &asset)
{
    Q_UNUSED(review)
    untick(asset);
}

// Returns the live count, so an answer given after reviewDidSelect or reviewDidUnSelect already
// includes that change.
qint64 QVRMutiImagePickerAssetViewController::reviewSelectCountChange(QVRMutiImageReviewController *review)
{
    Q_UNUSED(review)
    return m_selectAssets.size();
}

// Finishes straight from the review with the result the 完成 key would give. The check that
// something is ticked sits in that key's enabled state, not in completeAction, so the list handed
// over from here can be empty.
void QVRMutiImagePickerAssetViewController::reviewFinishAction(QVRMutiImageReviewController *review)
{
    Q_UNUSED(review)
    completeAction();
}
