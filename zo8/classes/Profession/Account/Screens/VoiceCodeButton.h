#pragma once

// The "no SMS received" button of the code screens: a two-part title, the
// left part in the default style and the right part ("语音验证码") in
// 0x2784CD at 14 points, counting down until a voice code may be asked for.

#include "ui/Button.h"

class Label;

class VoiceCodeButton : public Button {
    Q_OBJECT
public:
    explicit VoiceCodeButton(QWidget *parent = nullptr);

    // The counting title ("…%d秒后点此获取") for the seconds left.
    void showSecondsLeft(qint64 seconds);
    // The title once the voice code may be asked for.
    void showExpired();
    // One second of the countdown: counts `secondsLeft` down and shows it,
    // or, once it reached 0, shows the expired title and enables the button.
    void tick(qint64 &secondsLeft);
    static QString countingText(qint64 seconds);
    static QString expiredText() { return QStringLiteral("没收到短信？点此获取"); }
    static QString rightText() { return QStringLiteral("语音验证码"); }

    QString vcLeft() const { return m_left; }
    QString vcRight() const { return m_right; }
    // Left part followed by right part, as plain text.
    QString verificationCode() const { return m_left + m_right; }
    // The same styled (rich text), as shown.
    QString attributedTitle() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_left;
    QString m_right;
    Label *m_label;
};
