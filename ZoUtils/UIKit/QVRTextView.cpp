/*
 * Keeps an emoji in the document as one image character and gives its bracket code back whenever
 * the content is read as text. The reading side, from rawText() to the copied selection, rests on
 * walk(), which visits the document piece by piece. Changes to the document reach textChange()
 * through the textChanged signal; it refreshes the placeholder, refits the height, drops blocks
 * whose text has moved and then tells the handler. While the view edits itself m_programmatic is
 * above zero, which silences that last step, so operations that report a change call
 * tellDidChange() themselves.
 */
#include "QVRTextView.h"

#include "QVRTextViewDelegate.h"
#include "QVRUIKit.h"
#include "SettingColor.h"
#include "Foundation/NSStrUtil.h"
#include "ui/UIStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopedPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// The code an emoji image stands for, kept in its character format.
constexpr int kCodeProperty = QTextFormat::UserProperty + 1;

// The image test comes first because text typed beside an emoji can inherit its character format,
// code property included, and must still read as text.
QString codeOf(const QTextCharFormat &format)
{
    return format.isImageFormat() ? format.property(kCodeProperty).toString() : QString();
}

// Both replacements swap one character for one, so positions counted before and after stay equal.
// Qt stores a soft line break as LineSeparator, which readers get as a newline.
QString plainOf(QString text)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Walks the document from position `from` to `to`, calling visit(position,
// code or null, text) for each piece.
template <class Visit>
void walk(const QTextDocument *doc, int from, int to, Visit visit)
{
    // The range takes in `from` and leaves out `to`. The break between two blocks belongs to no
    // fragment but takes up one position, just before the next block: with "ab" and "cd" on two
    // lines, the second block starts at 3 and the newline is reported at 2.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin()) {
            const int separator = block.position() - 1;
            if (separator >= from && separator < to)
                visit(separator, QString(), QStringLiteral("\n"));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = qMax(from, fragment.position());
            const int end = qMin(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QString code = codeOf(fragment.charFormat());
            if (!code.isEmpty()) {
                // One visit for each position, since a fragment may hold several images of equal
                // format and each of them stands for a whole code.
                for (int p = start; p < end; ++p)
                    visit(p, code, QString());
            } else {
                visit(start, QString(), fragment.text().mid(start - fragment.position(), end - start));
            }
        }
    }
}

QString rawTextBetween(const QTextDocument *doc, int from, int to)
{
    QString out;
    walk(doc, from, to, [&out](int, const QString &code, const QString &text) {
        out += code.isEmpty() ? plainOf(text) : code;
    });
    return out;
}

} // namespace

// The label is a child of the view itself and lies over the text, so it lets mouse events through;
// otherwise a click on the placeholder would not reach the editor. The closing layoutPlaceholder()
// call gives it its first font and geometry.
QVRTextView::QVRTextView(QWidget *parent)
    : QTextEdit(parent)
    , m_placeholderLabel(new QLabel(this))
    , m_textFont(UIStyle::scaledFont(17))
{
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QTextEdit::setFont(m_textFont);
    keptWidth = QTextEdit::width();

    m_placeholderLabel->setWordWrap(true);
    m_placeholderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = m_placeholderLabel->palette();
    palette.setColor(QPalette::WindowText, SettingColor::colorWithIntegerValue(0xC7C7CD, 1));
    m_placeholderLabel->setPalette(palette);
    m_placeholderLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(this, &QTextEdit::textChanged, this, &QVRTextView::textChange);
    layoutPlaceholder();
}

QVRTextView::~QVRTextView() = default;

QString QVRTextView::rawText() const
{
    // A QTextDocument ends in a paragraph separator that counts as a character; subtracting 1
    // leaves it out, so an empty document gives an empty string.
    return rawTextBetween(document(), 0, document()->characterCount() - 1);
}

QString QVRTextView::text() const
{
    const QString raw = rawText();
    return NSStrUtil::notEmptyOrNull(raw) ? raw : QString();
}

// Each emoji before the position is one character in the document but code.size() in the text, so
// it adds the difference. With "hi" followed by an emoji whose code is "[ok]", cursor position 3
// becomes 3 + 3 = 6.
int QVRTextView::documentToTextPosition(int position) const
{
    int extra = 0;
    walk(document(), 0, position, [&extra](int, const QString &code, const QString &) {
        if (!code.isEmpty())
            extra += code.size() - 1;
    });
    return position + extra;
}

