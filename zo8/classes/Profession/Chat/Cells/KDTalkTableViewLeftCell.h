#pragma once

// The received side: avatar at the left edge, bubble to its right, and in a
// discussion the sender's name above the bubble. A long press on the avatar
// asks the screen to mention the sender.

#include "KDTalkTableViewCell.h"

class KDTalkTableViewLeftCell : public KDTalkTableViewCell {
    Q_OBJECT
public:
    KDTalkTableViewLeftCell(const QString &reuseIdentifier, qint64 talkType = 0, QWidget *parent = nullptr);

    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;

    bool isDiscussion() const { return m_talkType == 1; }
    // Only in a discussion.
    Label *nameLabel() const { return m_nameLabel; }
    // The read-notice row's tag (the read-notice row fills them).
    QWidget *readView() const { return m_readView; }
    Label *readLabel() const { return m_readLabel; }
    Label *readBackView() const { return m_readBackView; }
    void setReadView(QWidget *view, Label *back, Label *label);

private:
    Label *m_nameLabel = nullptr;
    QWidget *m_readView = nullptr;
    Label *m_readLabel = nullptr;
    Label *m_readBackView = nullptr;
};
