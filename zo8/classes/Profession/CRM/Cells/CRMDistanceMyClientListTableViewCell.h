#pragma once

// A client row of a nearby answer: name, business status and the distance
// ("距离%dm", whole metres).

#include "CRMMyClientListTableViewCell.h"

class CRMDistanceMyClientListTableViewCell : public CRMMyClientListTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMDistanceMyClientListTableViewCell");

    explicit CRMDistanceMyClientListTableViewCell(QWidget *parent = nullptr);
    ~CRMDistanceMyClientListTableViewCell() override;

    void configuration(const std::shared_ptr<CRMClientData> &client) override;
    Label *clientName() const { return m_name; }
    Label *distanceLab() const { return m_distanceLab; }

protected:
    void layoutSubviews() override;

private:
    Label *m_distanceLab;
};
