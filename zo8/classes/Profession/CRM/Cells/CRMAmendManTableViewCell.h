#pragma once

// The head row of one change entry: the editor's avatar and name in the
// login member's current company, and the time of the change.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class CRMPurviewData;
class ImageView;
class Label;

class CRMAmendManTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMAmendManTableViewCell");

    explicit CRMAmendManTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<CRMPurviewData> &entry);
    static int calculate(const void * = nullptr) { return 54; }

    ImageView *image() const { return m_image; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_image;
    Label *m_name;
    Label *m_time;
    int m_nameWidth = 0;
    int m_timeWidth = 0;
};
