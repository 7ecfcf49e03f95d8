#pragma once

// Video rows: the screenshot as a thumbnail cut to the bubble's outline, a
// play icon in its centre and the length below it. The received row redraws
// while its video downloads; the sent row shows an upload bar inside the
// thumbnail and redraws when the upload changes state.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

#include <QPointer>
#include <QSizeF>

class KDTalkMaskedImageView;
class QProgressBar;

// What the two video rows share.
class KDTalkVedioContent {
public:
    // 112 x 150 without ratio, 150 high up to ratio 1, else 200 wide.
    static QSizeF imageSize(float ratio);

    KDTalkVedioContent(KDTalkTableViewCell *cell, const QRect &frame);

    KDTalkMaskedImageView *thumbnail() const { return m_thumbnail; }
    ImageView *arrowView() const { return m_arrowView; }
    Label *sizeLabel() const { return m_sizeLabel; }

    // Frame, size, icon, length label and screenshot for the row's message.
    void configure(const QRect &frame);
    void tap();

private:
    KDTalkTableViewCell *m_cell;
    KDTalkMaskedImageView *m_thumbnail;
    ImageView *m_arrowView;
    Label *m_sizeLabel;
};

class KDTalkTableViewVedioLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewVedioLeftCell(const QString &reuseIdentifier = QStringLiteral("vedioLeftCell"), qint64 talkType = 0,
                                 QWidget *parent = nullptr);
    ~KDTalkTableViewVedioLeftCell() override;
    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    KDTalkVedioContent *vedio() const { return m_vedio.get(); }

private:
    void downloadStatuChange(const Notification &notification);

    std::unique_ptr<KDTalkVedioContent> m_vedio;
};

class KDTalkTableViewVedioRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewVedioRightCell(const QString &reuseIdentifier = QStringLiteral("vedioRightCell"),
                                           QWidget *parent = nullptr);
    ~KDTalkTableViewVedioRightCell() override;
    void configuration(const Message &message) override;
    void layout() override;
    KDTalkVedioContent *vedio() const { return m_vedio.get(); }
    // The upload bar while it is shown; null otherwise.
    QProgressBar *progressView() const;

private:
    void uploadChange(const Notification &notification, bool status);
    void removeProgress();

    std::unique_ptr<KDTalkVedioContent> m_vedio;
    QPointer<QProgressBar> m_progressView;
    // The message whose upload the bar shows.
    const PelmoIMModel *m_progressMessage = nullptr;
};
