/*
 * Measures and draws one reply as rich text for two kinds of reply record. Both kinds are reduced
 * to a content string and a context, which go to calculate() for the height and to show() for the
 * label. Measuring, drawing and clearup() all use textFont(), textWidth() and the same shared
 * parser; changing one of these for a single path would make row heights differ from the drawn
 * text.
 */
#include "CRMMainReplyTableViewCell.h"

#include "Profession/CRM/Visit/Model/CRMMainReplyData.h"
#include "Profession/CRM/Visit/Model/CRMVisitReplyData.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/TitleTwoTextParserHandle.h"
#include "utils/ChosenFontScale.h"

#include <QtMath>

CRMMainReplyTableViewCell::CRMMainReplyTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent), m_label(new QVRCoreLabel(contentView()))
{
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setNumberOfLines(0);
    m_label->setParserDelegate(TitleTwoTextParserHandle::shareHandle());
    m_label->setPreferredMaxLayoutWidth(textWidth());
    m_label->setStyleSheet(QStringLiteral("background: transparent;"));
}

CRMMainReplyTableViewCell::~CRMMainReplyTableViewCell() = default;

double CRMMainReplyTableViewCell::textWidth()
{
    // 82 of the screen's width stays outside the text: 320 gives 238, 375 gives 293.
    return 238 + (QVRScreen::width() - 320);
}

QFont CRMMainReplyTableViewCell::textFont()
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(14.0 * ChosenFontScale::factor())));
    return font;
}

int CRMMainReplyTableViewCell::calculate(const QString &content, const QVariant &context)
{
    const auto size = QVRCoreLabelString::calculateSize(content, textFont(), textWidth(), 0,
                                                        TitleTwoTextParserHandle::shareHandle(), context);
    const double height = size ? size->height : 0;
    // The 6 is the margin of 3 above and below in layoutSubviews(): a text 40.2 high gives 47. A
    // missing measurement counts as 0 and gives the minimum.
    return height < kMinimumHeight ? kMinimumHeight : qCeil(height + 6);
}

int CRMMainReplyTableViewCell::calculate(const CRMVisitReplyData &reply)
{
    return calculate(reply.content, reply.context());
}

int CRMMainReplyTableViewCell::calculate(const CRMMainReplyData &reply)
{
    return calculate(reply.content, reply.context());
}

void CRMMainReplyTableViewCell::clearup(const QList<std::shared_ptr<CRMVisitReplyData>> &replies)
{
    for (const auto &reply : replies) {
        if (reply)
            QVRCoreLabelString::clearup(reply->content, textFont(), textWidth(), 0,
                                        TitleTwoTextParserHandle::shareHandle(), reply->context());
    }
}

void CRMMainReplyTableViewCell::show(const QString &content, const QVariant &context)
{
    // Read again on each showing, because the chosen size or the screen width may have changed
    // since the row was built.
    m_label->setTextFont(textFont());
    m_label->setPreferredMaxLayoutWidth(textWidth());
    m_label->setText(content, context);
    layoutSubviews();
}

void CRMMainReplyTableViewCell::configuration(const CRMVisitReplyData &reply)
{
    show(reply.content, reply.context());
}

void CRMMainReplyTableViewCell::configuration(const CRMMainReplyData &reply)
{
    show(reply.content, reply.context());
}

void CRMMainReplyTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    // Centred: a text width of 238 in a content view 320 wide starts at 41.
    m_label->setGeometry(qMax(0, (contentView()->width() - qCeil(textWidth())) / 2), 3, qCeil(textWidth()),
                         qMax(0, h - 6));
}
