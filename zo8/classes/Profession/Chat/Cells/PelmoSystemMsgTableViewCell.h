#pragma once

// One short notice line between the messages of a conversation (a withdrawn
// message, an event of a discussion) on a grey backing, with an optional
// time header. Draws any record that adopts the display protocol; no taps.
// Reuse identifier "PelmoSystemMsgTableViewCell".

#include "component/control/QVRNoneSeparatorCell.h"

#include <QPointer>
#include <memory>

class ImageView;
class Label;
class PelmoDisplayDataProtocol;
class ViewController;

class PelmoSystemMsgTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PelmoSystemMsgTableViewCell");

    explicit PelmoSystemMsgTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    virtual void configuration(const std::shared_ptr<PelmoDisplayDataProtocol> &record);
    static float calculate(const PelmoDisplayDataProtocol &record);

    std::shared_ptr<PelmoDisplayDataProtocol> model() const { return m_model; }
    Label *label() const { return m_label; }
    ImageView *labelBackView() const { return m_labelBackView; }
    Label *timeLabel() const { return m_timeLabel; }
    ImageView *timeBackView() const { return m_timeBackView; }
    // The backing sizes (text size + 10); the time width stays while hidden.
    qreal backWidth() const { return m_width; }
    qreal backHeight() const { return m_height; }
    qreal timeWidth() const { return m_timeWidth; }
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<PelmoDisplayDataProtocol> m_model;
    QPointer<ViewController> m_container;
    Label *m_label;
    ImageView *m_labelBackView;
    Label *m_timeLabel;
    ImageView *m_timeBackView;
    qreal m_width = 10;
    qreal m_height = 10;
    qreal m_timeWidth = 10;
};
