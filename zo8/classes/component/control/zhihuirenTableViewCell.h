#pragma once

// The row of approval forms that lists the people to be notified: the
// caption "知会人" at the left, their names after it.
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
    // The row's caption, "知会人".
    Label *captionLab() const { return m_captionLab; }

protected:
    void layoutSubviews() override;

private:
    Label *m_captionLab;
    Label *m_zhrLab;
};
