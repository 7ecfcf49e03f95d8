#pragma once

// Pages of a PDF file, one under the other at the view's width, scrolled
// by the view (Qt PDF). load() says whether the file could be read.
//
// Qt PDF's page view keeps part of itself (its scrolling gesture, its
// render thread) after it is destroyed: one page view serves every PdfView
// of the program, taken by the one that shows.

#include <QWidget>

class QPdfDocument;
class QPdfView;

class PdfView : public QWidget {
    Q_OBJECT
public:
    explicit PdfView(QWidget *parent = nullptr);
    ~PdfView() override;

    // False when the file is missing, no PDF, locked or has no page.
    bool load(const QString &path);
    int pageCount() const;
    // The first page drawn at `width` pixels wide; null before a load.
    QImage renderFirstPage(int width) const;
    // The page view while this view holds it, else null.
    QWidget *pageView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void takePageView();
    void releasePageView();

    QPdfDocument *m_document;
};
