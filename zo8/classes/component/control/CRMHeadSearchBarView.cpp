/*
 * Builds a search header from three buttons and a text field, lays them out by hand and forwards
 * taps to a delegate. The style decides whether the nearby switch is shown, and resizeEvent reads
 * it to place the search entry. Widths and heights follow the chosen font size, so the layout is
 * computed from the current size on each resize.
 */
#include "CRMHeadSearchBarView.h"

#include "utils/ChosenFontScale.h"

#include "UIKit/QVRScreen.h"

#include "Core/Screens/PelmoImage.h"

#include "ui/Button.h"
#include "ui/TextField.h"

#include <QPainter>

namespace {
const QColor kBorder(0xE0, 0xE0, 0xE0);
const QColor kField(0xF0, 0xF1, 0xF3);
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kBlue(0x5E, 0x7F, 0xAC);
}  // namespace

CRMHeadSearchBarView::CRMHeadSearchBarView(QWidget *parent)
    : QWidget(parent),
      m_btnTapSearch(new Button(QStringLiteral("搜索"), this)),
      m_filter(new Button(QStringLiteral("筛选"), this)),
      m_kmBut(new Button(QStringLiteral("附近"), this)),
      m_textField(new TextField(this))
{
    m_textField->setObjectName(QStringLiteral("textField"));
    // The field shares the search entry's rectangle, so it goes to the bottom of the stack and the
    // entry receives the taps.
    m_textField->lower();
    setObjectName(QStringLiteral("CRMHeadSearchBarView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_btnTapSearch->setObjectName(QStringLiteral("btnTapSearch"));
    m_btnTapSearch->setBackgroundColor(kField);
    m_btnTapSearch->setCornerRadius(4);
    m_btnTapSearch->setTitleColor(kGrey);
    m_btnTapSearch->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnTapSearch->setContentEdgeInsets(QMargins(10, 0, 10, 0));
    m_filter->setObjectName(QStringLiteral("btnFiltration"));
    m_filter->setTitleColor(kBlue);
    m_kmBut->setObjectName(QStringLiteral("kmBut"));
    m_kmBut->setTitleColor(kGrey);
    m_kmBut->setTitleColor(kBlue, Button::Selected);
    m_kmBut->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("icon_nearby_normal"))));
    m_kmBut->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("icon_nearby_selected"))), Button::Selected);
    m_btnTapSearch->setAction([this] { tapSearchAction(); });
    m_filter->setAction([this] { butFiltration(); });
    m_kmBut->setAction([this] { butDistance(); });
    resize(QVRScreen::width(), ChosenFontScale::grown(kHeight, 17));
}

CRMHeadSearchBarView::~CRMHeadSearchBarView() = default;

// The bar is created without a parent, so the caller has to give it one or delete it.
CRMHeadSearchBarView *CRMHeadSearchBarView::newSearchBar(int style)
{
    auto *bar = new CRMHeadSearchBarView();
    bar->initBar(style);
    bar->resize(QVRScreen::width(), ChosenFontScale::grown(kHeight, 17));
    return bar;
}

// Can be called again to change the style; doing so also switches nearby off.
void CRMHeadSearchBarView::initBar(int style)
{
    m_style = style;
    m_kmBut->setSelected(false);
    m_kmBut->setVisible(style != 1);
    // A style change alone does not resize the widget, so the layout is run directly; the handler
    // ignores its event, which makes null acceptable.
    resizeEvent(nullptr);
}

bool CRMHeadSearchBarView::becomeFirstResponder()
{
    return m_textField->becomeFirstResponder();
}

void CRMHeadSearchBarView::resignFirstResponder()
{
    m_textField->resignFirstResponder();
}

void CRMHeadSearchBarView::butFiltration()
{
    if (m_delegate)
        m_delegate->filtrationClientButtonClicked(this);
}

void CRMHeadSearchBarView::butDistance()
{
    // Without a delegate the switch keeps its state, so it never shows a filter that nobody
    // applied.
    if (!m_delegate)
        return;
    // Flipped before the call, so the delegate reads the new state from kmBut().
    m_kmBut->setSelected(!m_kmBut->isSelected());
    m_delegate->distanceClientButtonClicked(this);
}

void CRMHeadSearchBarView::tapSearchAction()
{
    if (m_delegate)
        m_delegate->tapSearch();
}

void CRMHeadSearchBarView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // The filter's title stays whole as it grows with the chosen size.
    const int filterWidth = qMax(50, m_filter->sizeHint().width());
    int left = 12;
    if (m_style != 1) {
        // Its title's line grows with the chosen size, and the button with
        // it; 50 points left no room for the title beside the picture.
        const int button = ChosenFontScale::grown(30, 17);
        const int kmWidth = m_kmBut->fittingWidth(50);
        m_kmBut->setGeometry(6, (h - button) / 2, kmWidth, button);
        left = 6 + kmWidth + 4;
    }
    m_filter->setGeometry(w - filterWidth - 4, 0, filterWidth, h);
    // The entry fills what is left between the switch and the filter. With w = 375, a filter width
    // of 50 and style 1 it starts at 12 and is 375 - 12 - 50 - 8 = 305 wide, ending at 317, 4
    // points before the filter at 321. On a very narrow bar the width stops at 0 instead of going
    // negative.
    m_btnTapSearch->setGeometry(left, 7, std::max(0, w - left - filterWidth - 8), h - 14);
    m_textField->setGeometry(m_btnTapSearch->geometry());
}

void CRMHeadSearchBarView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QPen pen(kBorder);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    // The inset of 0.25 is half the pen width, which keeps the whole 0.5 line inside the widget.
    painter.drawRect(QRectF(0.25, 0.25, width() - 0.5, height() - 0.5));
}
