#pragma once

// A label that shows its text full-screen in large type on a double tap,
// emoji drawn as images, and hides it again on a single tap: a large-print
// view for short texts.

#include "QVRFaceMap.h"
#include "ui/Label.h"

#include <QPointer>

class QTextDocument;
class QTextEdit;
class QVRGestureRecognizer;

class ZTExtendLabel : public Label {
    Q_OBJECT
public:
    explicit ZTExtendLabel(QWidget *parent = nullptr);
    ~ZTExtendLabel() override;

    // The white full-screen view over the key window, and its text view.
    QWidget *bottomView() const { return m_bottomView; }
    QTextEdit *textView() const { return m_textView; }
    QVRGestureRecognizer *doubleTapRecognizer() const { return m_doubleTap; }
    QVRGestureRecognizer *singleTapRecognizer() const { return m_singleTap; }

    void handleDoubleTapFrom();
    void handlesingleClickTapFrom();

    static const QVRFaceMap &getFaceMap() { return QVRFaceMap::builtIn(); }
    static QString faceKeyForValue(const QString &code, const QVRFaceMap &map) { return map.keyForValue(code); }
    static QRegularExpression regularForExpression() { return QVRFaceMap::regularForExpression(); }
    // Styled text of the large view: system font 24, black, codes of the
    // face map as images of their own size; null text gives an empty text.
    static void expressionText(QTextDocument *document, const QString &text);

private:
    void buildOverlay();
    void centreVertically();

    QPointer<QWidget> m_bottomView;
    QPointer<QTextEdit> m_textView;
    QVRGestureRecognizer *m_doubleTap;
    QVRGestureRecognizer *m_singleTap = nullptr;
};
