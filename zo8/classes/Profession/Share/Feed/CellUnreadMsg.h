#pragma once

// The banner at the top of a feed while it has unread feed messages: the
// avatar of the newest message's sender, a count the screen writes and a
// button the screen wires to its message list.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoMsgReceivedModel;
class ViewController;

class CellUnreadMsg : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit CellUnreadMsg(QWidget *parent = nullptr);

    // 60 points, whatever the message.
    static float calculate(const std::shared_ptr<PelmoMsgReceivedModel> &message = nullptr);

    // Shows the sender of the message (the avatar "people" when the contact
    // store does not know him or he has no avatar).
    void configuration(const std::shared_ptr<PelmoMsgReceivedModel> &message);

    ImageView *mLogo() const { return m_mLogo; }
    Label *msgCount() const { return m_msgCount; }
    Button *button() const { return m_button; }
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);
    QString coId() const { return m_coId; }
    void setCoId(const QString &coId) { m_coId = coId; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_banner;
    ImageView *m_mLogo;
    Label *m_msgCount;
    Button *m_button;
    QPointer<ViewController> m_container;
    QString m_coId;
};
