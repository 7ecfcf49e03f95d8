/*
 * Runs a picker as a navigation stack whose root screen is either a grid of one folder's media or
 * a camera page. Whatever the user picks goes to MediaPickerScreen, which may push the crop screen
 * for a picture and then calls the handler once; later answers are dropped. The screens hold the
 * picker through a QPointer, so that most callbacks can check that it is still there before
 * answering. Thumbnails and video lengths are read on the global thread pool, but the grid's
 * caches are touched on the GUI thread alone and need no lock.
 */
#include "LocalMediaPicker.h"

#include "FfmpegTool.h"
#include "MediaLibrary.h"
#include "ThumbnailStore.h"
#include "foundation/AppFolders.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

#include <QApplication>
#include <QCamera>
#include <QComboBox>
#include <QDateTime>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWheelEvent>

namespace {

const QString kGridCell = QStringLiteral("MediaLibraryCell");
constexpr int kThumbnailSide = 160;

// One tile of the grid: the picture fills the cell and the badge lies over its bottom edge. Cells
// are reused, so cellForItem has to set the image and the badge's visibility on each use.
class MediaLibraryCell : public CollectionViewCell {
public:
    MediaLibraryCell() : CollectionViewCell(kGridCell)
    {
        image = new ImageView(contentView());
        image->setContentMode(ImageView::ContentMode::AspectFill);
        badge = new Label(contentView());
        badge->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,110); padding: 0 3px;"));
        badge->hide();
    }
    // Both children are placed by hand, as no layout manages them. The badge is a strip 18 high
    // along the bottom: in a cell 90 high it starts at y 72.
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        image->setGeometry(contentView()->rect());
        badge->setGeometry(0, contentView()->height() - 18, contentView()->width(), 18);
    }
    ImageView *image;
    Label *badge;
};

// A video's mark: its length in whole seconds, cut, as the video tools report it.
QString videoBadge(qint64 durationMs)
{
    // A negative length means that it is not known, or not read yet, so just the mark is shown.
    if (durationMs < 0)
        return QStringLiteral("▶");
    // 65999 ms gives 65 s and so "1:05". Hours are not split off: 3725000 ms reads "62:05".
    const qint64 seconds = durationMs / 1000;
    return QStringLiteral("▶ %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Draws the chooser's folder with its path cut at the start, so that the
// folder's own name stays whole at a phone's width (the chooser cuts it in
// the middle). The text drawn is kept on the box as "shownText".
class FolderNameKeeper : public QObject {
public:
    using QObject::QObject;
    // Replaces the combo box's own painting. Returning true for the paint event keeps the box from
    // drawing its middle-cut text over this one; other events pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || event->type() != QEvent::Paint)
            return false;
        QStylePainter painter(combo);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        option.iconSize = combo->iconSize();
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        // The style is asked for the text area, since the arrow and the frame take a share of the
        // width that differs between styles.
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // An icon takes its width and a gap of 4 from the text: a field 200 wide with an icon 16
        // wide leaves 180.
        const int room = field.width() - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
        option.currentText = combo->fontMetrics().elidedText(combo->currentText(), Qt::ElideLeft, room);
        combo->setProperty("shownText", option.currentText);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        return true;
    }
};

}  // namespace

// --- LocalMediaPicker

bool LocalMediaPicker::isSourceTypeAvailable(SourceType type) const
{
    Q_UNUSED(type)
    // Without a camera device the camera source chooses a file instead.
    return true;
}

// Just the two values below restrict the camera; an unset preference or any other text counts as
// authorized.
MediaPicker::Authorization LocalMediaPicker::cameraAuthorizationStatus() const
{
    const QString value = UserDefaults::standardUserDefaults().stringForKey(cameraAccessPreferenceKey());
    if (value == QLatin1String("denied"))
        return Authorization::Denied;
    if (value == QLatin1String("restricted"))
        return Authorization::Restricted;
    return Authorization::Authorized;
}

// With no presenter the screen is made and returned but not shown, which leaves showing it to the
// caller.
ViewController *LocalMediaPicker::present(ViewController *presenter, const Request &request, Handler handler)
{
    auto *picker = new MediaPickerScreen(request, std::move(handler));
    if (presenter)
        presenter->presentViewController(picker, true);
    return picker;
}

// --- MediaPickerScreen

