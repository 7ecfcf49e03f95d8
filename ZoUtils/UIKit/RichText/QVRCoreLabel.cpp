/*
 * Shows a message whose links and emoji were worked out by a shared MatchParser, and handles taps,
 * holds and double taps on it. setText fetches the parser; the size hints, the painting and the
 * link test then read from it, so they agree on one layout. A tap on a link first swaps in a
 * highlighted layout of the label's own, and a timer later removes it and hands the link to the
 * delegate by its type. A hold offers a copy sheet, and a double tap opens a full-window view that
 * is kept and refilled.
 */
#include "QVRCoreLabel.h"

#include "../QVRUIKit.h"
#include "QVRCoreLabelDelegate.h"
#include "QVRCoreLabelString.h"
#include "ui/ActionSheet.h"
#include "ui/PressHold.h"
#include "ui/UIStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTapEndDelayMs = 200;
constexpr int kLongPressMs = 800;

// The edges do not count, so a point on the border shared by two touching rectangles hits neither.
bool strictlyInside(const QRectF &rect, const QPointF &point)
{
    return point.x() > rect.left() && point.x() < rect.right() && point.y() > rect.top() && point.y() < rect.bottom();
}

} // namespace

QVRCoreLabel::QVRCoreLabel(QWidget *parent) : Label(parent)
{
    setUp(width());
}

QVRCoreLabel::QVRCoreLabel(const QRect &frame, QWidget *parent) : Label(parent)
{
    setGeometry(frame);
    setUp(frame.width());
}

QVRCoreLabel::~QVRCoreLabel()
{
    if (m_bottomView)
        delete m_bottomView.data();
}

