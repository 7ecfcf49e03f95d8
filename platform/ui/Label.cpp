#include "Label.h"

#include "UIStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

// A one-line label shows far fewer characters than this on any screen:
// eliding and measuring a prefix gives the same picture in bounded time,
// where a huge text (a 10 MB message as a list row's preview) took seconds.
constexpr qsizetype kOneLineChars = 1000;

// What one line shows of a text: a prefix, its line breaks as spaces (a
// name typed with a Return would otherwise draw two lines in a row of one).
QString oneLinePrefix(const QString &text)
{
    QString line = text;
    if (line.size() > kOneLineChars) {
        const qsizetype end = line.at(kOneLineChars - 1).isHighSurrogate() ? kOneLineChars - 1 : kOneLineChars;
        line = line.left(end) + QChar(0x2026);
    }
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
    };
    // Most row texts hold no break: they stay shared, with no copy made.
    if (std::none_of(line.cbegin(), line.cend(), isBreak))
        return line;
    for (QChar &c : line)
        if (isBreak(c))
            c = QLatin1Char(' ');
    return line;
}

// The same one-line texts come back in every list (names, dates,
// captions): their widths are kept per font, so a text that fits is not
// shaped a second time only to learn that it needs no eliding. Per thread,
// bounded.
qreal oneLineAdvance(const QFont &font, const QString &text)
{
    constexpr qsizetype kKept = 2048;
    thread_local QHash<std::pair<QFont, QString>, qreal> kept;
    std::pair<QFont, QString> key(font, text);
    if (const auto it = kept.constFind(key); it != kept.cend())
        return it.value();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (kept.size() >= kKept)
        kept.clear();
    kept.insert(std::move(key), advance);
    return advance;
}

// The first `lines` lines of a wrapped text at the width, the last one cut
// with an ellipsis when more follow; the text as it is when it fits. The
// breaks are written out, so the label wraps nowhere else.
QString fittedLines(const QString &text, const QFont &font, int width, int lines)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPlainText(plain);
    doc.setTextWidth(width);
    doc.size();  // the lines exist once the document is laid out
    QStringList shown;
    int last = -1;  // where the last line that may show begins
    bool more = false;
    for (QTextBlock block = doc.begin(); block.isValid() && !more; block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (shown.size() == lines) {
                more = true;
                break;
            }
            const int start = block.position() + line.textStart();
            if (shown.size() == lines - 1)
                last = start;
            shown.append(plain.mid(start, line.textLength()).trimmed());
        }
    }
    if (!more)
        return text;
    QString rest = plain.mid(last);
    for (QChar &c : rest)
        if (c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    // Elided whole, the rest would be shaped to its end: a prefix that
    // surely overruns the line is enough.
    const qsizetype room = qMax(16, width);
    if (rest.size() > room)
        rest = rest.left(rest.at(room - 1).isHighSurrogate() ? room - 1 : room);
    shown.last() = QFontMetrics(font).elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
    return shown.join(QLatin1Char('\n'));
}

// A one-line rich text cut at the width with an ellipsis, its styles kept
// up to the cut; the text as it is when it fits, or when it holds breaks
// (those show as lines of their own).
QString elidedRichLine(const QString &html, const QFont &font, int width)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    if (doc.blockCount() != 1 || qCeil(doc.idealWidth()) <= width)
        return html;
    const QTextBlock block = doc.begin();
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() != 1 || layout->lineAt(0).textLength() != block.length() - 1)
        return html;
    const int room = qMax(0, width - qCeil(QFontMetricsF(font).horizontalAdvance(QChar(0x2026))));
    const int cut = layout->lineAt(0).xToCursor(room, QTextLine::CursorOnCharacter);
    QTextCursor cursor(&doc);
    cursor.setPosition(block.position() + qMax(0, cut));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(QString(QChar(0x2026)));
    return doc.toHtml();
}

}  // namespace

Label::Label(QWidget *parent) : QLabel(parent)
{
    // The standard text at the member's chosen scale until a font is given.
    setFont(UIStyle::scaledFont(17));
    UIStyle::markScaled(this);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A rich text (a found word in colour) would take presses for links it
    // cannot open and keep the tap from the row under it: only a label given
    // a link handler answers the mouse.
    setTextInteractionFlags(Qt::NoTextInteraction);
    connect(this, &QLabel::linkActivated, this, [this](const QString &link) {
        if (m_linkHandler)
            m_linkHandler(link);
    });
}

Label::Label(const QString &text, QWidget *parent) : Label(parent)
{
    setText(text);
}

void Label::setText(const QString &text)
{
    // Eliding shapes the whole text; the same text at the same font and
    // width shows the same (checked against what the label shows, in case
    // QLabel's own setter was used).
    if (!m_rich && text == m_text && textFormat() == Qt::PlainText && QLabel::text() == m_shown
        && wordWrap() == (m_lines != 1))
        return;
    const bool changed = m_rich || text != m_text;
    m_text = text;
    m_rich = false;
    setTextFormat(Qt::PlainText);
    refresh();
    if (changed)
        emit textChanged();
}