MediaPickerScreen::MediaPickerScreen(const MediaPicker::Request &request, MediaPicker::Handler handler)
    : NavigationController(nullptr), m_request(request), m_handler(std::move(handler))
{
    ViewController *root = nullptr;
    if (request.sourceType == MediaPicker::SourceType::Camera)
        root = new MediaCameraScreen(this);
    else
        root = new MediaLibraryGridScreen(this);
    setViewControllers({root});
}

// A null image is ignored without an answer, so the picker stays open. With editing on, the answer
// comes later from the crop screen's button, which calls finish itself.
void MediaPickerScreen::pickImage(const QImage &image)
{
    if (image.isNull())
        return;
    if (m_request.allowsEditing) {
        pushViewController(new MediaCropScreen(this, image), true);
        return;
    }
    MediaPicker::Result result;
    result.cancelled = false;
    result.originalImage = image;
    finish(result);
}

// Movies skip the crop screen even when editing is on, and are answered as a path, not as loaded
// data. An empty path gives no answer.
void MediaPickerScreen::pickMovie(const QString &path)
{
    if (path.isEmpty())
        return;
    MediaPicker::Result result;
    result.cancelled = false;
    result.mediaPath = path;
    finish(result);
}

void MediaPickerScreen::finish(const MediaPicker::Result &result)
{
    if (m_answered)
        return;
    // Set before the handler runs, so that a second answer, made from inside the handler or by a
    // recorder that stops late, is dropped.
    m_answered = true;
    if (m_handler)
        m_handler(result, this);
}

// Answers with a Result as constructed; the picking paths, by contrast, clear the cancelled flag
// themselves. After an answer this does nothing.
void MediaPickerScreen::cancel()
{
    finish(MediaPicker::Result());
}

// --- MediaLibraryGridScreen

MediaLibraryGridScreen::MediaLibraryGridScreen(MediaPickerScreen *picker) : m_picker(picker) {}

// Builds the grid and then fills it. The cell maker, the data source and the delegate must be in
// place before reloadData, which leads to the calls that use them.
void MediaLibraryGridScreen::viewDidLoad()
{
    const bool movies = m_picker && m_picker->request().mediaType == MediaPicker::MediaType::Movie;
    setTitle(movies ? QStringLiteral("视频") : QStringLiteral("照片"));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [this] {
        if (m_picker)
            m_picker->cancel();
    }, this));
    m_collection = new CollectionView(this);
    m_collection->setItemsPerRow(4);
    m_collection->setMinimumInteritemSpacing(2);
    m_collection->setMinimumLineSpacing(2);
    m_collection->setSectionInset(QMargins(2, 2, 2, 2));
    m_collection->setBackgroundColor(Qt::white);
    m_collection->registerCell(kGridCell, [] { return new MediaLibraryCell(); });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    const QString folder = m_picker ? m_picker->request().libraryFolder : QString();
    // Listed once, when the screen loads. Rows are indexes into this list, so it must be filled
    // before the reload and must keep its order while the grid shows it.
    m_files = MediaLibrary::mediaFiles(folder, movies ? MediaLibrary::Videos : MediaLibrary::Pictures);
    m_collection->reloadData();
    // Kept thumbnails of photos the folder no longer holds go, after the
    // cells' own reads.
    QThreadPool::globalInstance()->start(
        [folder] { ThumbnailStore::keepOnly(folder, MediaLibrary::mediaFiles(folder)); }, -1);
    if (MediaLibrary::authorization(folder) == MediaLibrary::Authorization::Denied) {
        auto *notice = new Label(QStringLiteral("此应用程序没有权限来访问你的照片或视频。"), this);
        notice->setAlignment(Qt::AlignCenter);
        notice->setGeometry(0, 200, width(), 50);
    }
}

void MediaLibraryGridScreen::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the collection, hence the check.
    if (m_collection)
        m_collection->setGeometry(rect());
}

int MediaLibraryGridScreen::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView) Q_UNUSED(section)
    return m_files.size();
}

