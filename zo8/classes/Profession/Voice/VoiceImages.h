#pragma once

// The voice views' pictures (our own drawings in voice.qrc, found by the
// names the views use) and a repeating picture animation.

#include <QObject>
#include <QString>
#include <QStringList>

class ImageView;
class QTimer;

class QImage;

class VoiceImages {
public:
    static QImage image(const QString &name);
    // Shows the named picture and remembers its name on the view.
    static void show(ImageView *view, const QString &name);
};

// Cycles pictures on an image view, each for an equal share of the period.
class VoiceImageAnimator : public QObject {
    Q_OBJECT
public:
    explicit VoiceImageAnimator(ImageView *view);

    void start(const QStringList &names, int periodMs);
    // The frames while playing, else the still picture.
    void showPlaying(bool playing, const QStringList &frames, const QString &still, int periodMs);
    void stop();
    bool isAnimating() const;

private:
    void step();

    ImageView *m_view;
    QTimer *m_timer;
    QStringList m_names;
    int m_index = 0;
};
