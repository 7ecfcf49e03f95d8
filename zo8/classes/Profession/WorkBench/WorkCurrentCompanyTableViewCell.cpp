/*
 * Shows the session's company in a row and decides what a tap on it does. configuration() keeps
 * the company, sets the texts and the measures that depend on screen width and font scale, then
 * runs layoutSubviews(), which reads them and cuts the name to the room left. The nameText() with
 * a width shortens the name and leaves the markup to the other one. Taps on the passive children
 * fall through to the cell, whose release handler tells the caption from the rest, while the
 * switch button runs its own action.
 */
#include "WorkCurrentCompanyTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "Core/Model/Company/CoInfoData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "UIKit/QVRScreen.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Two arrows in turn: the switch.
QImage switchIcon()
{
    // 56 pixels at a ratio of 2 make a 28-point icon, the size of the button in layoutSubviews().
    // The ratio is set before the painter starts, so the coordinates below are in points.
    QImage image(56, 56, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x4A, 0xAF, 0xFC), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(6, 10), QPointF(22, 10));
    p.drawLine(QPointF(18, 6), QPointF(22, 10));
    p.drawLine(QPointF(6, 18), QPointF(22, 18));
    p.drawLine(QPointF(6, 18), QPointF(10, 22));
    return image;
}

}  // namespace

