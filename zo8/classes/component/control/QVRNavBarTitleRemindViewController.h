#pragma once

// A navigation-bar title with the mute sign after it when message reminders
// are off for the conversation shown; text and sign centred as one group, a
// title too long for the room cut to it.

#include "ui/ViewController.h"

class ImageView;
class Label;

class QVRNavBarTitleRemindViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit QVRNavBarTitleRemindViewController(QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    ImageView *remindView() const { return m_remindView; }
    bool remind() const { return m_remind; }

    // Placed at the next layout.
    void configuration(const QString &title, bool remind);
    // Places the text and the mark for the current width.
    void viewDidLayoutSubviews();
    // The width it asks for (by the screen's width); the bar may give less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_titleLabel;
    ImageView *m_remindView;
    bool m_remind = true;
    int m_preferredWidth = 200;
};
