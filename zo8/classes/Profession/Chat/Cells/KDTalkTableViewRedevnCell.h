#pragma once

// Red-envelope rows: the envelope picture with the sender's greeting, no
// bubble picture behind it. A tap anywhere in the row hands the packet id,
// the sender and the envelope record to the screen, which opens it. The
// record is a chat message's content, or a discussion entry's `universal`.
// A sent envelope shows no receipt and, when its sending failed, offers only
// deletion: an envelope is never sent twice.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

class ImageView;
class Label;

// What the two envelope rows share: the envelope views on the bubble and
// the record read from the message.
class KDTalkRedevnContent {
public:
    KDTalkRedevnContent(KDTalkTableViewCell *cell, bool sent);

    ImageView *picture() const { return m_picture; }
    Label *titleL() const { return m_titleL; }
    Label *caption() const { return m_caption; }
    Label *brand() const { return m_brand; }
    QString packetId() const { return m_packetId; }
    QString redEntity() const { return m_redEntity; }

    // The message's record (a chat message's content, else `universal`);
    // false for a discussion entry without one.
    bool read(const PelmoIMModel &message);
    // Frames by side and screen class.
    void place();
    void clear();

    static bool isWideScreen();
    static QString recordOf(const PelmoIMModel &message);

private:
    KDTalkTableViewCell *m_cell;
    bool m_sent;
    ImageView *m_picture;
    Label *m_titleL;
    Label *m_caption;
    Label *m_brand;
    QString m_packetId;
    QString m_redEntity;
};

class KDTalkTableViewRedevnLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewRedevnLeftCell(const QString &reuseIdentifier = QStringLiteral("redevnLeftCell"),
                                  qint64 talkType = 0, QWidget *parent = nullptr);
    ~KDTalkTableViewRedevnLeftCell() override;

    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    QString backViewImageNormal() const override { return {}; }
    QString backViewImageHight() const override { return {}; }

    KDTalkRedevnContent *envelope() const { return m_envelope.get(); }
    QString packetId() const { return m_envelope->packetId(); }
    QString redEntity() const { return m_envelope->redEntity(); }
    QString senderId() const { return m_senderId; }
    void tapAction();

private:
    std::unique_ptr<KDTalkRedevnContent> m_envelope;
    QString m_senderId;
};

class KDTalkTableViewRedevnRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewRedevnRightCell(const QString &reuseIdentifier = QStringLiteral("redevnRightCell"),
                                            QWidget *parent = nullptr);
    ~KDTalkTableViewRedevnRightCell() override;

    void configuration(const Message &message) override;
    void prepareForReuse() override;
    QString backViewImageNormal() const override { return {}; }
    QString backViewImageHight() const override { return {}; }
    // Deletion only.
    void upLoadContent() override;

    KDTalkRedevnContent *envelope() const { return m_envelope.get(); }
    QString packetId() const { return m_envelope->packetId(); }
    QString redEntity() const { return m_envelope->redEntity(); }
    void tapAction();

private:
    std::unique_ptr<KDTalkRedevnContent> m_envelope;
};
