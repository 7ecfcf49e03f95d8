#include "PdfView.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfView>

PdfView::PdfView(QWidget *parent) : QWidget(parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setStyleSheet(QStringLiteral("background:#E6E6E6;"));
}

PdfView::~PdfView() = default;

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
    return m_document->render(0, QSize(width, int(width * points.height() / points.width())));
}

void PdfView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}