int QVRTextView::attachmentCount() const
{
    int count = 0;
    walk(document(), 0, document()->characterCount() - 1, [&count](int, const QString &code, const QString &) {
        if (!code.isEmpty())
            ++count;
    });
    return count;
}

// Inserts at the given cursor and leaves m_programmatic to the caller. The code travels in the
// character format, where codeOf() finds it again.
void QVRTextView::insertAttachment(QTextCursor &cursor, const QString &code, const QString &imageName)
{
    const QImage image = QVRUIKit::imageNamed(imageName);
    // A square as tall as the text's size.
    const int side = qMax(1, QFontInfo(textFont()).pixelSize());
    // The serial gives each inserted image its own resource name, so two equal emoji side by side
    // keep different formats. The same QUrl serves as resource key and image name, because the
    // document looks the picture up by that name.
    const QUrl name(QStringLiteral("qvr-emoji://%1/%2").arg(imageName).arg(++m_imageSerial));
    document()->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(side);
    format.setHeight(side);
    format.setFont(textFont());
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    format.setProperty(kCodeProperty, code);
    cursor.insertImage(format);
}

// Replaces the whole document with text and images. The edit block turns the removal and the
// insertions into a single change, and m_programmatic must stay raised until endEditBlock(), since
// that is when textChange() runs. A null text just empties the view.
void QVRTextView::applyExpressionText(const QString &text)
{
    ++m_programmatic;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (!text.isNull()) {
        QTextCharFormat plain;
        plain.setFont(textFont());
        plain.setForeground(textColor());
        const QVRFaceMap &map = getFaceMap();
        int done = 0;
        auto matches = regularForExpression().globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString code = match.captured();
            const QString key = map.keyForValue(code);
            // A skipped match leaves `done` where it was, so its letters go in with the next piece
            // of plain text. For "hi[ok]yo", a known code inserts "hi", the image and "yo"; an
            // unknown one inserts all eight characters at the end.
            if (key.isNull() || QVRUIKit::imageNamed(key).isNull())
                continue;
            cursor.insertText(text.mid(done, match.capturedStart() - done), plain);
            insertAttachment(cursor, code, key);
            done = match.capturedEnd();
        }
        cursor.insertText(text.mid(done), plain);
    }
    cursor.endEditBlock();
    moveCursor(QTextCursor::End);
    --m_programmatic;
}

// Does not call the change handler. Blocks are not cleared here: textChange() keeps those whose
// text still stands at the same place, which appendBlockText() relies on when it sets the longer
// text.
void QVRTextView::setText(const QString &text)
{
    applyExpressionText(text);
}

void QVRTextView::appendAttachmentText(const QString &code)
{
    if (code.isNull())
        return;
    const QString key = faceKeyForValue(code, getFaceMap());
    if (!key.isNull() && !QVRUIKit::imageNamed(key).isNull()) {
        ++m_programmatic;
        // A selection is not replaced: the emoji goes in front of it and the same text is selected
        // again one position further on. Selection 2 to 5 becomes 3 to 6, and with nothing
        // selected the cursor ends up just behind the emoji.
        QTextCursor current = textCursor();
        const int start = current.selectionStart();
        const int length = current.selectionEnd() - start;
        QTextCursor insert(document());
        insert.setPosition(start);
        insertAttachment(insert, code, key);
        QTextCursor moved(document());
        moved.setPosition(start + 1);
        moved.setPosition(qMin(start + 1 + length, document()->characterCount() - 1), QTextCursor::KeepAnchor);
        setTextCursor(moved);
        --m_programmatic;
    }
    tellDidChange();
}

// Works on the character before the start of the selection and leaves the selected text alone. It
// does not pass through shouldChangeTextInRange(), so a block that loses a character here becomes
// plain text in reconsiderBlocks().
void QVRTextView::removeLastAttachmentText()
{
    const int start = textCursor().selectionStart();
    if (!document()->isEmpty() && start > 0) {
        ++m_programmatic;
        QTextCursor cursor(document());
        cursor.setPosition(start - 1);
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        --m_programmatic;
    }
    tellDidChange();
}

