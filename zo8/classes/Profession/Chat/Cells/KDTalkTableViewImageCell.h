#pragma once

// Picture rows: a thumbnail sized from the picture's ratio and cut to the
// bubble's outline, a one-pixel border behind it, taken from the memory
// cache or loaded and faded in. A tap opens the screen's viewer; the sent
// row redraws when its upload changes state. A picture that could not be
// fetched is asked for again once the server answers again.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>

class KDTalkBubbleView;
class KDTalkMaskedImageView;

// What the two picture rows share; the row passes itself in.
class KDTalkImageContent {
public:
    static constexpr int kBorderTag = 1000;
    static constexpr int kFadeMilliseconds = 200;

    // 50 x 50 without ratio, 150 high up to ratio 1, else 200 wide.
    static QSizeF imageSize(float ratio);

    KDTalkImageContent(KDTalkTableViewCell *cell, QWidget *thumbnailParent, const QPoint &origin, bool sent);
    ~KDTalkImageContent();
    KDTalkImageContent(const KDTalkImageContent &) = delete;
    KDTalkImageContent &operator=(const KDTalkImageContent &) = delete;

    KDTalkMaskedImageView *thumbnail() const { return m_thumbnail; }
    QImage smallImage() const { return m_smallImage; }
    bool tappable() const { return m_tappable; }
    // The last load of the shown message's picture failed.
    bool loadFailed() const { return m_loadFailed; }
    QWidget *border() const;
    // The border follows the thumbnail.
    void placeBorder();

    // Sizes the thumbnail, shows the placeholder (received), then the memory
    // cache's thumbnail or a load whose late answer is drawn only while the
    // row still shows the same message.
    void downLoadImage();
    void drawImage(const QImage &image, float ratio, bool animation, bool canTap);
    void tap();

private:
    KDTalkTableViewCell *m_cell;
    KDTalkMaskedImageView *m_thumbnail;
    QPointer<KDTalkBubbleView> m_border;
    QImage m_smallImage;
    bool m_sent;
    bool m_tappable = false;
    bool m_loadFailed = false;
    quint64 m_regainedToken = 0;
};

class KDTalkTableViewImageLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewImageLeftCell(const QString &reuseIdentifier = QStringLiteral("imageLeftCell"), qint64 talkType = 0,
                                 QWidget *parent = nullptr);
    ~KDTalkTableViewImageLeftCell() override;
    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    KDTalkImageContent *image() const { return m_image.get(); }

private:
    std::unique_ptr<KDTalkImageContent> m_image;
};

class KDTalkTableViewImageRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewImageRightCell(const QString &reuseIdentifier = QStringLiteral("imageRightCell"),
                                           QWidget *parent = nullptr);
    ~KDTalkTableViewImageRightCell() override;
    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;
    KDTalkImageContent *image() const { return m_image.get(); }

private:
    std::unique_ptr<KDTalkImageContent> m_image;
};
