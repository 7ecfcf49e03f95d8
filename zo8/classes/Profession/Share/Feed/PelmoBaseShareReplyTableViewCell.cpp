/*
 * Measures and draws one row under a feed post, either the praise line or a rich-text reply. The
 * static height functions and configuration share the same font and widths, so a height computed
 * without a row fits what the row later draws. configuration keeps the reply, switches between the
 * praise views and the reply label, and ends in layoutSubviews, which places everything from the
 * row height and m_favourTop. The table has to be set before configuration, because the praise
 * line asks its data source how many rows there are.
 */
#include "PelmoBaseShareReplyTableViewCell.h"

#include "PelmoShareFeedMetrics.h"

#include "UIKit/KeptHeights.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/TitleTwoTextParserHandle.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

#include <QPainter>
#include <QFontMetricsF>
#include <QtMath>

namespace {

constexpr double kDesignedFont = 14;
constexpr int kTextLeft = 11;
constexpr int kPraiseLeft = 25;

// Laying the names out costs as much as a post's text: the heights are
// kept by font, width and names, as the rich texts' are.
double praiseTextHeight(const QString &names, const QFont &font)
{
    // One store serves all rows, and it is filled lazily by the lambda below.
    static KeptHeights kept;
    const double width = PelmoBaseShareReplyTableViewCell::praiseWidth();
    // The names go last: the two numbers before them hold no '|', so one inside a name cannot make
    // two different keys collide.
    const QString key = QString::number(font.pixelSize()) + QLatin1Char('|') + QString::number(width)
        + QLatin1Char('|') + names;
    return kept.value(key, [&] {
        // The room is practically endless downwards, so wrapping at the width alone decides the
        // height.
        const QRectF room(0, 0, width, 1e6);
        return QFontMetricsF(font).boundingRect(room, Qt::TextWordWrap | Qt::TextWrapAnywhere, names).height();
    });
}

// The names drawn in the font and with the wrapping they are measured
// with; a label inside the styled inner table may be given the style's
// font again when polished.
class PraiseNamesLabel : public Label {
public:
    using Label::Label;

    // Keeps its own copy of the font next to the label's, since paintEvent must not depend on the
    // label's.
    void setDrawFont(const QFont &font)
    {
        m_drawFont = font;
        setTextFont(font);
        update();
    }

protected:
    // Replaces the label's painting altogether. The wrap flags must stay those of
    // praiseTextHeight, or lines would break elsewhere than measured and the last one could be cut
    // off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_drawFont);
        painter.setPen(textColor());
        painter.drawText(QRectF(rect()), Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, text());
    }

private:
    QFont m_drawFont = PelmoShareFeedMetrics::font(kDesignedFont);
};

}  // namespace

PelmoBaseShareReplyTableViewCell::PelmoBaseShareReplyTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, QStringLiteral("WeiboReplyCell"), parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::Default);
    QWidget *root = contentView();
    m_label = new QVRCoreLabel(root);
    m_label->setNumberOfLines(0);
    m_label->setParserDelegate(TitleTwoTextParserHandle::shareHandle());
    m_label->setPreferredMaxLayoutWidth(replyWidth());
    m_label->setStyleSheet(QStringLiteral("background: transparent;"));
    m_favourImage = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_praise")), root);
    m_favourLabel = new PraiseNamesLabel(root);
    m_favourLabel->setNumberOfLines(0);
    m_favourLabel->setWordWrap(true);
    m_favourLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_favourLabel->setTextColor(QColor(0x576B95));
    m_separator = new QWidget(root);
    m_separator->setObjectName(QStringLiteral("replySeparator"));
    m_separator->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
}

double PelmoBaseShareReplyTableViewCell::replyWidth()
{
    return PelmoShareFeedMetrics::width(228);
}

double PelmoBaseShareReplyTableViewCell::praiseWidth()
{
    return PelmoShareFeedMetrics::width(213);
}

float PelmoBaseShareReplyTableViewCell::calculate(const PelmoShareReplyModelProtocol &reply)
{
    return calculate(reply, PelmoShareFeedMetrics::fontSize());
}

