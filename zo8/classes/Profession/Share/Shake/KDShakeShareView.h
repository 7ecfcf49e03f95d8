#pragma once

// The shake-to-share panel over the whole window: the screenshot, fading
// in and then tilted, with a board sliding up from below that holds the
// text, one button per platform (chosen like radio buttons), a close and a
// share button. The window has no status bar, so the panel and the
// screenshot cover exactly the window.

#include "KDShakeShareTextBoardDelegate.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QVariantAnimation;

class KDShakeShareButton : public QPushButton {
    Q_OBJECT
public:
    KDShakeShareButton(const QRect &frame, const QString &shareType, QWidget *parent);
    QString shareType() const { return m_shareType; }
    bool shareSelect() const { return m_shareSelect; }
    void setShareSelect(bool selected);
    // Whether the type has icons of its own.
    bool hasIcons() const { return m_color.isValid(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_shareType;
    bool m_shareSelect = false;
    QColor m_color;
    QString m_mark;
};

class KDShakeShareTextBoard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("你的分享文字");
    static constexpr int kHeight = 105;

    explicit KDShakeShareTextBoard(QWidget *parent);
    // Once per board.
    void setShareTypes(const QStringList &types, const QString &text, KDShakeShareTextBoardDelegate *delegate);

    QPlainTextEdit *textView() const { return m_textView; }
    QList<KDShakeShareButton *> buttons() const { return m_buttons; }
    KDShakeShareButton *selectButton() const { return m_selectButton; }
    QString shareText() const { return m_shareText; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *shareButton() const { return m_share; }

    void shareTypeButtonClick(KDShakeShareButton *button);
    void btnCloseClick();
    void btnShareClick();

private:
    QPlainTextEdit *m_textView;
    QPushButton *m_close;
    QPushButton *m_share;
    QList<KDShakeShareButton *> m_buttons;
    QPointer<KDShakeShareButton> m_selectButton;
    QString m_shareText;
    QStringList m_shareTypes;
    KDShakeShareTextBoardDelegate *m_delegate = nullptr;
};

class KDShakeShareView : public QWidget, public KDShakeShareTextBoardDelegate {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    static constexpr int kTapAnimationMs = 250;
    static constexpr double kTilt = -0.15707963267948966;
    static constexpr int kBoardRest = 115;   // above the bottom edge
    static constexpr int kBoardHidden = 20;  // below the bottom edge

    explicit KDShakeShareView(QWidget *window);

    void shareTopPlatform(const QStringList &types, const QString &text, const QImage &image,
                          KDShakeShareTextBoardDelegate *delegate);

    KDShakeShareTextBoard *board() const { return m_board; }
    double imageOpacity() const { return m_opacity; }
    double imageRotation() const { return m_rotation; }
    QImage image() const { return m_image; }
    // The board's resting and hidden y.
    int boardRestY() const { return height() - kBoardRest; }
    int boardHiddenY() const { return height() + kBoardHidden; }

    void tapAction();

    void shakeShareTextBoardCloseAction(QObject *sender) override;
    void shakeShareTextBoardShareAction(QObject *sender, const QString &type, const QString &text) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Tilt and board together to the given ends; `done` after.
    void animateTo(double rotation, int boardY, int ms, std::function<void()> done);

    KDShakeShareTextBoard *m_board;
    QImage m_image;
    double m_opacity = 0.2;
    double m_rotation = 0;
    KDShakeShareTextBoardDelegate *m_delegate = nullptr;
    QPointer<QVariantAnimation> m_running;
};
