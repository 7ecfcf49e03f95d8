#pragma once

// Read-notice rows of discussions: the notice picture, the notice text
// (three lines) and under the bubble a grey tag "通告". A tap asks the
// screen for the notice's detail screen.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

// What the two read-notice rows share.
class KDTalkReadContent {
public:
    // The picture and the 通告 tag stand where a sent or received notice
    // puts them in a row of the cell's width.
    KDTalkReadContent(KDTalkTableViewCell *cell, bool sent);

    ImageView *contentImageView() const { return m_contentImageView; }
    Label *contentLabel() const { return m_contentLabel; }
    QWidget *readView() const { return m_readView; }
    Label *readBackView() const { return m_readBackView; }
    Label *readLabel() const { return m_readLabel; }

    // Fills the bubble; the tag row goes offset points under the content.
    void configure(int offset);

private:
    int pictureLeft() const;
    int tagLeft() const;

    KDTalkTableViewCell *m_cell;
    bool m_sent;
    ImageView *m_contentImageView;
    Label *m_contentLabel;
    QWidget *m_readView;
    Label *m_readBackView;
    Label *m_readLabel;
};

class KDTalkTableViewReadLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewReadLeftCell(const QString &reuseIdentifier = QStringLiteral("readLeftCell"), qint64 talkType = 0,
                                QWidget *parent = nullptr);
    ~KDTalkTableViewReadLeftCell() override;
    void configuration(const Message &message) override;
    QString backViewImageNormal() const override;
    QString backViewImageHight() const override;
    KDTalkReadContent *notice() const { return m_notice.get(); }

private:
    std::unique_ptr<KDTalkReadContent> m_notice;
};

class KDTalkTableViewReadRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewReadRightCell(const QString &reuseIdentifier = QStringLiteral("readRightCell"),
                                          QWidget *parent = nullptr);
    ~KDTalkTableViewReadRightCell() override;
    void configuration(const Message &message) override;
    QString backViewImageNormal() const override;
    QString backViewImageHight() const override;
    KDTalkReadContent *notice() const { return m_notice.get(); }

private:
    std::unique_ptr<KDTalkReadContent> m_notice;
};
