#pragma once

// The keyboard accessory of the work circle's publishing screens: an emoji
// toggle over the text view. Focus in the text view stands for the system
// keyboard; selecting the toggle hands the owner the emoji page to put in
// the keyboard's place, deselecting it hands nil (keyboard back).

#include "component/control/emoji/KDEmojiPageView.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;
class QVRTextView;

class CycleCreateInputToolBar : public QWidget, public KDEmojiPageViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 44;
    using InputCallback = std::function<void(QWidget *input)>;

    explicit CycleCreateInputToolBar(QWidget *parent = nullptr);
    ~CycleCreateInputToolBar() override;

    // A publishing screen's text view and its bar: the emoji page swaps in
    // for the keyboard, then the host lays itself out again.
    static QVRTextView *makeTextView(QWidget *parent);
    static CycleCreateInputToolBar *install(QWidget *host, QVRTextView *textView, std::function<void()> relayout);

    QVRTextView *textView() const { return m_textView; }
    void setTextView(QVRTextView *textView);
    QPushButton *btnSign() const { return m_btnSign; }
    KDEmojiPageView *emojiView() const { return m_emojiView; }
    void setInputCallback(InputCallback callback) { m_inputCallback = std::move(callback); }
    void setSendCallback(std::function<void()> callback) { m_sendCallback = std::move(callback); }

    // Puts the input the callback received in the keyboard's place in the
    // host (nil: the keyboard back, i.e. focus in the text view).
    void swapInput(QWidget *host, QWidget *input);
    QWidget *input() const { return m_input; }
    int inputHeight() const { return m_input ? m_input->height() : 0; }

    void btnSignAction();
    void textViewDidChange();

    void emojiPageViewIconClick(KDEmojiPageView *view, const QString &code) override;
    void emojiPageViewDeleteClick(KDEmojiPageView *view) override;
    void emojiPageViewSendClick(KDEmojiPageView *view) override;

private:
    QPointer<QVRTextView> m_textView;
    QPushButton *m_btnSign = nullptr;
    KDEmojiPageView *m_emojiView = nullptr;
    QPointer<QWidget> m_input;
    InputCallback m_inputCallback;
    std::function<void()> m_sendCallback;
};
