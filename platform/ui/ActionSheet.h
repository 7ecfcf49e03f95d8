#pragma once

// A sheet that rises from the bottom of the window: an optional title, a
// destructive button, other buttons and a cancel button in its own group.
// Indices: the destructive button first (when given), then the other
// buttons in order, then cancel. A tap on the dimmed area counts as cancel.

#include "OverlayView.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QPropertyAnimation;
class QPushButton;

class ActionSheet : public OverlayView {
    Q_OBJECT
public:
    using Handler = std::function<void(int buttonIndex, const QString &buttonTitle)>;

    ActionSheet(const QString &title, const QString &cancelButtonTitle, const QString &destructiveButtonTitle = {},
                const QStringList &otherButtonTitles = {}, Handler handler = {});

    QString title() const { return m_title; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Adds a button before cancel; returns its index (cancel moves down one).
    int addButton(const QString &title);
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int numberOfButtons() const { return m_buttonTitles.size(); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    QStringList buttonTitles() const { return m_buttonTitles; }

    void show(QWidget *host = nullptr);
    // Taps a button as the user would: closes, then calls the handler.
    void clickButton(int index);
    void dismiss();

protected:
    void layoutContent() override;
    void backgroundTapped() override;

private:
    void build();
    QPushButton *makeButton(int index, QWidget *parent);

    QString m_title;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    Handler m_handler;
    QWidget *m_panel = nullptr;
    // The panel's rise from the bottom, while it runs.
    QPointer<QPropertyAnimation> m_rise;
    bool m_closed = false;
};
