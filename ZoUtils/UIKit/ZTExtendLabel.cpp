#include "ZTExtendLabel.h"

#include "QVRGestureRecognizer.h"
#include "QVRScreen.h"
#include "QVRUIKit.h"
#include "ui/UIStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

ZTExtendLabel::ZTExtendLabel(QWidget *parent)
    : Label(parent)
    , m_doubleTap(new QVRGestureRecognizer(this, 2))
{
    setNumberOfLines(0);
    setAttribute(Qt::WA_Hover);
    connect(m_doubleTap, &QVRGestureRecognizer::recognized, this, &ZTExtendLabel::handleDoubleTapFrom);
    buildOverlay();
}

ZTExtendLabel::~ZTExtendLabel()
{
    // The overlay lives in the window, not in the label.
    if (m_bottomView)
        m_bottomView->deleteLater();
}

void ZTExtendLabel::buildOverlay()
{
    QWidget *window = QVRScreen::keyWindow();
    const QRect screen = QVRScreen::bounds();
    m_bottomView = new QWidget(window);
    m_bottomView->setAutoFillBackground(true);
    QPalette palette = m_bottomView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_bottomView->setPalette(palette);
    m_bottomView->setGeometry(screen);

    m_textView = new QTextEdit(m_bottomView);
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(QFont(QStringLiteral("Helvetica"), 27));
    m_textView->setGeometry(10, 25, screen.width() - 20, screen.height() - 50);
    // Taps on the text reach the overlay's recogniser.
    m_textView->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_textView->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ZTExtendLabel::centreVertically);
    m_bottomView->hide();

    m_singleTap = new QVRGestureRecognizer(m_bottomView, 1);
    connect(m_singleTap, &QVRGestureRecognizer::recognized, this, &ZTExtendLabel::handlesingleClickTapFrom);
}

void ZTExtendLabel::expressionText(QTextDocument *document, const QString &text)
{
    document->clear();
    if (text.isNull())
        return;
    QTextCursor cursor(document);
    QTextCharFormat plain;
    plain.setFont(UIStyle::font(24));
    plain.setForeground(QColor(Qt::black));
    const QVRFaceMap &map = getFaceMap();
    int done = 0;
    auto matches = regularForExpression().globalMatch(text);
    int serial = 0;
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString key = map.keyForValue(match.captured());
        const QImage image = key.isNull() ? QImage() : QVRUIKit::imageNamed(key);
        if (image.isNull())
            continue;
        cursor.insertText(text.mid(done, match.capturedStart() - done), plain);
        // Emoji keep their own size.
        const QUrl name(QStringLiteral("qvr-large-emoji://%1/%2").arg(key).arg(++serial));
        document->addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(image.width());
        format.setHeight(image.height());
        format.setFont(UIStyle::font(24));
        cursor.insertImage(format);
        done = match.capturedEnd();
    }
    cursor.insertText(text.mid(done), plain);
}

void ZTExtendLabel::handleDoubleTapFrom()
{
    if (!m_bottomView || !m_textView)
        return;
    if (QWidget *window = QVRScreen::keyWindow()) {
        if (m_bottomView->parentWidget() != window) {
            m_bottomView->setParent(window);
            m_bottomView->setGeometry(QVRScreen::bounds());
        }
    }
    m_bottomView->show();
    m_bottomView->raise();
    expressionText(m_textView->document(), text());
    // One line that fits is centred, anything longer reads from the left.
    const int lineWidth = QFontMetrics(QFont(QStringLiteral("Helvetica"), 27))
                              .horizontalAdvance(m_textView->document()->toPlainText());
    const Qt::Alignment alignment = lineWidth <= QVRScreen::width() - 20 ? Qt::AlignHCenter : Qt::AlignLeft;
    QTextCursor cursor(m_textView->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.mergeBlockFormat(block);
    centreVertically();
}

void ZTExtendLabel::handlesingleClickTapFrom()
{
    if (m_bottomView)
        m_bottomView->hide();
}

void ZTExtendLabel::centreVertically()
{
    if (!m_textView)
        return;
    // Short texts sit in the middle; taller ones start at the top. The
    // space above is the document's top margin (counted out of its height).
    QTextFrame *root = m_textView->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const double content = m_textView->document()->size().height() - format.topMargin();
    const double d = m_textView->viewport()->height() - content;
    const int top = qMax(0, qRound(qMax(d, 0.0) / 2));
    if (qRound(format.topMargin()) == top)
        return;
    format.setTopMargin(top);
    root->setFrameFormat(format);
}