WorkCurrentCompanyTableViewCell::WorkCurrentCompanyTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QString(), parent)
    , m_view(new QWidget(contentView()))
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_number(new Label(contentView()))
    , m_divider(new QWidget(contentView()))
    , m_switch(new Button(contentView()))
    , m_caption(new Label(QStringLiteral("切换"), contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setAttribute(Qt::WA_StyledBackground);
    m_view->setStyleSheet(QStringLiteral("#view{border:0.3px solid #E3E3E3;background:white;}"));
    m_view->lower();
    m_logo->setObjectName(QStringLiteral("mLogo"));
    m_logo->setCornerRadius(4);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(ChosenFontScale::font(17));
    m_number->setObjectName(QStringLiteral("mNo"));
    m_number->setTextFont(ChosenFontScale::font(13));
    m_number->setTextColor(QColor(0x73, 0x73, 0x73));
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background:#E3E3E3;"));
    m_switch->setObjectName(QStringLiteral("switchCorporation"));
    m_switch->setImage(QPixmap::fromImage(switchIcon()));
    m_switch->setAccessibleName(QStringLiteral("切换"));
    m_caption->setTextAlignment(Qt::AlignCenter);
    m_caption->setTextFont(ChosenFontScale::font(12));
    m_caption->setTextColor(QColor(0x4A, 0xAF, 0xFC));
    // The caption lets presses through as well, but mouseReleaseEvent() recognises it by its
    // rectangle and switches the company instead of opening the row.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A tap on the texts or the logo is a tap on the row.
    for (QWidget *passive : {static_cast<QWidget *>(m_view), static_cast<QWidget *>(m_logo), static_cast<QWidget *>(m_name),
                             static_cast<QWidget *>(m_number), m_divider})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The guarded pointer becomes null with the cell, so an action that runs late does nothing.
    QPointer<WorkCurrentCompanyTableViewCell> self(this);
    m_switch->setAction([self] {
        if (self)
            self->switchCorporationAction();
    });
}

QString WorkCurrentCompanyTableViewCell::nameText(const std::shared_ptr<CoInfoData> &company)
{
    if (!company)
        return QString();
    if (company->status == CoInfoData::kStatusApplied) {
        const QString name = company->coName.isEmpty() ? QStringLiteral("NULL") : company->coName;
        // The result is set as rich text, so the name is escaped: "A<B" shows as typed instead of
        // being read as a tag.
        return name.toHtmlEscaped() + QStringLiteral("(<span style=\"color:#FF0000\">待审核</span>)");
    }
    return company->coName.toHtmlEscaped();
}

QString WorkCurrentCompanyTableViewCell::nameText(const std::shared_ptr<CoInfoData> &company, const QFont &font,
                                                  int width)
{
    if (!company)
        return QString();
    const bool applied = company->status == CoInfoData::kStatusApplied;
    QString name = company->coName;
    if (applied && name.isEmpty())
        name = QStringLiteral("NULL");
    // The mark is measured as plain text, since its markup takes no width on screen. With a width
    // of 200 and a mark 60 wide, the name is cut to 140 and the mark still fits behind it.
    const int mark = applied ? UIStyle::textWidth(font, QStringLiteral("(待审核)")) : 0;
    const QString shown = UIStyle::fittedText(font, name, qMax(0, width - mark));
    if (shown == name)
        return nameText(company);
    // The company object is shared, so the shortened name goes into a copy and the original keeps
    // its full one.
    auto cut = std::make_shared<CoInfoData>(*company);
    cut->coName = shown;
    return nameText(cut);
}

void WorkCurrentCompanyTableViewCell::configuration(const std::shared_ptr<CoInfoData> &company)
{
    m_company = company;
    const double scale = ChosenFontScale::factor();
    logoSide = int(std::lround(50.0 * scale));
    m_name->setAttributedText(nameText(company));
    m_number->setText(company && !company->coNo.isEmpty() ? QStringLiteral("企业佩莫号:%1").arg(company->coNo) : QString());
    ContactRowSupport::showThumbnail(m_logo, company ? company->coLogo : QString(),
                                     PelmoImage::imageNamed(QStringLiteral("enterprise_default.png")));
    const int w = QVRScreen::width();
    // The header's defaults belong to a width of 320, where these formulas would give the same 80,
    // 18, 22 and 71. The casts drop the fraction: at 375 the factor is 1.171875, which makes
    // fengeImg 92 + 1 = 93, switchBut 16 + 4 = 20, switchEnterprise 21 + 4 = 25 and coNameToRight
    // 84.
    if (w != 320) {
        const double k = double(w) / 320.0;
        fengeImg = int(k * 79.0) + 1;
        switchBut = int(k * 14.0) + 4;
        switchEnterprise = int(k * 18.0) + 4;
        coNameToRight = fengeImg - 9;
    }
    layoutSubviews();
}

int WorkCurrentCompanyTableViewCell::calculate(const std::shared_ptr<CoInfoData> &)
{
    return 100;
}

void WorkCurrentCompanyTableViewCell::switchCorporationAction()
{
    // The container is a guarded pointer set from outside; when it is unset, gone or not in a
    // navigation stack, the tap does nothing.
    NavigationController *navigation = containerViewController ? containerViewController->navigationController() : nullptr;
    if (!navigation)
        return;
    if (ViewController *list =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CompanyListViewController")))
        navigation->pushViewController(list, true);
}

void WorkCurrentCompanyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_view->setGeometry(0, 0, w, h);
    m_logo->setGeometry(15, (h - logoSide) / 2, logoSide, logoSide);
    const int textLeft = 15 + logoSide + 12;
    const int dividerX = w - fengeImg;
    // For a content width of 375 with fengeImg 93 and a logo of 50, the text starts at 77, the
    // divider stands at 282 and 195 remain for the text. A very narrow row gives 0, not a negative
    // width.
    const int textWidth = std::max(0, dividerX - 10 - textLeft);
    // The name above the middle, the number below it, each as high as its
    // text at the chosen size.
    const int nameHeight = ChosenFontScale::rounded(24);
    const int numberHeight = ChosenFontScale::rounded(20);
    // The number shows whole: too long for its line, it takes a second one.
    const bool numberWraps = UIStyle::textWidth(m_number->font(), m_number->text()) > textWidth;
    m_number->setNumberOfLines(numberWraps ? 2 : 1);
    // A wrapped number gets at least the height of one line, whatever the label answers for its
    // own height.
    const int numberBox = numberWraps ? qMax(numberHeight, m_number->heightForWidth(textWidth)) : numberHeight;
    // At a grown size a name too long for its line takes a second one in
    // the header that grew with it where the number leaves the room, and
    // gives way only past that; the standard header keeps its one line.
    const QString whole = nameText(m_company, m_name->font(), 100000);
    const int lines = 2 * m_name->fontMetrics().lineSpacing();
    // The width of 100000 above leaves the name uncut, so a difference from the text at textWidth
    // means that one line is too short for it. The heights must fit too: name lines of 60 in
    // total, the gap of 6 and a number box of 24 make 90, which passes in a row of 100, where the
    // limit is 96.
    const bool twoLines = m_company && ChosenFontScale::factor() > 1 && lines + 6 + numberBox <= h - 4
                          && nameText(m_company, m_name->font(), textWidth) != whole;
    if (twoLines) {
        // Centres the block of name, gap and number: a block of 90 in a height of 100 starts at 5.
        // It starts no higher than 2.
        const int top = qMax(2, (h - lines - 6 - numberBox) / 2);
        m_name->setNumberOfLines(2);
        m_name->setGeometry(textLeft, top, textWidth, lines);
        // What two lines hold, less a character for where the first breaks.
        const int room = 2 * textWidth - m_name->fontMetrics().horizontalAdvance(QChar(0x4E00));
        // The text is built again from m_company, not from what the label shows, so a name cut by
        // an earlier layout comes back in full when the row gets wider. For a text width of 195
        // and a character 20 wide the room is 370.
        m_name->setAttributedText(nameText(m_company, m_name->font(), room));
        m_number->setGeometry(textLeft, top + lines + 6, textWidth, numberBox);
    } else {
        // An earlier layout may have left the label at two lines.
        m_name->setNumberOfLines(1);
        // Two number lines and the name stand in the middle together.
        const int nameTop = numberWraps ? qMax(2, (h - nameHeight - 6 - numberBox) / 2) : h / 2 - 2 - nameHeight;
        // With a one-line number, a height of 100 and a name height of 24, the name runs from 24
        // to 48 and the number starts at 54, so the gap of 6 lies about the middle.
        m_name->setGeometry(textLeft, nameTop, textWidth, nameHeight);
        // A long name gives way with an ellipsis, "(待审核)" kept whole.
        if (m_company)
            m_name->setAttributedText(nameText(m_company, m_name->font(), textWidth));
        m_number->setGeometry(textLeft, nameTop + nameHeight + 6, textWidth, numberBox);
    }
    m_divider->setGeometry(dividerX, h / 5, 1, h * 3 / 5);
    const int buttonSide = 28;
    // The button is centred in the column right of the divider. With fengeImg 80, switchBut 18 and
    // a height of 100 it stands 26 from the divider and 26 from the top.
    m_switch->setGeometry(dividerX + (fengeImg - buttonSide) / 2, h / 2 - buttonSide + switchBut / 4, buttonSide,
                          buttonSide);
    // QRect::bottom() is one less than top plus height: a button at 26 and 28 high gives 53, so
    // with switchEnterprise at 22 the caption starts at 53 + 2 + 2 = 57.
    m_caption->setGeometry(dividerX, m_switch->geometry().bottom() + 2 + switchEnterprise / 8, fengeImg,
                           ChosenFontScale::rounded(18));
}

void WorkCurrentCompanyTableViewCell::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that the release comes back to the row.
    event->accept();
}

void WorkCurrentCompanyTableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // letting go outside the row cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The caption under the switch names it: a tap on it switches too.
    const QRect caption(m_caption->mapTo(this, QPoint(0, 0)), m_caption->size());
    // The caption is a child of contentView(), so its rectangle had to be mapped into the cell's
    // coordinates, in which the event gives its position.
    if (caption.contains(event->position().toPoint()))
        switchCorporationAction();
    else if (tapAction)
        tapAction();
}
