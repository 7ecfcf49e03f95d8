/*
 * Shows PDF pages through one QPdfView that moves between the PdfView widgets by reparenting. Each
 * PdfView has its own document, and takePageView points the shared view at it on construction and
 * on every show event. The shared view's parent is the sole record of who holds it, so a former
 * holder has nothing to resize or release.
 */
#include "PdfView.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfView>

namespace {

// Lives until exit, held by whichever PdfView shows.
QPdfView *pdfSharedPageView()
{
    static QPdfView *view = [] {
        auto *created = new QPdfView(nullptr);
        created->setPageMode(QPdfView::PageMode::MultiPage);
        created->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        created->setStyleSheet(QStringLiteral("background:#E6E6E6;"));
        return created;
    }();
    return view;
}

}  // namespace

PdfView::PdfView(QWidget *parent) : QWidget(parent), m_document(new QPdfDocument(this))
{
    takePageView();
}

PdfView::~PdfView()
{
    // Before the children go: the page view is not one of them for good.
    releasePageView();
}

QWidget *PdfView::pageView() const
{
    QPdfView *view = pdfSharedPageView();
    return view->parentWidget() == this ? view : nullptr;
}

void PdfView::takePageView()
{
    QPdfView *view = pdfSharedPageView();
    if (view->parentWidget() == this)
        return;
    view->setParent(this);
    view->setDocument(m_document);
    view->setGeometry(rect());
    // setParent hides the widget it moves, so it has to be shown again.
    view->show();
}

void PdfView::releasePageView()
{
    QPdfView *view = pdfSharedPageView();
    if (view->parentWidget() != this)
        return;
    view->hide();
    // Document and parent are both cleared before the child objects are deleted: the shared view
    // must not refer to a dead document, nor be deleted as a child.
    view->setDocument(nullptr);
    view->setParent(nullptr);
}

bool PdfView::load(const QString &path)
{
    return m_document->load(path) == QPdfDocument::Error::None && m_document->pageCount() > 0;
}

int PdfView::pageCount() const
{
    return m_document->pageCount();
}

QImage PdfView::renderFirstPage(int width) const
{
    if (m_document->pageCount() < 1 || width <= 0)
        return {};
    const QSizeF points = m_document->pagePointSize(0);
    if (points.width() <= 0)
        return {};
    // The height follows the page's proportions: a page of 595 by 842 points at width 300 becomes
    // 300 by 424.
    return m_document->render(0, QSize(width, int(width * points.height() / points.width())));
}

void PdfView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QWidget *view = pageView())
        view->setGeometry(rect());
}

void PdfView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    takePageView();
}