// Fills a cell from the caches and starts a read when the thumbnail is not there yet. The read
// later updates the visible cell directly, without a reload.
CollectionViewCell *MediaLibraryGridScreen::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The cast holds because MediaLibraryCell is the one class registered under this name.
    auto *cell = static_cast<MediaLibraryCell *>(collectionView->dequeueReusableCell(kGridCell));
    const QString path = m_files.value(indexPath.row);
    const auto found = m_thumbnails.constFind(path);
    // A reused cell still shows its former picture, so a null image clears it while the right one
    // loads.
    cell->image->setImage(found == m_thumbnails.constEnd() ? QImage() : *found);
    if (found == m_thumbnails.constEnd())
        loadThumbnail(path);
    const bool video = MediaLibrary::isVideo(path);
    cell->badge->setVisible(video);
    // Until the length has been read, the missing entry gives -1 and the badge shows the bare
    // mark.
    if (video)
        cell->badge->setText(videoBadge(m_durations.value(path, -1)));
    return cell;
}

// Reads one file's thumbnail, and a video's length, away from the GUI thread. A path is never
// taken out of m_loading, so each file is read at most once in this screen's life, however often
// its cell scrolls by.
void MediaLibraryGridScreen::loadThumbnail(const QString &path)
{
    if (m_loading.contains(path))
        return;
    m_loading.insert(path);
    // The worker only carries this pointer along. It is tested and used back on the GUI thread,
    // where the screen lives, so the screen cannot vanish between the test and the use.
    QPointer<MediaLibraryGridScreen> guard(this);
    QThreadPool::globalInstance()->start([guard, path] {
        const QImage thumbnail = ThumbnailStore::thumbnail(path, kThumbnailSide);
        const qint64 durationMs = MediaLibrary::isVideo(path) ? FfmpegTool::durationMs(path) : -1;
        // Posted to the application object, not to the screen, because the screen may be gone by
        // the time the worker ends.
        QMetaObject::invokeMethod(
            qApp,
            [guard, path, thumbnail, durationMs] {
                if (!guard)
                    return;
                // A null thumbnail is stored too. The entry then counts as found, and cellForItem
                // does not ask for the file again.
                guard->m_thumbnails.insert(path, thumbnail);
                guard->m_durations.insert(path, durationMs);
                // The row is looked up by path, as the cell that started the read may show another
                // file by now. A row without a cell at the moment is skipped; it takes the picture
                // from the cache when it is next filled.
                const int row = guard->m_files.indexOf(path);
                if (row >= 0 && guard->m_collection)
                    if (auto *cell = static_cast<MediaLibraryCell *>(guard->m_collection->cellForItem(IndexPath{0, row}))) {
                        cell->image->setImage(thumbnail);
                        cell->badge->setText(videoBadge(durationMs));
                    }
            },
            Qt::QueuedConnection);
    });
}

void MediaLibraryGridScreen::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(collectionView)
    choose(indexPath.row);
}

// An index outside the list gives an empty path and is ignored. A video is handed on as a path,
// while a picture is decoded here at full size, on the GUI thread.
void MediaLibraryGridScreen::choose(int index)
{
    const QString path = m_files.value(index);
    if (path.isEmpty() || !m_picker)
        return;
    if (MediaLibrary::isVideo(path)) {
        m_picker->pickMovie(path);
        return;
    }
    const QImage image = MediaLibrary::fullResolutionImage(path);
    // The grid stays open after a failed decode, so the user can choose another picture.
    if (image.isNull()) {
        Log::warning(QStringLiteral("The chosen picture does not decode"));
        return;
    }
    m_picker->pickImage(image);
}

// --- MediaCropScreen

MediaCropScreen::MediaCropScreen(MediaPickerScreen *picker, const QImage &image) : m_picker(picker), m_image(image)
{
    setTitle(QStringLiteral("移动和缩放"));
    setStyleSheet(QStringLiteral("background: black;"));
    // The answer carries both the untouched picture and the cropped square, so the handler can use
    // either.
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("选取"), [this] {
        if (!m_picker)
            return;
        MediaPicker::Result result;
        result.cancelled = false;
        result.originalImage = m_image;
        result.editedImage = croppedImage();
        m_picker->finish(result);
    }, this));
}

// The square is centred with a margin of 10 on the shorter side: a view of 375 by 667 gives a side
// of 355 at (10, 156). The lower bound of 1 keeps the side positive in a tiny view, since scales
// are derived from it.
QRectF MediaCropScreen::cropFrame() const
{
    const qreal side = std::max(1, std::min(width(), height()) - 20);
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

void MediaCropScreen::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Once the user has moved or scaled the picture, a resize keeps that placement and only pulls
    // it back into bounds.
    if (m_placed) {
        clamp();
        return;
    }
    // Until the user moves it, the picture fills the square, centred.
    const QRectF frame = cropFrame();
    // The larger ratio makes the picture cover the square both ways. For 4000 by 3000 and a side
    // of 355 the ratios are 0.089 and 0.118; 0.118 gives about 473 by 355, while the smaller one
    // would leave empty bands.
    m_scale = std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
    m_origin = frame.center() - QPointF(m_image.width() * m_scale / 2.0, m_image.height() * m_scale / 2.0);
}

