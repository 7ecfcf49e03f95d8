#include "MoviePlayerViewController.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QMediaPlayer>
#include <QPushButton>
#include <QVideoWidget>

MoviePlayerViewController::MoviePlayerViewController(const QUrl &contentURL, QWidget *parent)
    : ViewController(parent), m_url(contentURL)
{
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    disconnect(m_activation);
}

bool MoviePlayerViewController::isPlayable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void MoviePlayerViewController::prepareToPlay()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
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
    prepareToPlay();
    m_video = new QVideoWidget(this);
    m_player->setVideoOutput(m_video);
    // The picture is drawn in a window of its own inside the widget, which
    // takes the activation when it shows and would swallow Escape: the
    // activation goes back to this screen's window.
    m_activation = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        QWindow *top = window()->windowHandle();
        if (!focused || !top || focused == top || !isVisible())
            return;
        for (QWindow *above = focused->parent(); above; above = above->parent()) {
            if (above == top) {
                top->requestActivate();
                setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
    auto *done = new QPushButton(QStringLiteral("完成"), this);
    done->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 16px;"));
    connect(done, &QPushButton::clicked, this, &MoviePlayerViewController::finish);
    m_done = done;
    // The key focus moves here when it shows, so that Escape leaves it.
    setFocusPolicy(Qt::StrongFocus);
}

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
        finish();
        return;
    }
    ViewController::keyPressEvent(event);
}

void MoviePlayerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    setFocus(Qt::OtherFocusReason);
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
    if (m_video)
        m_video->setGeometry(0, 44, width(), height() - 44);
    if (m_done)
        m_done->setGeometry(8, 6, 60, 32);
}
