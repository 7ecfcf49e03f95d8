#pragma once

// The label of user-written text: draws a MatchParser layout with inline
// emoji and coloured links, sizes itself to the text, highlights a tapped
// link (hollow, for 0.2 seconds, in this label only) and reports it to its
// delegate by link type, offers "复制" on a long press once
// registerCopyAction() was called, and shows the whole text full screen on
// a double tap. A press outside every link is left to the views below (a
// cell's selection). Serves as its own parser delegate until one is set.

#include "MatchParser.h"
#include "QVRMatchParserDelegate.h"
#include "ui/Label.h"

#include <QColor>
#include <QPointer>
#include <memory>
#include <optional>

#include "ui/ActionSheet.h"
#include <QTextEdit>
class PressHold;
class QVRCoreLabelDelegate;

class QVRCoreLabel : public Label, public QVRMatchParserDelegate {
    Q_OBJECT
public:
    explicit QVRCoreLabel(QWidget *parent = nullptr);
    // The frame's width becomes the preferred maximum layout width.
    QVRCoreLabel(const QRect &frame, QWidget *parent = nullptr);
    ~QVRCoreLabel() override;

    // Lays the text out and shows it; text() answers the raw text.
    void setText(const QString &text, const QVariant &context);
    void setText(const QString &text) { setText(text, QVariant()); }

    std::shared_ptr<MatchParser> match() const { return m_match; }
    bool isAttributed() const { return m_attributed; }

    // Not owned; must outlive the label's taps.
    QVRCoreLabelDelegate *delegate() const { return m_delegate; }
    void setDelegate(QVRCoreLabelDelegate *delegate) { m_delegate = delegate; }
    // The label itself while none is set. Not owned.
    QVRMatchParserDelegate *parserDelegate();
    void setParserDelegate(QVRMatchParserDelegate *delegate) { m_parserDelegate = delegate; }
    std::optional<QColor> keyWordColor() const { return m_keyWordColor; }
    void setKeyWordColor(const std::optional<QColor> &color) { m_keyWordColor = color; }

    double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width) { m_preferredMaxLayoutWidth = width; }

    // Switches the copy sheet of the long press on; a second call does nothing.
    void registerCopyAction();
    bool copyEnabled() const { return m_copyEnableAlready; }

    QSize sizeThatFits() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The link whose rectangle holds the point strictly; null when none.
    const MatchParserLink *linkAtPoint(const QPointF &point) const;
    // A tap at the point: highlights the link under it and reports it 0.2
    // seconds later; false (nothing done) when no link is there.
    bool tapAction(const QPointF &point);
    // Pending tap: true between a tap on a link and its report.
    bool touch() const { return m_touch; }
    // The range drawn hollow while a tap is pending.
    std::optional<QVRTextRange> highlightedRange() const { return m_highlight; }
    // The long press: light background, then the copy sheet.
    void longPressAction();
    ActionSheet *copySheet() const { return m_sheet; }
    // The double tap's full-screen text, and its single-tap dismissal.
    void handleDoubleTapFrom();
    void handlesingleClickTapFrom();
    QWidget *fullScreenView() const { return m_bottomView; }
    QTextEdit *fullScreenTextView() const { return m_textView; }

    // Full-screen styled text helpers.
    static const QVRFaceMap &getFaceMap() { return QVRFaceMap::builtIn(); }
    static QString faceKeyForValue(const QString &code, const QVRFaceMap &map) { return map.keyForValue(code); }

    // As its own parser delegate.
    QString primaryKey(const QVariant &context) override;
    std::optional<QVRAttributedString> createTitle(const QVariant &context) override;
    void addLink(MatchParser *parser, const LinkStyle &link) override;
    void initParser(MatchParser *parser) override;
    bool atCallback(const QString &name) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp(double preferredWidth);
    void tapEnd();
    void buildFullScreenView();
    void centreFullScreenText();
    void drawLayout(QPainter &painter, const QTextLayout &layout);

    std::shared_ptr<MatchParser> m_match;
    QVRCoreLabelDelegate *m_delegate = nullptr;
    QVRMatchParserDelegate *m_parserDelegate = nullptr;
    std::optional<QColor> m_keyWordColor;
    bool m_attributed = false;
    double m_preferredMaxLayoutWidth = 0;

    bool m_touch = false;
    QString m_linkStr;
    QString m_linkType;
    std::optional<QVRTextRange> m_highlight;
    std::unique_ptr<QTextLayout> m_highlightLayout;
    std::optional<QPointF> m_pressPoint;

    bool m_copyEnableAlready = false;
    bool m_pressedBackground = false;
    PressHold *m_longPress = nullptr;
    QPointer<ActionSheet> m_sheet;

    QPointer<QWidget> m_bottomView;
    QPointer<QTextEdit> m_textView;
    // Compared by address only: while the text view is being destroyed its
    // viewport still reports events, and the view is no QTextEdit any more.
    QObject *m_textViewport = nullptr;
};