void QVRTextView::appendBlockText(const QString &block)
{
    if (block.isNull())
        return;
    const QString current = text();
    // The block starts where the current text ends, counted with codes at full length. After "hi "
    // the block "@Bob " gets location 3 and length 5. A blank current text counts as empty, so its
    // white space is dropped and the block starts at 0.
    const int location = current.isNull() ? 0 : current.size();
    setText((current.isNull() ? QString() : current) + block);
    m_blocks.append(Block{QVRTextRange{location, int(block.size())}, block});
    tellDidChange();
}

// Only deletions are weighed, and only against the block appended last. With that block at 3 to 8,
// a backspace at 8 proposes the range 7 to 8; the ends agree, so the text is cut back to its first
// 3 characters and the caller must not delete anything more.
bool QVRTextView::shouldChangeTextInRange(QVRTextRange range, const QString &replacement)
{
    if (!replacement.isEmpty() || m_blocks.isEmpty())
        return true;
    const QString current = text();
    if (current.isNull())
        return true;
    // A copy, not a reference, because its range is still needed after removeLast() has destroyed
    // the list's entry.
    const Block last = m_blocks.constLast();
    if (range.end() != last.range.end())
        return true;
    // The block goes first, so the text change does not weigh it again.
    m_blocks.removeLast();
    setText(current.left(last.range.location));
    tellDidChange();
    return false;
}

QList<QVRTextRange> QVRTextView::textBlockRanges() const
{
    QList<QVRTextRange> ranges;
    for (const Block &block : m_blocks)
        ranges.append(block.range);
    return ranges;
}

void QVRTextView::reconsiderBlocks()
{
    // A block stays while its text still stands where it was appended;
    // typing after it keeps it, editing inside or before it makes it plain text.
    const QString raw = rawText();
    QList<Block> kept;
    for (const Block &block : std::as_const(m_blocks)) {
        if (block.range.end() <= raw.size() && raw.mid(block.range.location, block.range.length) == block.text)
            kept.append(block);
    }
    m_blocks = kept;
}

void QVRTextView::tellDidChange()
{
    if (m_didChange)
        m_didChange();
}

void QVRTextView::textChange()
{
    m_placeholderLabel->setVisible(document()->isEmpty());
    if (m_heightFollowContent) {
        // The delegate gets the exact height while the widget takes the rounded one. After a veto
        // the height still differs, so the delegate is asked again at the next text change. It is
        // a plain pointer the view does not own, so an owner that goes first has to reset it.
        const double fitting = sizeThatFits(QTextEdit::width());
        const int newHeight = qRound(fitting);
        if (newHeight != QTextEdit::height()) {
            if (!m_delegate || m_delegate->textViewHeightWillChange(this, fitting)) {
                setFixedHeight(newHeight);
                if (m_delegate)
                    m_delegate->textViewHeightDidChange(this, fitting);
                // The end of the text in sight.
                verticalScrollBar()->setValue(verticalScrollBar()->maximum());
            }
        }
    }
    // Blocks are sorted out before the handler runs, so a handler that reads textBlockRanges()
    // sees ranges that fit the new text.
    reconsiderBlocks();
    if (m_programmatic == 0)
        tellDidChange();
}

double QVRTextView::sizeThatFits(double forWidth) const
{
    const QMargins margins = viewportMargins();
    // The floor of 1 keeps wrapping on when the margins use up the width, since a negative text
    // width tells QTextDocument not to wrap. Measuring is done on a clone so the layout on screen
    // is not disturbed.
    const double textWidth = qMax(1.0, forWidth - margins.left() - margins.right() - 2 * frameWidth());
    QScopedPointer<QTextDocument> measure(document()->clone());
    measure->setDefaultFont(QTextEdit::font());
    measure->setTextWidth(textWidth);
    double fitting = measure->size().height() + margins.top() + margins.bottom() + 2 * frameWidth();
    if (m_heightFollowContent)
        fitting = qBound(m_minHeight, fitting, qMax(m_minHeight, m_maxHeight));
    return fitting;
}

void QVRTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    layoutPlaceholder();
}