// Keeps the square fully covered by the picture, which croppedImage relies on. The scale is
// settled first, because the bounds of the origin follow from the scaled size.
void MediaCropScreen::clamp()
{
    const QRectF frame = cropFrame();
    const qreal minScale = std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
    // A very small picture can need more than 8 just to cover the square: 20 pixels for a side of
    // 355 need 17.75. The upper bound rises with it, as std::clamp requires ordered bounds.
    m_scale = std::clamp(m_scale, minScale, std::max(minScale, 8.0));
    const qreal w = m_image.width() * m_scale;
    const qreal h = m_image.height() * m_scale;
    // The left edge may not pass the square's left, nor the right edge its right. With the square
    // from 10 to 365 and a width of 473, x stays between -108 and 10.
    m_origin.setX(std::clamp(m_origin.x(), frame.right() - w, frame.left()));
    m_origin.setY(std::clamp(m_origin.y(), frame.bottom() - h, frame.top()));
}

void MediaCropScreen::moveBy(const QPointF &offset)
{
    m_placed = true;
    m_origin += offset;
    clamp();
    update();
}

// Finds the picture's point under the square's centre, changes the scale, and moves the origin so
// that this point is under the centre again. The bounds are applied last and may still shift it.
void MediaCropScreen::scaleBy(qreal factor)
{
    const QPointF centre = cropFrame().center();
    // Must be worked out with the old scale. With centre x 187.5, origin x -49.2 and scale 0.1183
    // it is pixel 2000; a factor of 1.1 then puts the origin at about -72.8.
    const QPointF inImage = (centre - m_origin) / m_scale;
    m_placed = true;
    m_scale *= factor;
    m_origin = centre - inImage * m_scale;
    clamp();
    update();
}

// Maps the square from view coordinates back to picture pixels, so the result does not depend on
// the screen's resolution. For the 4000 by 3000 picture as first placed, the side is 3000 and the
// corner is (500, 0).
QImage MediaCropScreen::croppedImage() const
{
    if (m_image.isNull() || m_scale <= 0)
        return {};
    const QRectF frame = cropFrame();
    // A square in the picture's pixels, kept inside the picture.
    const int side = std::min({qRound(frame.width() / m_scale), m_image.width(), m_image.height()});
    const QPointF topLeft = (frame.topLeft() - m_origin) / m_scale;
    // Rounding can push the corner a pixel past the edge. The side is no larger than the picture,
    // so the upper bound is never negative.
    const int x = std::clamp(qRound(topLeft.x()), 0, m_image.width() - side);
    const int y = std::clamp(qRound(topLeft.y()), 0, m_image.height() - side);
    return m_image.copy(x, y, side, side);
}

void MediaCropScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(m_origin, QSizeF(m_image.width() * m_scale, m_image.height() * m_scale)), m_image);
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath square;
    square.addRect(cropFrame());
    // Darkens everything but the square: the square is cut out of the full area, and the rest is
    // painted half transparent over the picture.
    painter.fillPath(outside.subtracted(square), QColor(0, 0, 0, 150));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(cropFrame());
}

// Sets the start of a drag. Each move event then passes on just the step since the last one, so
// m_lastPos must be renewed after every move.
void MediaCropScreen::mousePressEvent(QMouseEvent *event)
{
    m_lastPos = event->position();
}

void MediaCropScreen::mouseMoveEvent(QMouseEvent *event)
{
    moveBy(event->position() - m_lastPos);
    m_lastPos = event->position();
}

void MediaCropScreen::wheelEvent(QWheelEvent *event)
{
    // The two factors are inverses, so a step in and a step out give the old scale again, unless a
    // bound was reached.
    scaleBy(event->angleDelta().y() > 0 ? 1.1 : 1.0 / 1.1);
}

// --- MediaCameraScreen

MediaCameraScreen::MediaCameraScreen(MediaPickerScreen *picker) : m_picker(picker) {}

