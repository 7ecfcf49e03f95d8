#pragma once

// Place rows: the same map picture for every place with the place's name
// across its lower part; a tap asks the screen to show the place.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

class KDTalkTableViewPlaceLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewPlaceLeftCell(const QString &reuseIdentifier = QStringLiteral("placeLeftCell"), qint64 talkType = 0,
                                 QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    Label *placeLabel() const { return m_placeLabel; }

private:
    Label *m_placeLabel;
};

class KDTalkTableViewPlaceRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewPlaceRightCell(const QString &reuseIdentifier = QStringLiteral("placeRightCell"),
                                           QWidget *parent = nullptr);
    void configuration(const Message &message) override;
    Label *placeLabel() const { return m_placeLabel; }

private:
    Label *m_placeLabel;
};
