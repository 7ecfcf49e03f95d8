/*
 * Plays one movie address on a black screen, painting the decoded frames in a plain widget of its
 * own. viewDidLoad prepares the player and connects it through a video sink to the frame view;
 * playback starts when the screen has appeared and stops when it is about to go. The close button
 * and the Escape and Back keys share finish(), which hands the dismissal to the presenting
 * controller.
 */
#include "MoviePlayerViewController.h"

#include <QAudioOutput>
#include <QImage>
#include <QKeyEvent>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPushButton>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The current frame, fitted into the view on black.
class MovieFrameView : public QWidget {
public:
    explicit MovieFrameView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void showFrame(const QVideoFrame &frame)
    {
        // The frame is kept as an image so that the widget can repaint itself, after a resize for
        // example, without a new frame arriving.
        m_frame = frame.toImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_frame.isNull())
            return;
        QSize fitted = m_frame.size();
        // A 1920 x 1080 frame in a view of 320 x 436 becomes 320 x 180 and is centred, leaving
        // black above and below.
        fitted.scale(size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_frame);
    }

private:
    QImage m_frame;
};

}  // namespace

MoviePlayerViewController::MoviePlayerViewController(const QUrl &contentURL, QWidget *parent)
    : ViewController(parent), m_url(contentURL)
{
}

MoviePlayerViewController::~MoviePlayerViewController() = default;

// An empty address has no scheme and is refused like any unsupported one.
bool MoviePlayerViewController::isPlayable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void MoviePlayerViewController::prepareToPlay()
{
    // Callers may prepare before the view loads, and viewDidLoad calls this again; the check keeps
    // the first player.
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    // No sound device, no sound: the media backend's audio thread writes
    // into the device it could not open and takes the program down.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    // A refused address leaves a player without a source, so player() and the sink connection
    // still work.
    if (isPlayable(m_url))
        m_player->setSource(m_url);
}

void MoviePlayerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("MoviePlayerViewController { background: black; }"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Must come before setVideoSink below, which needs m_player to exist.
    prepareToPlay();
    auto *frames = new MovieFrameView(this);
    m_video = frames;
    m_sink = new QVideoSink(this);
    connect(m_sink, &QVideoSink::videoFrameChanged, frames, &MovieFrameView::showFrame);
    m_player->setVideoSink(m_sink);
    auto *done = new QPushButton(QStringLiteral("完成"), this);
    done->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 16px;"));
    connect(done, &QPushButton::clicked, this, &MoviePlayerViewController::finish);
    m_done = done;
    // The key focus moves here when it shows, so that Escape leaves it.
    setFocusPolicy(Qt::StrongFocus);
}

// Without a presenting controller this just stops playback. viewWillDisappear stops it as well,
// for exits that do not pass through here.
void MoviePlayerViewController::finish()
{
    if (m_player)
        m_player->stop();
    if (presentingViewController())
        presentingViewController()->dismissViewController(true);
}

void MoviePlayerViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Returning without the base call leaves the key event accepted, so it does not travel on
        // to a parent widget.
        finish();
        return;
    }
    ViewController::keyPressEvent(event);
}

void MoviePlayerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    setFocus(Qt::OtherFocusReason);
    // stop() rewinds, so a screen that disappears and appears again plays from the beginning.
    if (m_player && isPlayable(m_url))
        m_player->play();
}

void MoviePlayerViewController::viewWillDisappear(bool animated)
{
    if (m_player)
        m_player->stop();
    ViewController::viewWillDisappear(animated);
}

void MoviePlayerViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // Both widgets are null until viewDidLoad has run, and a resize may come earlier. The picture
    // leaves the top 44 points to the button, which ends at 38.
    if (m_video)
        m_video->setGeometry(0, 44, width(), height() - 44);
    if (m_done)
        m_done->setGeometry(8, 6, 60, 32);
}
