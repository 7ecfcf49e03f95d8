#pragma once

// Text rows: a rich-text label inside the bubble (emoji, links, numbers,
// mentions), laid out with the same font, width and parser as the row
// height, so both read one cached layout.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

class QVRCoreLabel;

class KDTalkTableViewTextLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewTextLeftCell(const QString &reuseIdentifier = QStringLiteral("textLeftCell"), qint64 talkType = 0,
                                QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    QVRCoreLabel *label() const;
};

class KDTalkTableViewTextRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewTextRightCell(const QString &reuseIdentifier = QStringLiteral("textRightCell"),
                                          QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    QVRCoreLabel *label() const;
};