void Label::setAttributedText(const QString &html)
{
    if (m_rich && html == m_text && textFormat() == Qt::RichText && QLabel::text() == m_shown)
        return;
    const bool changed = !m_rich || html != m_text;
    m_text = html;
    m_rich = true;
    setTextFormat(Qt::RichText);
    refresh();
    if (changed)
        emit textChanged();
}

void Label::setWordWrap(bool wrap)
{
    // One line stays one line: more lines are asked with setNumberOfLines.
    QLabel::setWordWrap(wrap && m_lines != 1);
}

void Label::setNumberOfLines(int lines)
{
    m_lines = qMax(0, lines);
    refresh();
}

void Label::setTextColor(const QColor &color)
{
    // Setting a palette resolves it against the parents' and walks the
    // children; skip it when this label already set this very colour. A
    // colour only inherited, or changed by someone else, is set again.
    // The colour set last stands while the palette is the one left then:
    // comparing every group's brushes costs more than a list row's other
    // writes.
    if (color == m_setColor && palette().cacheKey() == m_setPalette)
        return;
    const QPalette &current = palette();
    const auto setHere = [&](QPalette::ColorRole role) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (!current.isBrushSet(group, role))
                return false;
            const QBrush &brush = current.brush(group, role);
            if (brush.style() != Qt::SolidPattern || brush.color() != color)
                return false;
        }
        return true;
    };
    if (!setHere(QPalette::WindowText) || !setHere(QPalette::Text)) {
        QPalette p = current;
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::Text, color);
        setPalette(p);
    }
    m_setColor = color;
    m_setPalette = palette().cacheKey();
}

QColor Label::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::setTextFont(const QFont &font)
{
    // Setting a font resolves it against the parents' even when nothing
    // changes; this label's own font, equal and with the same explicit
    // attributes, is left as it is. Any other font that changes something
    // arrives as a font change event.
    const QFont &current = QWidget::font();
    if (testAttribute(Qt::WA_SetFont) && current.resolveMask() == font.resolveMask() && current == font)
        return;
    setFont(font);
}

void Label::setLinkHandler(std::function<void(const QString &)> handler)
{
    m_linkHandler = std::move(handler);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
}

void Label::refresh()
{
    QLabel::setWordWrap(m_lines != 1);
    if (m_rich && m_lines == 1) {
        const int w = contentsRect().width();
        m_shown = w > 0 ? elidedRichLine(m_text, font(), w) : m_text;
        QLabel::setText(m_shown);
    } else if (m_rich || m_lines == 0) {
        m_shown = m_text;
        QLabel::setText(m_text);
    } else if (m_lines > 1) {
        const int w = contentsRect().width();
        m_shown = w > 0 ? fittedLines(m_text, font(), w, m_lines) : m_text;
        QLabel::setText(m_shown);
    } else {
        const int w = contentsRect().width();
        const QString prefix = oneLinePrefix(m_text);
        // Eliding keeps a text that fits; a text with length variants is
        // left to the elider, which picks among them.
        const bool fits = w <= 0 || (!prefix.contains(QChar(0x9C)) && oneLineAdvance(font(), prefix) <= w);
        const QString shown = fits ? prefix : fontMetrics().elidedText(prefix, Qt::ElideRight, w);
        m_shown = shown;
        QLabel::setText(shown);
    }
    updateGeometry();
}

int Label::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int extra = margins.top() + margins.bottom();
    width -= margins.left() + margins.right();
    const QFontMetrics fm(font());
    if (m_lines == 1)
        return fm.height() + extra;
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    if (m_rich)
        doc.setHtml(m_text);
    else
        doc.setPlainText(m_text);
    doc.setTextWidth(width);
    int h = qCeil(doc.size().height());
    if (m_lines > 0)
        h = qMin(h, m_lines * fm.lineSpacing());
    return h + extra;
}

QSize Label::sizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins margins = contentsMargins();
    if (m_lines == 1 && !m_rich)
        return QSize(fm.horizontalAdvance(oneLinePrefix(m_text)) + 1 + margins.left() + margins.right(),
                     fm.height() + margins.top() + margins.bottom());
    return QLabel::sizeHint();
}

QSize Label::minimumSizeHint() const
{
    if (m_lines == 1 && !m_rich)
        return QSize(0, fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom());
    return QLabel::minimumSizeHint();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A one-line text is elided for its font: another font (its own or
    // inherited) elides it again.
    if (event->type() == QEvent::FontChange && m_lines != 0 && (!m_rich || m_lines == 1))
        refresh();
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_lines != 0 && (!m_rich || m_lines == 1) && event->size().width() != event->oldSize().width())
        refresh();
}
