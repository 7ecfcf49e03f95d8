#pragma once

// The foot row of detail screens with replies; no row line. Registered by
// the detail screens under the identifier "PelmoBaseFootTableViewCell".

#include "QVRNoneSeparatorCell.h"

class PelmoBaseFootTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    explicit PelmoBaseFootTableViewCell(const QString &reuseIdentifier = QStringLiteral("PelmoBaseFootTableViewCell"),
                                        QWidget *parent = nullptr);
};
