#pragma once

// Two single-picture screens on the zoomable picture page: the picture
// viewer of files and of the user's own avatar (which can replace the
// avatar), and a plain "查看照片" viewer filled by address or picture.

#include "Core/Screens/BaseViewController.h"

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

class PelmoFileModel;
class QVRActivityIndicatorView;
class QVRImageScroller;
class QWidget;
class ServiceParam;

class KDImageLookViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString bigUrl MEMBER bigUrl)
    Q_PROPERTY(QImage smlImage MEMBER smlImage)
    Q_PROPERTY(QString moreLook MEMBER moreLook)
    Q_PROPERTY(bool mayKeep MEMBER mayKeep)
public:
    explicit KDImageLookViewController(QWidget *parent = nullptr);

    QString bigUrl;
    QImage smlImage;
    QString moreLook;
    // False for a file the member may look at but not download: no save.
    bool mayKeep = true;

    QVRImageScroller *imageScroller() const;
    QWidget *backgroundView() const { return m_background; }
    void imageViewTapAction();
    void moreAction();
    // The replacement's steps after the pick (tests drive them directly).
    void uploadAvatar(const QVariant &pickedPhoto);

    // Uploads a picked picture with the request's fields and the source
    // number; the file transfer feature sets it when it registers. Returns
    // false when no upload started (`done` then never runs).
    using PictureUploadDone =
        std::function<void(bool success, const std::shared_ptr<PelmoFileModel> &file, const QVRResponsePtr &response)>;
    using PictureUpload = std::function<bool(const QVariant &picture, const std::shared_ptr<ServiceParam> &param,
                                             int source, PictureUploadDone done)>;
    static void setPictureUpload(PictureUpload upload);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPage();

    QPointer<QVRImageScroller> m_imageScroller;
    QPointer<QWidget> m_background;
};

class LookDetailImageViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LookDetailImageViewController(QWidget *parent = nullptr);

    QVRActivityIndicatorView *indicator() const;
    QVRImageScroller *imageView() const;
    // Call once the view is loaded.
    void setImageWithRUL(const QString &address);
    void setImage(const QImage &image);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QVRActivityIndicatorView> m_indicator;
    QPointer<QVRImageScroller> m_imageView;
};

// Registers both viewers by identifier.
class AttachmentScreens {
public:
    static void registerScreens();
};
