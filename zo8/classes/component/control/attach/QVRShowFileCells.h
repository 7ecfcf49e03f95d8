#pragma once

// The cells of the attachment grids: a picture thumbnail, a video preview and
// one cell standing for all other files with their count. A tap reports to
// the grid through QVRShowFileCellDelegate.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class ImageView;
class QLabel;
class QVRActivityIndicatorView;
class PelmoFileModel;
class QVRBaseShowFileCell;

class QVRShowFileCellDelegate {
public:
    virtual ~QVRShowFileCellDelegate() = default;
    virtual void showFileCell(QVRBaseShowFileCell *, const std::shared_ptr<PelmoFileModel> & /*showBigImage*/) {}
    virtual void showFileCellLookVideo(QVRBaseShowFileCell *, const std::shared_ptr<PelmoFileModel> &) {}
    virtual void showFileCellLookAttachments(QVRBaseShowFileCell *, const QList<std::shared_ptr<PelmoFileModel>> &) {}
};

class QVRBaseShowFileCell : public QWidget {
    Q_OBJECT
public:
    explicit QVRBaseShowFileCell(QWidget *parent = nullptr);

    int smallTag = 0;
    QVRShowFileCellDelegate *delegate = nullptr;  // not owned
    std::shared_ptr<PelmoFileModel> url;

    virtual void configuration(const std::shared_ptr<PelmoFileModel> &file) { url = file; }
    // The view taps act on (the picture cells' image view).
    virtual ImageView *imageView() const { return nullptr; }
    virtual void tap() = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual void layoutCell() {}
};

class QVRShowImageCell : public QVRBaseShowFileCell {
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "QVRShowImageCell";
    explicit QVRShowImageCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<PelmoFileModel> &file) override;
    void cancelCurrentImageLoad();
    ImageView *imageView() const override { return m_imageView; }
    QVRActivityIndicatorView *indicator() const { return m_indicator; }
    // The address the cell loaded last.
    QString loadedAddress() const { return m_address; }
    void tap() override;

protected:
    void layoutCell() override;

private:
    ImageView *m_imageView;
    QVRActivityIndicatorView *m_indicator;
    QString m_address;
};

class QVRShowVideoCell : public QVRBaseShowFileCell {
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "QVRShowVideoCell";
    explicit QVRShowVideoCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<PelmoFileModel> &file) override;
    ImageView *imageView() const override { return m_imageView; }
    void tap() override;

protected:
    void layoutCell() override;

private:
    ImageView *m_imageView;
    ImageView *m_play;
};

class QVRShowFileCell : public QVRBaseShowFileCell {
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "QVRShowFileCell";
    explicit QVRShowFileCell(QWidget *parent = nullptr);

    void configurationList(const QList<std::shared_ptr<PelmoFileModel>> &files);
    QList<std::shared_ptr<PelmoFileModel>> attachments() const { return m_attachments; }
    QLabel *count() const { return m_count; }
    void updateAnimatin();
    void tap() override;

protected:
    void layoutCell() override;

private:
    QList<std::shared_ptr<PelmoFileModel>> m_attachments;
    bool m_hasList = false;
    ImageView *m_icon;
    ImageView *m_countImage;
    QLabel *m_count;
};

// The grids' named pictures (resources of this folder).
class AttachImages {
public:
    static QImage image(const QString &name);
};
