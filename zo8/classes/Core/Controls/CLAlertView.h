#pragma once

// The full-screen prompt announcing a new version: a coloured header with a
// title, a scrolling body (version, download size, list of changes) and one
// or two buttons. Without a cancel title it is a forced upgrade: it cannot
// be closed and stays after its button is tapped. Callers set the texts and
// callbacks, send show() and keep no reference: the window holds it.

#include "ui/OverlayView.h"

#include <QPointer>
#include <functional>

class Button;
class Label;
class ScrollView;

class CLAlertView : public OverlayView {
    Q_OBJECT
public:
    using ButtonBlock = std::function<void(Button *button)>;
    static constexpr int kAccentColor = 0x44ADFF;
    // The prompt joins the window once the show animation's time is over,
    // and leaves it this long after a dismissal begins.
    static constexpr int kShowMilliseconds = 200;
    static constexpr int kRemoveMilliseconds = 50;

    CLAlertView(const QString &title, const QString &text, const QString &defaultBtn, const QString &cancelBtn,
                ButtonBlock defaultBtnBlock, ButtonBlock cancelBtnBlock);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString defaultBtn() const { return m_defaultBtn; }
    void setDefaultBtn(const QString &title) { m_defaultBtn = title; }
    QString cancelBtn() const { return m_cancelBtn; }
    void setCancelBtn(const QString &title) { m_cancelBtn = title; }
    QString upDataVersion() const { return m_upDataVersion; }
    void setUpDataVersion(const QString &version) { m_upDataVersion = version; }
    QString upDataSize() const { return m_upDataSize; }
    void setUpDataSize(const QString &size) { m_upDataSize = size; }
    void setDefaultBtnBlock(ButtonBlock block) { m_defaultBtnBlock = std::move(block); }
    void setCancelBtnBlock(ButtonBlock block) { m_cancelBtnBlock = std::move(block); }
    // Set by the layout from the cancel title.
    bool coercivenessUpgrade() const { return m_coercivenessUpgrade; }

    // Lays the prompt out and adds it to the key window (or `host`) after
    // the show animation's time.
    void show(QWidget *host = nullptr);
    // Takes the prompt off the screen and deletes it.
    void remove();

    void cancelButtonClicked(Button *button);
    void defaultBtnClicked(Button *button);

    QWidget *contentView() const { return m_contentView; }
    ScrollView *bgScrollView() const { return m_bgScrollView; }
    Button *defaultButton() const { return m_defaultButton; }
    Button *cancelButton() const { return m_cancelButton; }
    Label *contentsLabel() const { return m_contentsLabel; }
    // The main screen's size the prompt was laid out for.
    QSize screenSize() const { return m_screen; }

protected:
    void layoutContent() override;

private:
    void setupUI();
    void alertViewWithTitle(const QString &title, const QString &text, const QString &defaultBtn, const QString &cancelBtn);
    static void setLabelWith(const QString &text, quint32 textColor, qint64 textFont, Label *label);

    QString m_title;
    QString m_text;
    QString m_defaultBtn;
    QString m_cancelBtn;
    QString m_upDataVersion;
    QString m_upDataSize;
    ButtonBlock m_defaultBtnBlock;
    ButtonBlock m_cancelBtnBlock;
    bool m_coercivenessUpgrade = false;
    bool m_laidOut = false;
    bool m_removing = false;
    QSize m_screen;

    QWidget *m_contentView = nullptr;
    ScrollView *m_bgScrollView = nullptr;
    Label *m_contentsLabel = nullptr;
    Button *m_defaultButton = nullptr;
    Button *m_cancelButton = nullptr;
};
