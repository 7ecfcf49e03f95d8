#pragma once

// The voice note of a progress entry inside a progress cell: a bubble whose
// width grows with the length, a speaker icon that animates while the note
// plays, and the length in seconds. It plays nothing itself: a tap asks the
// controller (ZTVoicePlayDelete) to play or stop, and the entry's
// soundStatu carries the playing state.

#include <QPointer>
#include <QWidget>
#include <memory>

class ImageView;
class PlayAudio;
class QLabel;
class TableView;
class VoiceImageAnimator;
class WorkProgressData;
class ZTVoiceBubbleView;

class ZTVoicePlay : public QWidget {
    Q_OBJECT
public:
    explicit ZTVoicePlay(QWidget *parent = nullptr);

    QPointer<QObject> controller;
    QPointer<TableView> tableView;
    std::shared_ptr<WorkProgressData> data;
    PlayAudio *player = nullptr;  // set by some owners; not used here

    ImageView *playImage() const { return m_playImage; }
    QLabel *timedurationlabel() const { return m_label; }
    ZTVoiceBubbleView *backView() const { return m_backView; }
    bool isIconAnimating() const;

    // Redraws from data.
    void layoutAnimation();
    void layout();
    void tapAction();

private:
    ZTVoiceBubbleView *m_backView;
    ImageView *m_playImage;
    QLabel *m_label;
    VoiceImageAnimator *m_animation;
};
