// The PDF pages view: Qt PDF's page view keeps parts of itself after it is
// destroyed, so one page view serves every PdfView, taken by the one shown.

#include "ScreenTestFixture.h"

#include "ui/PdfView.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

QString writePdf(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("page"));
    return path;
}

}  // namespace

class PdfViewTest : public ScreenTestFixture {};

TEST_F(PdfViewTest, OnePageViewServesEveryPdfViewInTurn)
{
    QTemporaryDir dir;
    const QString pdf = writePdf(dir);
    host(new ViewController());
    ViewController *screen = topScreen();

    auto *first = new PdfView(screen);
    ASSERT_TRUE(first->load(pdf));
    first->setGeometry(screen->rect());
    first->show();
    ScreenTestHelpers::settle();
    const QPointer<QWidget> pages = first->pageView();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->geometry(), first->rect());

    // A second view shown over the first takes the page view; the first
    // takes it back when it shows again.
    auto *second = new PdfView(screen);
    ASSERT_TRUE(second->load(pdf));
    second->show();
    ScreenTestHelpers::settle();
    EXPECT_EQ(second->pageView(), pages.data());
    EXPECT_EQ(first->pageView(), nullptr);
    delete second;
    ASSERT_TRUE(pages) << "the page view outlives the view that held it";
    first->hide();
    first->show();
    EXPECT_EQ(first->pageView(), pages.data());

    delete first;
    ASSERT_TRUE(pages);
    auto *third = new PdfView(screen);
    EXPECT_EQ(third->pageView(), pages.data());
    EXPECT_EQ(third->pageCount(), 0);
}