// Places the label where the first line of text begins, which is the inset plus the document's own
// margin. A view 200 wide with insets of 8 and a margin of 4 gives a label at x 12, 200 - 16 - 8 =
// 176 wide.
void QVRTextView::layoutPlaceholder()
{
    const int margin = qRound(document()->documentMargin());
    const int w = qMax(0, QTextEdit::width() - m_inset.left() - m_inset.right() - 2 * margin);
    m_placeholderLabel->setFont(textFont());
    m_placeholderLabel->setText(m_placeholder);
    const QRect measured = QFontMetrics(textFont()).boundingRect(QRect(0, 0, qMax(1, w), 100),
                                                                 Qt::TextWordWrap | Qt::AlignLeft, m_placeholder);
    m_placeholderLabel->setGeometry(m_inset.left() + margin, m_inset.top() + margin, w, measured.height());
    m_placeholderLabel->setVisible(document()->isEmpty());
}

QFont QVRTextView::textFont() const
{
    return m_textFont;
}

void QVRTextView::setTextFont(const QFont &font)
{
    // The field is set before the rebuild because setText() and layoutPlaceholder() both read the
    // font through textFont().
    m_textFont = font;
    QTextEdit::setFont(font);
    // The emoji take the new size; a blank text empties the view.
    setText(text());
    layoutPlaceholder();
}

QColor QVRTextView::textColor() const
{
    return m_textColor.isValid() ? m_textColor : QColor(Qt::black);
}

void QVRTextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, textColor());
    setPalette(palette);
}

void QVRTextView::setTextContainerInset(const QMargins &inset)
{
    m_inset = inset;
    setViewportMargins(inset);
    layoutPlaceholder();
}

void QVRTextView::setSingleLineAlignment(Qt::Alignment alignment)
{
    m_singleLineAlignment = alignment;
    // Text being edited stays left-aligned, and focusOutEvent() applies the stored value later.
    // The extra 1 allows for the rounded widget height: a minimum of 30.6 gives a height of 31,
    // which must still count as one line.
    if (QTextEdit::height() <= m_minHeight + 1 && !hasFocus())
        applyAlignment(alignment);
}

void QVRTextView::applyAlignment(Qt::Alignment alignment)
{
    // A format change also emits textChanged, so without the counter gaining or losing focus would
    // be reported as an edit. Merging changes the alignment and keeps the other block settings.
    ++m_programmatic;
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    --m_programmatic;
}

void QVRTextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QPoint QVRTextView::contentOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void QVRTextView::setContentOffset(const QPoint &offset)
{
    // Without scrolling the text rests 4 points down, as far as it can.
    const int y = m_scrollEnabled ? offset.y() : 4;
    verticalScrollBar()->setValue(qBound(verticalScrollBar()->minimum(), y, verticalScrollBar()->maximum()));
    horizontalScrollBar()->setValue(m_scrollEnabled ? offset.x() : 0);
}

void QVRTextView::keyPressEvent(QKeyEvent *event)
{
    // Offers a plain backspace to shouldChangeTextInRange() first; with other modifiers it goes
    // straight to QTextEdit. Without a selection the range is the one character before the cursor,
    // converted to text positions: behind a lone emoji with code "[ok]" it is 0 to 4. At the very
    // start the range is empty and nothing is asked.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::KeypadModifier)) {
        const QTextCursor cursor = textCursor();
        int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        if (start == end)
            start = qMax(0, start - 1);
        if (start < end) {
            const int from = documentToTextPosition(start);
            const int to = documentToTextPosition(end);
            if (!shouldChangeTextInRange(QVRTextRange{from, to - from}, QString())) {
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void QVRTextView::insertFromMimeData(const QMimeData *source)
{
    // Pasted text comes in as typed text, in the view's own font.
    if (!source || !source->hasText())
        return;
    QTextCharFormat plain;
    plain.setFont(textFont());
    plain.setForeground(textColor());
    // Replaces the selection, if there is one. Codes in the pasted text stay letters here and turn
    // into images only when a later setText() rebuilds the content, as appendBlockText() does.
    textCursor().insertText(source->text(), plain);
}

QMimeData *QVRTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    // The caller takes ownership of the returned object, as Qt expects of this override.
    auto *data = new QMimeData;
    data->setText(rawTextBetween(document(), cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void QVRTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    applyAlignment(Qt::AlignLeft);
}

void QVRTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    applyAlignment(m_singleLineAlignment);
}

void QVRTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The label is in no layout, so its width and wrapping have to be worked out again for each
    // new size.
    layoutPlaceholder();
}
