#pragma once

// The card through which a web link goes into a conversation with a short
// note: the link's preview, a note field under the hint "给朋友留言", and
// "取消" / "发送". It lies over the whole key window (not a screen of the
// navigation) and sends nothing itself: its delegate, the conversation
// screen, sends and takes the card away.
//
// There is no on-screen keyboard here, so the panel stays centred.

#include <QPointer>
#include <QWidget>
#include <memory>

class PelmoURLModel;
class QPlainTextEdit;
class QPushButton;
class URLShareViewDelegate;

class UrlShareViewController : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("给朋友留言");
    static constexpr int kPanelHeight = 259;

    // Over `window` (the key window when null).
    explicit UrlShareViewController(const std::shared_ptr<PelmoURLModel> &link, QWidget *window = nullptr);

    std::shared_ptr<PelmoURLModel> sendURLModel() const { return m_link; }
    void setDelegate(URLShareViewDelegate *delegate) { m_delegate = delegate; }
    URLShareViewDelegate *delegate() const { return m_delegate; }

    // The panel's width for a screen width.
    static int panelWidth(int screenWidth);

    QWidget *shareView() const { return m_shareView; }
    QPlainTextEdit *textMessage() const { return m_textMessage; }
    QPushButton *tipButton() const { return m_tipButton; }

    void sendClick();
    void cancelClick();
    void textBtnClick();
    void cancelText1();
    // Takes the card off the window (the delegate does so when it answers).
    void removeFromWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutPanel();

    std::shared_ptr<PelmoURLModel> m_link;
    URLShareViewDelegate *m_delegate = nullptr;
    QWidget *m_shareView = nullptr;
    QPlainTextEdit *m_textMessage = nullptr;
    QPointer<QPushButton> m_tipButton;
};
