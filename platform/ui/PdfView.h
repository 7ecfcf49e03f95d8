#pragma once

// Pages of a PDF file, one under the other at the view's width, scrolled
// by the view (Qt PDF). load() says whether the file could be read.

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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPdfDocument *m_document;
    QPdfView *m_view;
};
