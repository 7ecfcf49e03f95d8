#pragma once

// The voice cell of the attachment grids: one voice file of an entry as a
// bubble, a speaker icon that animates while it plays, and its length.
// Like ZTVoicePlay it asks the controller to play or stop.

#include "ui/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

class ImageView;
class PlayAudio;
class QLabel;
class TableView;
class VoiceImageAnimator;
class WorkProgressData;
class ZTVoiceBubbleView;

class ZTVoicePlayCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "ZTVoicePlayCollectionViewCell";

    explicit ZTVoicePlayCollectionViewCell(QWidget *parent = nullptr);

    QPointer<QObject> controller;
    QPointer<QObject> delegate;
    QPointer<TableView> tableView;
    std::shared_ptr<WorkProgressData> data;
    PlayAudio *player = nullptr;  // set by the grids; not used here

    // Shows one voice file (its dictionary: "url", "type", "playTime");
    // empty for none.
    void configuration(const QVariantMap &file);
    void layout();
    void tapAction();
    void prepareForReuse() override;

    QVariantMap file() const { return m_file; }
    ImageView *playImage() const { return m_playImage; }
    QLabel *timedurationlabel() const { return m_label; }
    ZTVoiceBubbleView *backView() const { return m_backView; }
    bool isIconAnimating() const;

private:
    QVariantMap m_file;
    ZTVoiceBubbleView *m_backView;
    ImageView *m_playImage;
    QLabel *m_label;
    VoiceImageAnimator *m_animation;
};
