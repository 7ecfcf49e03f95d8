#pragma once

// The reply input bar of the comment screens: a text view, an @ button and
// a send button, as wide as the host view and pinned to its bottom. The
// unsent text lives under a draft key: it comes back when the bar opens
// with the same key, every edit saves it, and a send clears it before the
// send block runs.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Button;
class PelmoBaseStorageKeyModel;
class QVRTextView;
class WeiboToolBar;

class WeiboToolBarDelegate {
public:
    virtual ~WeiboToolBarDelegate() = default;
    virtual void weiboToolBarAtButtonClickBlock(WeiboToolBar *bar) { Q_UNUSED(bar) }
    virtual void weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &text)
    {
        Q_UNUSED(bar) Q_UNUSED(text)
    }
};

class WeiboToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    using SendCallback = std::function<void()>;

    static WeiboToolBar *newToolBar();
    explicit WeiboToolBar(QWidget *parent = nullptr);
    ~WeiboToolBar() override;

    WeiboToolBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(WeiboToolBarDelegate *delegate) { m_delegate = delegate; }

    // Restores the draft under the key, shows the placeholder and takes the
    // keyboard focus, at the bottom of `view`.
    void showInView(QWidget *view, const QString &placeString, const std::shared_ptr<PelmoBaseStorageKeyModel> &key,
                    SendCallback sendCallback);
    void hideWithAnimation(bool animated);
    bool isShowing() const { return m_showing; }

    QVRTextView *internalTextView() const { return m_textView; }
    QString text() const;
    Button *sendButton() const { return m_send; }
    Button *atButton() const { return m_at; }
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const { return m_key; }

    // The send button's action.
    void send();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textChanged();
    void place();

    WeiboToolBarDelegate *m_delegate = nullptr;
    QVRTextView *m_textView;
    Button *m_at;
    Button *m_send;
    std::shared_ptr<PelmoBaseStorageKeyModel> m_key;
    QString m_keyText;
    SendCallback m_sendCallback;
    bool m_showing = false;
    bool m_restoring = false;
};
