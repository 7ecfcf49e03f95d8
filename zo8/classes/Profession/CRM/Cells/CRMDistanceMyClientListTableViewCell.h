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

    // kHeight grown by the name's and the distance's lines at the chosen size.
    static int rowHeight();
    void configuration(const std::shared_ptr<CRMClientData> &client) override;
    Label *clientName() const { return m_name; }
    Label *distanceLab() const { return m_distanceLab; }

protected:
    void layoutSubviews() override;

private:
    // How much the name's line grows at the chosen size.
    static int nameGrowth();
    static int distanceGrowth();

    Label *m_distanceLab;
};
