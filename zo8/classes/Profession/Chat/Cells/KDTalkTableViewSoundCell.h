#pragma once

// Voice rows: a 41-point bubble growing with the voice's length, a speaker
// that animates while the voice plays and the length as "%d''". A tap asks
// the screen to play or stop with its shared player; the rows follow the
// playback through the message's soundStatu and two notifications. The sent
// row also draws the voice still being recorded (a pulsing bubble).

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

class ImageView;
class Label;
class PlayAudio;
class QTimer;

// Shared by both sides.
class KDTalkSoundParts : public QObject {
    Q_OBJECT
public:
    // Posted (no object) by a row before it asks for playback.
    static const QString kStopPlayVoiceNotification;
    // Posted by the screen with the message whose playback ended.
    static const QString kFinishPlayAudioNotification;

    KDTalkSoundParts(KDTalkTableViewCell *cell, bool sent);
    ~KDTalkSoundParts() override;

    // 70 + 4 vs - vs^2 / 30, in whole points.
    static int bubbleWidth(float vs);
    static QString lengthText(float vs);

    ImageView *speaker() const { return m_speaker; }
    Label *timedurationlabel() const { return m_label; }
    // The length line at the chosen size, designed 40 x 20 at (left, top).
    void placeLength(int left, int top);
    bool speakerAnimating() const;
    bool bubbleAnimating() const;
    PlayAudio *player() const { return m_player; }
    void setPlayer(PlayAudio *player) { m_player = player; }

    void setSpeakerPlaying(bool playing);
    void setBubbleRecording(bool recording);
    // Play or stop (soundStatu 1, being recorded: nothing).
    void tapAction();
    // The long-press menu's answer; the voice rows leave the keyboard alone.
    void actionSheetClicked(const QString &title);
    QStringList menuItems() const;

private:
    void stopPlay();
    void finishPlay(const Notification &notification);
    void reloadSelf();

    KDTalkTableViewCell *m_cell;
    bool m_sent;
    ImageView *m_speaker = nullptr;
    Label *m_label = nullptr;
    QTimer *m_speakerTimer = nullptr;
    QTimer *m_bubbleTimer = nullptr;
    int m_frame = 0;
    PlayAudio *m_player = nullptr;
    NotificationCenter::Token m_stopToken = 0;
    NotificationCenter::Token m_finishToken = 0;

    friend class KDTalkTableViewSoundRightCell;
    friend class KDTalkTableViewSoundLeftCell;
};

class KDTalkTableViewSoundRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewSoundRightCell(const QString &reuseIdentifier = QStringLiteral("soundRightCell"),
                                           QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    void longPressAction(int state) override;
    KDTalkSoundParts *sound() const { return m_sound; }
    void reloadSelf();

private:
    KDTalkSoundParts *m_sound;
};

class KDTalkTableViewSoundLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewSoundLeftCell(const QString &reuseIdentifier = QStringLiteral("soundLeftCell"), qint64 talkType = 0,
                                 QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    void longPressAction(int state) override;
    KDTalkSoundParts *sound() const { return m_sound; }
    ImageView *unheard() const { return m_unheard; }
    void reloadSelf();

private:
    KDTalkSoundParts *m_sound;
    ImageView *m_unheard;
};
