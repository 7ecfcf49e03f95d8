/*
 * Checks that the picture lists agree, builds a paging view on black, and supplies its pages on
 * request, reusing an old page when the paging view offers one. A tap on a page, Escape and the
 * back key all lead to dismissBigImage(), which empties the pages and passes the current index and
 * image view to dismissCallback. The lists and currentIndex have to be set before the view loads,
 * because viewDidLoad() builds no paging view from lists that disagree.
 */
#include "QVRLookImageViewController.h"

#include "PagePhotosView.h"
#include "QVRImageScroller.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>

QVRLookImageViewController::QVRLookImageViewController(QWidget *parent) : ViewController(parent)
{
    // It covers the screen without a bar: the keys are its way out.
    setFocusPolicy(Qt::StrongFocus);
}

QSize QVRLookImageViewController::screenSize() const
{
    if (const QWidget *top = window(); top && top != this && !top->size().isEmpty())
        return top->size();
    // Qt sets WA_Resized once a widget has been given a size explicitly, so a top-level viewer's
    // own size counts only then, and not the default size of a fresh widget.
    if (!size().isEmpty() && parentWidget() == nullptr && isWindow() && testAttribute(Qt::WA_Resized))
        return size();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(375, 667);
}

// Three big entries need three small images, or three small addresses when hasSmallImages is
// false, and a currentIndex from 0 to 2. Empty lists fail, so there is at least one page
// afterwards.
bool QVRLookImageViewController::listsAreConsistent() const
{
    const qsizetype count = bigUrls.size();
    if (hasSmallImages) {
        if (smallImages.size() != count || count < 1)
            return false;
    } else if (smallUrls.size() != count || count < 1) {
        return false;
    }
    return currentIndex < static_cast<quint64>(count);
}

void QVRLookImageViewController::viewDidLoad()
{
    const QSize screen = screenSize();
    setGeometry(0, 0, screen.width(), screen.height() + 20);
    if (!listsAreConsistent())
        return;
    const int count = static_cast<int>(bigUrls.size());
    const bool dots = count >= 2 && count <= 9;
    // The viewer is 20 taller than the screen and the paging view starts 10 above it: on a screen
    // 667 high both are 687 high, and the paging view runs from -10 to 677, centred on the screen.
    m_pageView = new PagePhotosView(QRect(0, -10, screen.width(), height()), this, dots,
                                    static_cast<qint64>(currentIndex));
    // Adding it shows the first page, which asks this screen for pages.
    m_pageView->setParent(this);
    m_pageView->show();
    // A child widget leaves its background to its parent unless this is set, so the black palette
    // alone would not cover what lies beneath.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
}

void QVRLookImageViewController::showEvent(QShowEvent *event)
{
    ViewController::showEvent(event);
    // Key events go to the focused widget, so without this Escape and the back key would not
    // arrive here.
    setFocus(Qt::OtherFocusReason);
    // The viewer may be shown again under another parent, so the resize filter moves from the old
    // parent to the new one.
    if (parentWidget() != m_covered) {
        if (m_covered)
            m_covered->removeEventFilter(this);
        m_covered = parentWidget();
        if (m_covered)
            m_covered->installEventFilter(this);
    }
}

bool QVRLookImageViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered && event->type() == QEvent::Resize)
        setGeometry(QRect(QPoint(0, 0), m_covered->size()));
    return ViewController::eventFilter(watched, event);
}

void QVRLookImageViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (m_pageView)
        m_pageView->resize(size());
}

void QVRLookImageViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        dismissBigImage();
        return;
    }
    ViewController::keyPressEvent(event);
}

int QVRLookImageViewController::numberOfPages()
{
    return static_cast<int>(bigUrls.size());
}

QWidget *QVRLookImageViewController::imageAtIndex(int index)
{
    if (index < 0 || index >= bigUrls.size())
        return nullptr;
    auto *page = m_pageView ? qobject_cast<QVRImageScroller *>(m_pageView->getReuserView()) : nullptr;
    if (!page) {
        page = new QVRImageScroller(QRect(0, 0, width(), height()));
        QPointer<QVRLookImageViewController> weak = this;
        page->addTarget(this, [weak](ImageView *) {
            if (weak)
                weak->dismissBigImage();
        });
    }
    // A reused page keeps the tap action it got when it was made; the names, pictures and long
    // callback are set anew for each index.
    page->setNames(names);
    if (hasSmallImages)
        page->setImageWithURL(bigUrls.at(index), smallImages.value(index));
    else
        page->setImageWithURL(bigUrls.at(index), smallUrls.value(index));
    QPointer<QVRLookImageViewController> weak = this;
    // Set even without a callback, so that saving works on every page.
    page->setLongCallback([weak](const QString &url, const QString &title) {
        if (weak && weak->callback)
            weak->callback(url, title);
    });
    return page;
}

// Every loaded page is told of the change, with true for the one now current and false for the
// others.
void QVRLookImageViewController::pageChange(quint64 page)
{
    if (!m_pageView)
        return;
    const QList<QWidget *> &views = m_pageView->imageViews();
    for (int i = 0; i < views.size(); ++i) {
        if (auto *scroller = qobject_cast<QVRImageScroller *>(views.at(i)))
            scroller->reset(static_cast<quint64>(i) == page);
    }
}

void QVRLookImageViewController::cancelAllImageLoad()
{
    if (!m_pageView)
        return;
    for (QWidget *view : m_pageView->imageViews()) {
        if (auto *scroller = qobject_cast<QVRImageScroller *>(view)) {
            scroller->imageView()->setImage(QImage());
            scroller->setParent(nullptr);
        }
    }
}

void QVRLookImageViewController::dismissBigImage()
{
    // The pages are emptied first, so the image view passed on no longer holds its picture and the
    // receiver has to get that elsewhere. The view is null when the current index has no loaded
    // page.
    cancelAllImageLoad();
    if (!m_pageView)
        return;
    const int index = m_pageView->currentPage();
    auto *page = qobject_cast<QVRImageScroller *>(m_pageView->imageViews().value(index));
    if (dismissCallback)
        dismissCallback(static_cast<quint64>(index), page ? page->imageView() : nullptr);
}