void QVRCoreLabel::setUp(double preferredWidth)
{
    // The wrap width is held apart from the widget's own width because setText shrinks the label
    // to its text; wrapping at width() would squeeze a later, longer text into the width of the
    // earlier one.
    m_preferredMaxLayoutWidth = preferredWidth;
    setAttribute(Qt::WA_Hover, false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The press may go on to the views below (a row, a list being pulled):
    // the hold is the press's, so their drag cancels it too.
    m_longPress = new PressHold(kLongPressMs, [this] { longPressAction(); }, this);
}

QVRMatchParserDelegate *QVRCoreLabel::parserDelegate()
{
    // Without a delegate the label answers the parser's questions itself, through primaryKey,
    // createTitle, initParser and the other hooks at the end.
    return m_parserDelegate ? m_parserDelegate : this;
}

void QVRCoreLabel::setText(const QString &text, const QVariant &context)
{
    // Clearing m_touch also cancels a tap still in its highlight delay: tapEnd then returns
    // without opening a link of the old text. The highlight layout goes too, as it was made from
    // the old parser.
    m_touch = false;
    m_highlight.reset();
    m_highlightLayout.reset();
    m_match = text.isNull() ? nullptr
                            : QVRCoreLabelString::calculate(text, font(), m_preferredMaxLayoutWidth, numberOfLines(),
                                                            parserDelegate(), context);
    m_attributed = m_match != nullptr;
    Label::setText(text);

    const QSize fitted = sizeThatFits();
    // An empty styled text collapses the label to height 0, where sizeThatFits alone would still
    // give at least 18.
    const int height = (m_match && !m_match->attrString().isEmpty()) ? fitted.height() : 0;
    setFixedHeight(height);
    if (m_attributed)
        resize(fitted.width(), height);
    updateGeometry();
    update();
}

QSize QVRCoreLabel::sizeThatFits() const
{
    if (!m_attributed || !m_match)
        return Label::sizeHint();
    // Sizes are raised to 30 by 18 at least and rounded up so that no fraction of a line is cut
    // off: 12.3 by 40.2 becomes 30 by 41.
    const double w = m_match->miniWidth() > 30 ? m_match->miniWidth() : 30;
    const double h = m_match->height() > 18 ? m_match->height() : 18;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize QVRCoreLabel::sizeHint() const
{
    return m_attributed ? sizeThatFits() : Label::sizeHint();
}

QSize QVRCoreLabel::minimumSizeHint() const
{
    // The zero width lets a surrounding layout make the label narrower than its text, while the
    // height stays reserved.
    return m_attributed ? QSize(0, sizeThatFits().height()) : Label::minimumSizeHint();
}

void QVRCoreLabel::drawLayout(QPainter &painter, const QTextLayout &layout)
{
    const int total = m_match->numberOfTotalLines();
    const int limit = numberOfLines();
    int cutLine = -1;
    qreal cutAt = 0;
    if (limit != 0) {
        // With 5 lines in total and a limit of 3, count is 3 and the line at index 2 gets the
        // mark. The layout's own line count bounds the loop, so lineAt is not asked for a line
        // that does not exist.
        const int count = std::min({total, limit, int(layout.lineCount())});
        const bool more = total > limit;
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout.lineAt(i);
            if (!more || i != count - 1) {
                line.draw(&painter, QPointF(0, 0));
                continue;
            }
            // The last line that shows ends with "…" when more follow: it is
            // drawn up to the whole character before the room the mark needs.
            const QFontMetricsF metrics(m_match->font);
            const QString mark(QChar(0x2026));
            const qreal room = qMax<qreal>(0, m_match->width - metrics.horizontalAdvance(mark));
            // xToCursor gives the nearest boundary, which may lie to the right of the room. With a
            // width of 200 and a mark of 12 the room is 188; a boundary at 192 would push the mark
            // past the edge, so the cut steps back one position, though not before the start of
            // the line.
            const int cut = line.xToCursor(qMin(room, line.naturalTextWidth()), QTextLine::CursorBetweenCharacters);
            qreal end = line.cursorToX(cut);
            if (end > room)
                end = line.cursorToX(qMax(line.textStart(), cut - 1));
            cutLine = i;
            cutAt = end;
            // The whole line is drawn and the clip hides what follows the cut. The save and
            // restore pair confines the clip, which would otherwise swallow the mark drawn to its
            // right.
            painter.save();
            painter.setClipRect(QRectF(0, line.y(), end, line.height()));
            line.draw(&painter, QPointF(0, 0));
            painter.restore();
            painter.save();
            painter.setFont(m_match->font);
            painter.setPen(m_match->textColor.isValid() ? m_match->textColor : palette().color(QPalette::WindowText));
            painter.drawText(QPointF(end, line.y() + line.ascent()), mark);
            painter.restore();
        }
    } else {
        layout.draw(&painter, QPointF(0, 0));
    }
    for (const MatchParserImage &image : m_match->images()) {
        if (!image.rect || !image.line)
            continue;
        if (limit != 0 && *image.line >= limit)
            continue;
        // On the shortened line a picture reaching past the cut is left out whole, or it would
        // cover the mark.
        if (*image.line == cutLine && image.rect->right() > cutAt)
            continue;
        const QImage picture = QVRUIKit::imageNamed(image.image);
        if (!picture.isNull())
            painter.drawImage(*image.rect, picture);
    }
}

void QVRCoreLabel::paintEvent(QPaintEvent *event)
{
    // This painter lives in its own block so that it has ended before another one opens on the
    // same widget; Qt allows one active painter per device.
    if (m_pressedBackground) {
        QPainter background(this);
        background.fillRect(rect(), QColor(Qt::lightGray));
    }
    if (!m_attributed) {
        Label::paintEvent(event);
        return;
    }
    if (!m_match)
        return;
    const QTextLayout *layout = m_highlightLayout ? m_highlightLayout.get() : m_match->ctFrame();
    if (!layout)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawLayout(painter, *layout);
}

const MatchParserLink *QVRCoreLabel::linkAtPoint(const QPointF &point) const
{
    if (!m_attributed || !m_match)
        return nullptr;
    // Asking for the links places their rectangles if that has not happened yet. The returned
    // pointer refers into the parser's own list, so use it at once and do not keep it across a
    // setText.
    for (const MatchParserLink &link : m_match->links()) {
        for (const QRectF &r : link.rects) {
            if (strictlyInside(r, point))
                return &link;
        }
    }
    return nullptr;
}

bool QVRCoreLabel::tapAction(const QPointF &point)
{
    const MatchParserLink *link = linkAtPoint(point);
    if (!link)
        return false;
    // The parser is shared with every label showing this text: the highlight
    // is drawn from a layout of this label's own.
    QTextCharFormat hollow;
    // A transparent fill with a one-pixel outline makes the link's letters look hollow while the
    // highlight lasts.
    hollow.setFont(m_match->font, QTextCharFormat::FontPropertiesAll);
    hollow.setForeground(Qt::transparent);
    hollow.setTextOutline(QPen(m_match->keyWorkColor, 1));
    m_highlight = link->range;
    m_highlightLayout =
        m_match->layoutWithExtraFormats({QTextLayout::FormatRange{link->range.location, link->range.length, hollow}});
    // Text and type are stored now because tapEnd runs later, without the link at hand. Web
    // addresses carry a target to open; links without one pass on their own text.
    m_linkStr = link->targetString.isEmpty() ? link->originalString : link->targetString;
    m_linkType = link->lineType;
    m_touch = true;
    update();
    // With the label as context object, the timer's call is dropped if the label is destroyed
    // during the delay.
    QTimer::singleShot(kTapEndDelayMs, this, [this] { tapEnd(); });
    return true;
}

void QVRCoreLabel::tapEnd()
{
    if (!m_touch)
        return;
    m_touch = false;
    m_highlight.reset();
    m_highlightLayout.reset();
    update();
    // Left in the moment the highlight shows (a back tapped at once, a screen
    // pushed over it): the tap belonged to a screen no longer in sight, and
    // opening its link would land on whatever is on top now.
    if (!isVisible())
        return;
    // Handled before the delegate is looked at, so the whole text opens even when no delegate is
    // set.
    if (m_linkType == MatchParser::LinkTypeFullText) {
        handleDoubleTapFrom();
        return;
    }
    if (!m_delegate)
        return;
    const QString text = m_linkStr;
    if (m_linkType == MatchParser::LinkTypeUrl)
        m_delegate->linkClick(this, text);
    else if (m_linkType == MatchParser::LinkTypePhone)
        m_delegate->phoneClick(this, text);
    else if (m_linkType == MatchParser::LinkTypeMobie)
        m_delegate->mobieClick(this, text);
    else if (m_linkType == MatchParser::LinkTypeName)
        m_delegate->nameClick(this, text);
    else if (m_linkType == MatchParser::LinkTypeTopic)
        m_delegate->topicClick(this, text);
}

void QVRCoreLabel::mousePressEvent(QMouseEvent *event)
{
    // The hold starts before the link test, so it also works on plain text, where the press itself
    // is passed on.
    if (m_copyEnableAlready && event->button() == Qt::LeftButton)
        m_longPress->start(event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton && linkAtPoint(event->position())) {
        m_pressPoint = event->position();
        event->accept();
        return;
    }
    // Not on a link: the press belongs to the views below.
    m_pressPoint.reset();
    event->ignore();
}

void QVRCoreLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before stop(), so the answer does not depend on what stopping does to the hold's state.
    const bool longPressed = m_copyEnableAlready && m_longPress->fired();
    m_longPress->stop();
    if (!m_pressPoint) {
        event->ignore();
        return;
    }
    m_pressPoint.reset();
    event->accept();
    // The link is looked up where the button is released, not where it was pressed: sliding off a
    // link before letting go opens nothing. A release that ends a completed hold is not a tap
    // either.
    if (!longPressed && rect().contains(event->position().toPoint()))
        tapAction(event->position());
}

void QVRCoreLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so m_pressPoint stays empty and the
    // release that follows starts no tap.
    event->accept();
    m_longPress->stop();
    handleDoubleTapFrom();
}

void QVRCoreLabel::registerCopyAction()
{
    if (m_copyEnableAlready)
        return;
    m_copyEnableAlready = true;
    // A label that lets mouse events through would never see the press that starts the hold.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void QVRCoreLabel::longPressAction()
{
    m_pressedBackground = true;
    update();
    if (m_sheet)
        return;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("复制")});
    m_sheet = sheet;
    // The sheet may outlive the label, so its handler checks a guarded pointer before touching any
    // member.
    QPointer<QVRCoreLabel> self(this);
    sheet->setHandler([self](int index, const QString &) {
        if (!self)
            return;
        self->m_pressedBackground = false;
        self->m_pressPoint.reset();
        self->update();
        // Index 0 is the copy entry; other answers just clear the pressed look. The parser's
        // source is copied, so a text laid out only in part is still copied in full.
        if (index == 0 && self->m_match && !self->m_match->source().isEmpty())
            QGuiApplication::clipboard()->setText(self->m_match->source());
    });
    sheet->show(window());
}

void QVRCoreLabel::buildFullScreenView()
{
    QWidget *host = window();
    auto *view = new QWidget(host);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->setGeometry(host->rect());
    auto *textView = new QTextEdit(view);
    textView->setReadOnly(true);
    textView->setFrameShape(QFrame::NoFrame);
    QFont helvetica(QStringLiteral("Helvetica"));
    helvetica.setPixelSize(27);
    textView->setFont(helvetica);
    textView->setGeometry(10, 25, qMax(0, host->width() - 20), qMax(0, host->height() - 50));
    // A QTextEdit receives mouse events on its viewport, while the margins around it belong to the
    // outer view. Both are filtered so that a click anywhere closes the screen.
    textView->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    connect(textView->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &) { centreFullScreenText(); });
    m_bottomView = view;
    m_textView = textView;
    m_textViewport = textView->viewport();
    connect(textView->viewport(), &QObject::destroyed, this, [this] { m_textViewport = nullptr; });
}