// Stops the device while the session and the capture objects still exist; as children of this
// screen they are deleted after this body.
MediaCameraScreen::~MediaCameraScreen()
{
    if (m_camera)
        m_camera->stop();
}

void MediaCameraScreen::viewDidLoad()
{
    setTitle(QStringLiteral("相机"));
    setStyleSheet(QStringLiteral("background: black; color: white;"));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [this] {
        // The recorder's signals are cut before the answer, so a recording that ends while the
        // picker closes does not come back as a movie.
        if (m_recorder)
            m_recorder->disconnect(this);
        if (m_picker)
            m_picker->cancel();
    }, this));
    m_preview = new ImageView(this);
    m_preview->setContentMode(ImageView::ContentMode::AspectFit);
    const bool movie = m_picker && m_picker->request().mediaType == MediaPicker::MediaType::Movie;
    m_shutter = new Button(movie ? QStringLiteral("录制") : QStringLiteral("拍照"), this);
    m_shutter->setTitleColor(Qt::white);
    m_shutter->setAction([this] { shutter(); });
    // Without a video input m_camera stays null, and viewDidAppear and shutter go by that to open
    // the file chooser.
    if (!QMediaDevices::videoInputs().isEmpty())
        startCamera();
}

void MediaCameraScreen::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (m_preview)
        m_preview->setGeometry(0, 0, width(), std::max(0, height() - 80));
    if (m_shutter)
        m_shutter->setGeometry((width() - 120) / 2, height() - 70, 120, 60);
    if (m_chooser)
        m_chooser->setGeometry(rect());
}

void MediaCameraScreen::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (!m_camera && !m_choosing) {
        // Opens the chooser by itself just once, even if the screen appears again. The timer puts
        // it off until this call has returned, and is dropped if the screen is destroyed first.
        m_choosing = true;
        QTimer::singleShot(0, this, [this] { chooseFile(); });
    }
}

// Wires the device to the preview and to one output: a still capture for pictures or a recorder
// for movies. The other pointer stays null, and shutter chooses its action by that.
void MediaCameraScreen::startCamera()
{
    const MediaPicker::Request request = m_picker->request();
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    const auto wanted = request.cameraDevice == MediaPicker::CameraDevice::Front ? QCameraDevice::FrontFace
                                                                                 : QCameraDevice::BackFace;
    // The default device remains when no input reports the wanted side.
    for (const QCameraDevice &input : QMediaDevices::videoInputs())
        if (input.position() == wanted)
            device = input;
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_session->setCamera(m_camera);
    auto *sink = new QVideoSink(this);
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_preview->setImage(frame.toImage());
    });
    m_session->setVideoSink(sink);
    if (request.mediaType == MediaPicker::MediaType::Image) {
        m_imageCapture = new QImageCapture(this);
        m_session->setImageCapture(m_imageCapture);
        connect(m_imageCapture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) {
            if (m_picker)
                m_picker->pickImage(image);
        });
    } else {
        m_recorder = new QMediaRecorder(this);
        m_session->setRecorder(m_recorder);
        QMediaFormat format(QMediaFormat::MPEG4);
        m_recorder->setMediaFormat(format);
        m_limit = new QTimer(this);
        m_limit->setSingleShot(true);
        connect(m_limit, &QTimer::timeout, this, [this] { m_recorder->stop(); });
        // The single place where a recording is answered, whether the shutter or the time limit
        // stopped it. The path is read from the recorder, as the actual location can differ from
        // the requested one.
        connect(m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::StoppedState && m_picker)
                m_picker->pickMovie(m_recorder->actualLocation().toLocalFile());
        });
    }
    m_camera->start();
}

// For movies this works as a switch: the first press starts a recording and the next one stops it.
// Neither answers directly; pictures and movies arrive through the signals connected in
// startCamera.
void MediaCameraScreen::shutter()
{
    if (!m_camera) {
        chooseFile();
        return;
    }
    if (m_imageCapture) {
        m_imageCapture->capture();
        return;
    }
    if (!m_recorder)
        return;
    if (m_recorder->recorderState() == QMediaRecorder::RecordingState) {
        m_recorder->stop();
        return;
    }
    const QString folder = AppFolders::temporary();
    AppFolders::ensureFolder(folder);
    // The time in milliseconds sets the names of successive recordings apart.
    m_recorder->setOutputLocation(QUrl::fromLocalFile(
        folder + QStringLiteral("/capture-%1.mp4").arg(QDateTime::currentMSecsSinceEpoch())));
    m_recorder->record();
    m_shutter->setTitle(QStringLiteral("停止"));
    const double limit = m_picker->request().videoMaximumDuration;
    // The limit is in seconds and the timer takes milliseconds: 15.5 becomes 15500. Zero or less
    // means no limit.
    if (limit > 0)
        m_limit->start(static_cast<int>(limit * 1000));
}

