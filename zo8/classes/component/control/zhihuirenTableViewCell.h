#pragma once

// The row of approval forms that lists the people to be notified.
// Registered under the identifier "zhihuirenTableViewCell".

#include "Core/Controls/QVRCustomSeparatorCell.h"

class Label;

class zhihuirenTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit zhihuirenTableViewCell(const QString &reuseIdentifier = QStringLiteral("zhihuirenTableViewCell"),
                                    QWidget *parent = nullptr);

    // The names of the people to be notified.
    Label *zhrLab() const { return m_zhrLab; }

protected:
    void layoutSubviews() override;

private:
    Label *m_zhrLab;
};
