#pragma once

// One read notice of the list: sender's avatar and name, the title and the
// day it was sent.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>

class DiscussReadData;
class ImageView;
class Label;
class ViewController;

class DiscussReadListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit DiscussReadListTableViewCell(QWidget *parent = nullptr);

    static int calculate(const DiscussReadData &row);
    void configuration(const DiscussReadData &row);

    QPointer<ViewController> containerViewController;
    ImageView *mLog() const { return m_mLog; }
    Label *readName() const { return m_readName; }
    Label *readContent() const { return m_readContent; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mLog;
    Label *m_readName;
    Label *m_readContent;
    Label *m_time;
};