void QVRCoreLabel::handleDoubleTapFrom()
{
    if (!m_bottomView)
        buildFullScreenView();
    QWidget *host = window();
    // The view is reused, and the window may have changed size since it was last shown.
    m_bottomView->setGeometry(host->rect());
    m_textView->setGeometry(10, 25, qMax(0, host->width() - 20), qMax(0, host->height() - 50));

    auto *document = m_textView->document();
    document->clear();
    const QString raw = text();
    if (!raw.isEmpty()) {
        QTextCharFormat format;
        format.setFont(UIStyle::font(24), QTextCharFormat::FontPropertiesAll);
        format.setForeground(Qt::black);
        QTextCursor cursor(document);
        const QVRFaceMap &map = getFaceMap();
        int last = 0;
        // The text is copied piecewise, with last marking the end of what was inserted. For a code
        // at 2 to 5, characters 0 and 1 go in, then the picture, and last becomes 5. A code
        // without a picture leaves last alone, so it appears as ordinary text with the next piece.
        auto it = MatchParser::regularForExpression().globalMatch(raw);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString key = faceKeyForValue(m.captured(0), map);
            const QImage picture = key.isNull() ? QImage() : QVRUIKit::imageNamed(key);
            if (picture.isNull())
                continue;
            cursor.insertText(raw.mid(last, m.capturedStart(0) - last), format);
            // The image format refers to its picture by name only, so the picture is registered
            // with the document under that name.
            const QUrl name(QStringLiteral("qvrface:") + key);
            document->addResource(QTextDocument::ImageResource, name, picture);
            QTextImageFormat image;
            image.setName(name.toString());
            image.setWidth(picture.width());
            image.setHeight(picture.height());
            image.setVerticalAlignment(QTextCharFormat::AlignBaseline);
            cursor.insertImage(image);
            last = int(m.capturedEnd(0));
        }
        cursor.insertText(raw.mid(last), format);
    }
    QFont helvetica(QStringLiteral("Helvetica"));
    helvetica.setPixelSize(27);
    // The text is measured as one unwrapped string. In a window 400 wide the limit is 380: a width
    // of 350 is centred, 390 is aligned left.
    const double textWidth = std::ceil(QFontMetricsF(helvetica).horizontalAdvance(document->toPlainText()));
    const Qt::Alignment alignment = textWidth > host->width() - 20 ? Qt::AlignLeft : Qt::AlignHCenter;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        QTextBlockFormat bf = block.blockFormat();
        bf.setAlignment(alignment);
        c.setBlockFormat(bf);
    }
    m_bottomView->show();
    m_bottomView->raise();
    centreFullScreenText();
}

void QVRCoreLabel::centreFullScreenText()
{
    if (!m_textView)
        return;
    // The top margin of the root frame stands in for a negative offset.
    QTextFrame *root = m_textView->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // The margin set by an earlier call is part of the document's height and must come off first.
    // With a viewport of 750, a document of 250 and a margin of 50, the content is 200, free is
    // 550 and the new margin 275. Text taller than the viewport gets margin 0.
    const double content = m_textView->document()->size().height() - format.topMargin();
    const double free = qMax(0.0, m_textView->viewport()->height() - content);
    // Setting the margin changes the document's size, which calls this method again through
    // documentSizeChanged; stopping when the margin already fits ends that loop.
    if (qAbs(format.topMargin() - free / 2) < 0.5)
        return;
    format.setTopMargin(free / 2);
    root->setFrameFormat(format);
}

void QVRCoreLabel::handlesingleClickTapFrom()
{
    // Hidden rather than deleted, so the next double tap can refill the same view.
    if (m_bottomView)
        m_bottomView->hide();
}

bool QVRCoreLabel::eventFilter(QObject *watched, QEvent *event)
{
    if ((m_bottomView && watched == m_bottomView) || (m_textViewport && watched == m_textViewport)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            handlesingleClickTapFrom();
            return true;
        }
    }
    return Label::eventFilter(watched, event);
}

QString QVRCoreLabel::primaryKey(const QVariant &context)
{
    (void)context;
    // The colours go into the key: labels with other colours configure the
    // parser differently and must not share its layout.
    return QStringLiteral("QVRCoreLabel+%1+%2")
        .arg(textColor().name(QColor::HexArgb), m_keyWordColor ? m_keyWordColor->name(QColor::HexArgb) : QString());
}

std::optional<QVRAttributedString> QVRCoreLabel::createTitle(const QVariant &context)
{
    (void)context;
    return std::nullopt;
}

void QVRCoreLabel::addLink(MatchParser *parser, const LinkStyle &link)
{
    (void)parser;
    (void)link;
}

void QVRCoreLabel::initParser(MatchParser *parser)
{
    // The settings made here are the colours that primaryKey puts into the key. A further setting
    // that differs between labels must go into the key as well, or labels would share a parser set
    // up for another one.
    parser->textColor = textColor();
    if (m_keyWordColor)
        parser->keyWorkColor = *m_keyWordColor;
}

bool QVRCoreLabel::atCallback(const QString &name)
{
    (void)name;
    return false;
}
