/*
 * Holds the member's and the company's page side by side in a paging scroll view under a painted
 * gradient. Page changes come from the two buttons or from scrolling, and both ways end in
 * showPage, which keeps title and button states in step. The company id is stored on this screen,
 * where the child pages look it up through their parent. layoutPages does the geometry, once after
 * loading and again at each resize.
 */
#include "StatisticsViewController.h"

#include "StatisticsCompanyViewController.h"
#include "StatisticsData.h"
#include "StatisticsPageSupport.h"
#include "StatisticsPersonViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Public/ShareUtil.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "utils/ChosenFontScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {
constexpr int kBarHeight = 64;
// The scroll view starts below both strips, at 64 + 40 = 104.
constexpr int kTabsHeight = 40;
const QString kPersonTitle = QStringLiteral("我的统计");
const QString kCompanyTitle = QStringLiteral("企业统计");
}

StatisticsViewController::StatisticsViewController(QWidget *parent) : BaseViewController(parent) {}

StatisticsViewController::~StatisticsViewController() = default;

QString StatisticsViewController::coId() const
{
    // The same helper reads the id for the pages in StatisticsPageSupport::companyOf, so a value
    // set here is the one they work on.
    return UIViewControllerPelmo::coId(this);
}

void StatisticsViewController::setCoId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

void StatisticsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_btnBack = new Button(QStringLiteral("返回"), this);
    m_btnBack->setTitleColor(Qt::white);
    m_btnBack->setAction([this] { backAction(); });
    m_titleLabel = new Label(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(ChosenFontScale::rounded(18)));
    m_titleLabel->setText(kPersonTitle);
    m_btnShare = new Button(QStringLiteral("分享"), this);
    m_btnShare->setTitleColor(Qt::white);
    m_btnShare->setAction([this] { btnShareAction(); });
    m_btnShare->hide();
    m_btnPerson = StatisticsPageSupport::choiceButton(kPersonTitle, this);
    m_btnPerson->setAction([this] { btnPersonAction(); });
    m_btnPerson->setSelected(true);
    m_btnCompany = StatisticsPageSupport::choiceButton(kCompanyTitle, this);
    m_btnCompany->setAction([this] { btnCompanyAction(); });

    m_scrollView = new ScrollView(this);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsScrollIndicators(false);
    m_scrollView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scrollView->contentView()->setAutoFillBackground(false);
    // Scrolling by hand updates title and buttons through this handler.
    m_scrollView->setDidScrollHandler([this](const QPoint &) { scrollViewDidScroll(); });

    m_person = new StatisticsPersonViewController();
    // Adding the page as a child controller ties it to this screen, from which it takes its
    // company. setParent comes after, so its widget ends up inside the scroll content.
    addChildViewController(m_person);
    m_person->setParent(m_scrollView->contentView());
    m_company = new StatisticsCompanyViewController();
    addChildViewController(m_company);
    m_company->setParent(m_scrollView->contentView());
    layoutPages();
}

void StatisticsViewController::layoutPages()
{
    // A resize before viewDidLoad finds no widgets to place.
    if (!m_scrollView)
        return;
    const int w = width();
    // The bar's buttons widen when their titles outgrow 60 points.
    const int side = std::max({60, m_btnBack->sizeHint().width(), m_btnShare->sizeHint().width()});
    m_btnBack->setGeometry(8, 20, side, 44);
    // The title leaves the same space on both sides, so it stays centred however wide the buttons
    // get: at a width of 375 with side 60 it starts at 80 and is 215 wide.
    m_titleLabel->setGeometry(side + 20, 20, w - 2 * (side + 20), 44);
    m_btnShare->setGeometry(w - side - 8, 20, side, 44);
    // Two tabs of up to 120 stand 8 apart around the middle. At a width of 260 each shrinks to
    // 110, which keeps them inside the screen.
    const int tab = qMin(120, (w - 40) / 2);
    m_btnPerson->setGeometry(w / 2 - tab - 4, kBarHeight + 4, tab, kTabsHeight - 8);
    m_btnCompany->setGeometry(w / 2 + 4, kBarHeight + 4, tab, kTabsHeight - 8);
    const int top = kBarHeight + kTabsHeight;
    // A window lower than the two strips gives the pages height 0 instead of a negative one.
    m_scrollView->setGeometry(0, top, w, qMax(0, height() - top));
    const int pageHeight = m_scrollView->height();
    // The content is exactly two screen widths, so each paging step shows one whole page.
    m_scrollView->setContentSize(QSize(2 * w, pageHeight));
    m_person->setGeometry(0, 0, w, pageHeight);
    m_company->setGeometry(w, 0, w, pageHeight);
}

void StatisticsViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutPages();
}

void StatisticsViewController::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The gradient spans the current height, and the transparent scroll view and pages let it show
    // through.
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(0x2a, 0x7f, 0xd8));
    backdrop.setColorAt(1, QColor(0x4b, 0x4f, 0xc9));
    painter.fillRect(rect(), backdrop);
}

void StatisticsViewController::showPage(bool company)
{
    m_btnCompany->setSelected(company);
    m_btnPerson->setSelected(!company);
    m_titleLabel->setText(company ? kCompanyTitle : kPersonTitle);
}

void StatisticsViewController::scrollViewDidScroll()
{
    // The page is worked out from the offset at each scroll step, so title and buttons can change
    // while a drag is still going on.
    const int page = StatisticsRules::pageForOffset(m_scrollView->contentOffset().x(), m_scrollView->width());
    showPage(page == 1);
}

void StatisticsViewController::btnPersonAction()
{
    showPage(false);
    m_scrollView->setContentOffset(QPoint(0, 0), false);
}

void StatisticsViewController::btnCompanyAction()
{
    showPage(true);
    // One scroll view width is where layoutPages puts the company page.
    m_scrollView->setContentOffset(QPoint(m_scrollView->width(), 0), false);
}

void StatisticsViewController::backAction()
{
    dismissViewController(true);
}

void StatisticsViewController::btnShareAction()
{
    // grab() draws this widget together with its children, so the picture includes the bar and the
    // tabs.
    const QImage image = grab().toImage();
    ShareUtil *util = ShareUtil::instance();
    // With no share utility installed, the action ends with a log line.
    if (!util) {
        Log::info(QStringLiteral("statistics: no share utility installed; nothing shared"));
        return;
    }
    util->shareToExtra(QString(), image, QUrl(), QStringLiteral("hi,给你一条分享!"), this);
}