void MediaCameraScreen::chooseFile()
{
    if (!m_picker)
        return;
    // The shutter button leads here again when there is no camera; the chooser already made is
    // brought back, with its folder and its connections.
    if (m_chooser) {
        m_chooser->show();
        m_chooser->raise();
        return;
    }
    const MediaPicker::Request request = m_picker->request();
    const bool movie = request.mediaType == MediaPicker::MediaType::Movie;
    const QString filter = movie ? QStringLiteral("视频 (*.mp4 *.mov *.m4v *.3gp *.webm *.mkv *.avi)")
                                 : QStringLiteral("图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)");
    const QString folder = !request.libraryFolder.isEmpty()
                               ? request.libraryFolder
                               : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A phone has no windows besides the app's: the chooser stands in for
    // the camera inside this screen, under its title.
    auto *chooser = new QFileDialog(this, movie ? QStringLiteral("选择视频") : QStringLiteral("选择图片"), folder, filter);
    chooser->setObjectName(QStringLiteral("cameraFileChooser"));
    // Drawn as a page of its own, not in the dark of the camera's screen.
    chooser->setAutoFillBackground(true);
    chooser->setStyleSheet(QStringLiteral("QWidget { background: white; color: black; }"));
    // A dialog is a window of its own even with a parent. This makes it a plain child, placed by
    // setGeometry here and in resizeEvent.
    chooser->setWindowFlags(Qt::Widget);
    // A picker only reads; the type reads "图片" or "视频" without its
    // patterns, which a phone's width cuts.
    chooser->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons
                        | QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setViewMode(QFileDialog::List);
    chooser->setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    chooser->setLabelText(QFileDialog::FileName, QStringLiteral("文件"));
    chooser->setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    chooser->setLabelText(QFileDialog::Accept, QStringLiteral("选取"));
    chooser->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // The places column leaves no room for the files at a phone's width, and
    // the folder, list and detail buttons none for the folder's path.
    for (const char *name : {"sidebar", "newFolderButton", "listModeButton", "detailModeButton"})
        if (QWidget *part = chooser->findChild<QWidget *>(QString::fromLatin1(name)))
            part->hide();
    // These parts are found by the object names inside Qt's own dialog, which exist only because
    // the native one is turned off. A part that is not found is left as it is. The filter belongs
    // to the combo box and is deleted with it.
    if (auto *folder = chooser->findChild<QComboBox *>(QStringLiteral("lookInCombo")))
        folder->installEventFilter(new FolderNameKeeper(folder));
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString &path) { takeFile(path); });
    connect(chooser, &QFileDialog::rejected, this, [this] {
        if (m_picker)
            m_picker->cancel();
    });
    m_chooser = chooser;
    setTitle(movie ? QStringLiteral("相机 · 选择视频") : QStringLiteral("相机 · 选择图片"));
    chooser->setGeometry(rect());
    chooser->show();
    chooser->raise();
    if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        // Completions go into the field itself: their list would be a
        // window of its own over the app's.
        if (QCompleter *completer = name->completer())
            completer->setCompletionMode(QCompleter::InlineCompletion);
        name->setFocus();
    }
}

// Ends the file path of the camera screen. A movie is passed on unread, while a picture has to
// decode first.
void MediaCameraScreen::takeFile(const QString &path)
{
    if (!m_picker)
        return;
    if (path.isEmpty()) {
        m_picker->cancel();
        return;
    }
    if (m_picker->request().mediaType == MediaPicker::MediaType::Movie) {
        m_picker->pickMovie(path);
        return;
    }
    const QImage image = MediaLibrary::fullResolutionImage(path);
    if (image.isNull()) {
        Log::warning(QStringLiteral("The chosen picture does not decode"));
        // A picture that does not decode ends the picker as cancelled, unlike in the grid, which
        // stays open.
        m_picker->cancel();
        return;
    }
    m_picker->pickImage(image);
}
