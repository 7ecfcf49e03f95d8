/*
 * Shows a text enlarged on a white view that covers the key window. showText reuses or makes the
 * one view held in s_current, and setText refills its document: expressionText splits the string
 * into text runs and face pictures, which are inserted in order before the horizontal alignment is
 * chosen. centre() then sets the top margin, and runs again whenever the laid-out size changes. A
 * mouse release on the view or on its text hides it and schedules its deletion.
 */
#include "WorkTalkTextOverlay.h"

#include "UIKit/QVRFaceMap.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRUIKit.h"
#include "ui/UIStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtMath>

// The window owns the overlay as its child, so it can be deleted from there as well as by a tap;
// the QPointer turns null in both cases.
QPointer<WorkTalkTextOverlay> WorkTalkTextOverlay::s_current;

namespace {

QFont enlargedFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(27);
    return font;
}

}  // namespace

WorkTalkTextOverlay::WorkTalkTextOverlay(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("workTalkTextOverlay"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#workTalkTextOverlay { background: white; }"));
    setGeometry(0, 0, window->width(), window->height());
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(enlargedFont());
    m_textView->setGeometry(10, 25, qMax(0, width() - 20), qMax(0, height() - 50));
    // QTextEdit gets its mouse events on the viewport, so a filter on the editor itself would miss
    // the release.
    m_textView->viewport()->installEventFilter(this);
    // Keeps the text centred as its laid-out size changes.
    connect(m_textView->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { centre(); });
}

WorkTalkTextOverlay *WorkTalkTextOverlay::current()
{
    return s_current.data();
}

WorkTalkTextOverlay *WorkTalkTextOverlay::showText(const QString &text)
{
    QWidget *window = QVRScreen::keyWindow();
    if (!window)
        return nullptr;
    // The view covers only its parent, so one left on another window is replaced and not reused.
    if (!s_current || s_current->parentWidget() != window) {
        if (s_current)
            s_current->deleteLater();
        s_current = new WorkTalkTextOverlay(window);
    }
    s_current->setText(text);
    s_current->show();
    s_current->raise();
    return s_current.data();
}

// Walks the matches from left to right, with "at" marking the end of the last accepted code. If
// characters 2 to 4 of a 6-character text are a known code, the pieces are characters 0 to 1, the
// picture, and character 5. The piece texts joined in order give the input again. A null or empty
// text gives an empty list.
QList<WorkTalkExpressionPiece> WorkTalkTextOverlay::expressionText(const QString &text)
{
    QList<WorkTalkExpressionPiece> pieces;
    if (text.isNull())
        return pieces;
    const QVRFaceMap &map = QVRFaceMap::builtIn();
    static const QRegularExpression pattern = QVRFaceMap::regularForExpression();
    qsizetype at = 0;
    auto appendText = [&pieces](const QString &part) {
        if (part.isEmpty())
            return;
        if (!pieces.isEmpty() && pieces.last().imageName.isEmpty())
            pieces.last().text += part;
        else
            pieces << WorkTalkExpressionPiece{part, QString()};
    };
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = map.keyForValue(match.captured());
        // A match without a picture name leaves "at" where it is, so its characters fall into the
        // next text run and are not lost.
        if (name.isEmpty())
            continue;
        appendText(text.mid(at, match.capturedStart() - at));
        pieces << WorkTalkExpressionPiece{match.captured(), name};
        at = match.capturedEnd();
    }
    appendText(text.mid(at));
    return pieces;
}

void WorkTalkTextOverlay::setText(const QString &text)
{
    QTextDocument *document = m_textView->document();
    document->clear();
    QTextCursor cursor(document);
    QTextCharFormat plain;
    plain.setFont(UIStyle::font(24));
    plain.setForeground(Qt::black);
    for (const WorkTalkExpressionPiece &piece : expressionText(text)) {
        if (piece.imageName.isEmpty()) {
            cursor.insertText(piece.text, plain);
            continue;
        }
        const QImage image = QVRUIKit::imageNamed(piece.imageName);
        // Without a loadable picture the code itself is shown, so nothing drops out of the text.
        if (image.isNull()) {
            cursor.insertText(piece.text, plain);
            continue;
        }
        // The picture is registered under the same URL that the image format names below; the
        // document finds it by that name.
        const QUrl url(QStringLiteral("face:") + piece.imageName);
        document->addResource(QTextDocument::ImageResource, url, image);
        QTextImageFormat picture;
        picture.setName(url.toString());
        picture.setWidth(image.deviceIndependentSize().width());
        picture.setHeight(image.deviceIndependentSize().height());
        picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertImage(picture);
    }

    // The plain text measured in the enlarged font decides the alignment.
    const QFontMetrics metrics(enlargedFont());
    // The huge rectangle keeps lines from wrapping, so the widest line as written is measured. On
    // a screen 375 wide the limit is 355: a width of 355 is still centred, 356 is left-aligned.
    const int width = qCeil(metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).width());
    m_alignment = width > QVRScreen::width() - 20 ? Qt::AlignLeft : Qt::AlignHCenter;
    // Alignment belongs to each block, so the whole document is selected to reach every paragraph.
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(m_alignment);
    all.mergeBlockFormat(block);
    centre();
}

// The document's size includes the current top margin, so that is taken off first; otherwise an
// earlier inset would count as content. With a viewport of 600, a document margin of 4 and a size
// of 200, the content is 196, the free room 404, the inset 202 and the new top margin 206. Text
// taller than the viewport gets inset 0 and scrolls from its top.
void WorkTalkTextOverlay::centre()
{
    QTextDocument *document = m_textView->document();
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    const qreal contentHeight = document->size().height() - frame.topMargin();
    const int free = qMax(0, qFloor(m_textView->viewport()->height() - contentHeight));
    const int inset = free / 2;
    m_topInset = inset;
    // Changing the margin changes the document size, which calls this method again; the second
    // pass finds the margin already right and stops here. The 1 added to both sides keeps
    // qFuzzyCompare usable near zero.
    if (qFuzzyCompare(frame.topMargin() + 1, document->documentMargin() + inset + 1))
        return;
    frame.setTopMargin(document->documentMargin() + inset);
    document->rootFrame()->setFrameFormat(frame);
}

void WorkTalkTextOverlay::handlesingleClickTapFrom()
{
    hide();
    // Deferred because this runs inside the view's own event handlers; hide() already takes it off
    // the screen.
    deleteLater();
}

void WorkTalkTextOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    handlesingleClickTapFrom();
}

bool WorkTalkTextOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        handlesingleClickTapFrom();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
