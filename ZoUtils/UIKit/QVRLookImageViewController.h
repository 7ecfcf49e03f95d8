#pragma once

// The full-screen image viewer: pictures on black, swiped page by page,
// each page showing its small picture while the full one loads. A single
// tap, Escape or the back key report the page and its image view to
// `dismissCallback`; the caller closes the viewer from there.

#include "PagePhotosDataSource.h"
#include "ui/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>

class ImageView;
class PagePhotosView;

class QVRLookImageViewController : public ViewController, public PagePhotosDataSource {
    Q_OBJECT
public:
    using ActionCallback = std::function<void(const QString &url, const QString &buttonTitle)>;
    using DismissCallback = std::function<void(quint64 index, ImageView *imageView)>;

    explicit QVRLookImageViewController(QWidget *parent = nullptr);

    // One entry per picture: an address (text or QUrl) or a picture.
    QVariantList bigUrls;
    // Small pictures, one per picture; `hasSmallImages` tells whether set.
    QList<QImage> smallImages;
    bool hasSmallImages = false;
    // Small addresses, used without small pictures.
    QStringList smallUrls;
    QStringList names;
    quint64 currentIndex = 0;
    ActionCallback callback;
    DismissCallback dismissCallback;

    void setSmallImages(const QList<QImage> &images)
    {
        smallImages = images;
        hasSmallImages = true;
    }

    PagePhotosView *pageView() const { return m_pageView; }

    // PagePhotosDataSource.
    int numberOfPages() override;
    QWidget *imageAtIndex(int index) override;
    void pageChange(quint64 page) override;
    void endScroll() override {}

    // The single-tap action of every page.
    void dismissBigImage();
    // Empties every loaded page and takes it off the view.
    void cancelAllImageLoad();

    // The size the viewer covers: its window's, else the primary screen's.
    QSize screenSize() const;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Follows the screen it covers when that changes size (a turned phone),
    // so that nothing beneath it can be reached.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool listsAreConsistent() const;

    PagePhotosView *m_pageView = nullptr;
    QPointer<QWidget> m_covered;
};
