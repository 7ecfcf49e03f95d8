#pragma once

// Link cards: the page title (two lines), its picture and a summary (four
// lines). A tap opens the link through the screen, or the read notice when
// the message carries a notice id. Only http and https addresses are handed
// on or loaded; any other scheme opens nothing and keeps the placeholder.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

class PelmoURLModel;

// What the two link rows share.
class KDTalkURLContent {
public:
    KDTalkURLContent(KDTalkTableViewCell *cell, bool sent);

    // Sizes the bubble; taps land on the whole bubble.
    QWidget *area() const { return m_area; }
    Label *title() const { return m_title; }
    ImageView *contentImageView() const { return m_contentImageView; }
    Label *contentLabel() const { return m_contentLabel; }

    void configure();
    void tap();
    static bool isWebAddress(const QString &address);

private:
    KDTalkTableViewCell *m_cell;
    bool m_sent;
    QWidget *m_area;
    Label *m_title;
    ImageView *m_contentImageView;
    Label *m_contentLabel;
};

class KDTalkTableViewURLLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewURLLeftCell(const QString &reuseIdentifier = QStringLiteral("urlLeftCell"), qint64 talkType = 0,
                               QWidget *parent = nullptr);
    ~KDTalkTableViewURLLeftCell() override;
    void configuration(const Message &message) override;
    QString backViewImageNormal() const override;
    QString backViewImageHight() const override;
    KDTalkURLContent *card() const { return m_card.get(); }

private:
    std::unique_ptr<KDTalkURLContent> m_card;
};

class KDTalkTableViewURLRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewURLRightCell(const QString &reuseIdentifier = QStringLiteral("urlRightCell"),
                                         QWidget *parent = nullptr);
    ~KDTalkTableViewURLRightCell() override;
    void configuration(const Message &message) override;
    QString backViewImageNormal() const override;
    QString backViewImageHight() const override;
    KDTalkURLContent *card() const { return m_card.get(); }

private:
    std::unique_ptr<KDTalkURLContent> m_card;
};
