#pragma once

// A centred alert over a dimmed window: title, message, buttons and, in the
// input styles, one or two text fields. The handler gets the tapped
// button's index and title; the cancel button (when given) is index 0, the
// other buttons follow in order.

#include "OverlayView.h"

#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class AlertView : public OverlayView {
    Q_OBJECT
public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };
    using Handler = std::function<void(int buttonIndex, const QString &buttonTitle)>;

    AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle = {},
              const QStringList &otherButtonTitles = {}, Handler handler = {});

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Returns the new button's index.
    int addButton(const QString &title);
    int cancelButtonIndex() const { return m_cancelIndex; }
    int numberOfButtons() const { return m_buttonTitles.size(); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    QStringList buttonTitles() const { return m_buttonTitles; }

    Style alertViewStyle() const { return m_style; }
    void setAlertViewStyle(Style style);
    // The input fields of the input styles (0: first, 1: password of the
    // login style); null when the style has no such field.
    QLineEdit *textFieldAtIndex(int index) const;

    // Shows over the host (default: the key window).
    void show(QWidget *host = nullptr);
    // Taps a button as the user would: closes, then calls the handler.
    void clickButton(int index);
    // Closes without calling the handler.
    void dismiss();

protected:
    void layoutContent() override;

private:
    void build();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    Style m_style = Style::Default;
    Handler m_handler;
    QWidget *m_box = nullptr;
    QList<QLineEdit *> m_fields;
    bool m_closed = false;
};
