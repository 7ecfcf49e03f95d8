#pragma once

// A full-screen movie player screen: plays a local file or an http/https
// address with Qt Multimedia, black around the picture, a "完成" button that
// dismisses it (Escape does the same). Other address schemes are refused
// (nothing plays).

#include "ViewController.h"

#include <QUrl>

class QMediaPlayer;
class QVideoSink;
class QAudioOutput;

class MoviePlayerViewController : public ViewController {
    Q_OBJECT
public:
    explicit MoviePlayerViewController(const QUrl &contentURL, QWidget *parent = nullptr);
    ~MoviePlayerViewController() override;

    QUrl contentURL() const { return m_url; }
    // Whether the address is one this screen plays.
    static bool isPlayable(const QUrl &url);
    void prepareToPlay();
    QMediaPlayer *player() const { return m_player; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish();

    QUrl m_url;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    // Draws the frames itself: Qt's video widget embeds a window of its own,
    // which takes the activation (Escape went there) and leaks its drawing
    // store.
    QWidget *m_video = nullptr;
    QVideoSink *m_sink = nullptr;
    QWidget *m_done = nullptr;
};