// The praise line gets its text height plus 6, at least 23: a text of 17 gives 23, one of 34 gives
// 40. A reply below 23 becomes 23, otherwise 4 is added, so 20 gives 23 and 36 gives 40. A text
// without a measured size counts as 0 and still gets 23.
float PelmoBaseShareReplyTableViewCell::calculate(const PelmoShareReplyModelProtocol &reply, double fontSize)
{
    const QFont font = PelmoShareFeedMetrics::font(kDesignedFont, fontSize);
    if (reply.isPraiseLine())
        return float(qMax(23.0, praiseTextHeight(reply.contentValue(), font) + 6));
    const auto size = QVRCoreLabelString::calculateSize(reply.contentValue(), font, replyWidth(), 0,
                                                        TitleTwoTextParserHandle::shareHandle(), reply.context());
    const double height = size ? size->height : 0;
    return float(height < 23 ? 23 : height + 4);
}

// Hands over the same text, width, parser and context as calculate, with the font at the size
// chosen now. Praise lines are skipped because their heights live in praiseTextHeight's own store;
// null entries are skipped too.
void PelmoBaseShareReplyTableViewCell::clearup(const QList<PelmoShareReplyPtr> &replies)
{
    const QFont font = PelmoShareFeedMetrics::font(kDesignedFont);
    for (const auto &reply : replies) {
        if (reply && !reply->isPraiseLine())
            QVRCoreLabelString::clearup(reply->contentValue(), font, replyWidth(), 0,
                                        TitleTwoTextParserHandle::shareHandle(), reply->context());
    }
}

void PelmoBaseShareReplyTableViewCell::configuration(const PelmoShareReplyPtr &reply)
{
    // Stored before the check, so reply() turns null as well; the views then stay as they were.
    m_reply = reply;
    if (!reply)
        return;
    const double chosen = PelmoShareFeedMetrics::fontSize();
    const QFont font = PelmoShareFeedMetrics::font(kDesignedFont, chosen);
    if (reply->isPraiseLine()) {
        m_label->hide();
        m_favourImage->show();
        m_favourLabel->show();
        // The cast holds because the constructor makes m_favourLabel a PraiseNamesLabel; a change
        // of type there must be followed here.
        static_cast<PraiseNamesLabel *>(m_favourLabel)->setDrawFont(font);
        m_favourLabel->setText(reply->contentValue());
        // At a chosen size of 16 the offset is 5; at 20 it is 6.25, which the layout rounds to 6.
        m_favourTop = 5 * chosen / 16;
        m_takesTouches = false;
        // Clicks fall through to the widget beneath. The other branch undoes this, since one row
        // may show either kind in turn.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // Alone, the praise line needs no line under it.
        bool alone = false;
        // Without a table or data source the row does not count as alone and keeps its line.
        if (m_tableView && m_tableView->dataSource())
            alone = m_tableView->dataSource()->numberOfRowsInSection(m_tableView, 0) == 1;
        m_separator->setVisible(!alone);
    } else {
        m_label->show();
        m_label->setTextFont(font);
        m_label->setText(reply->contentValue(), reply->context());
        m_favourImage->hide();
        m_favourLabel->hide();
        m_favourTop = 0;
        m_takesTouches = true;
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_separator->hide();
    }
    // Called directly because the offset can change while the row keeps its size, and then no
    // resize would lay it out.
    layoutSubviews();
}

// Places the views of both kinds, hidden or not. At size 16 a praise text of 34 gives a row of 40;
// the names start at 5 and get 35, one more than they need. The qMax calls keep a very low row
// from producing negative heights.
void PelmoBaseShareReplyTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int top = qRound(m_favourTop);
    m_favourImage->setGeometry(6, top + 3, 14, 14);
    m_favourLabel->setGeometry(kPraiseLeft, top, int(praiseWidth()), qMax(0, h - top));
    m_label->setGeometry(kTextLeft, 2, int(replyWidth()), qMax(0, h - 2));
    m_separator->setGeometry(0, h - 1, contentView()->width(), 1);
}

TableView *PelmoBaseShareReplyTableViewCell::tableView() const
{
    return m_tableView;
}

void PelmoBaseShareReplyTableViewCell::setTableView(TableView *table)
{
    m_tableView = table;
}
