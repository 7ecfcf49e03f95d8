#pragma once

// One member of a read notice's readers or non-readers: avatar, name and,
// for readers, when he read it.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>

class ChatReadData;
class ImageView;
class Label;
class ViewController;

class ChatReadStatisticsMainTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit ChatReadStatisticsMainTableViewCell(QWidget *parent = nullptr);

    static int calculate(const ChatReadData &row);
    void configuration(const ChatReadData &row);

    QPointer<ViewController> containerViewController;
    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_time;
};
