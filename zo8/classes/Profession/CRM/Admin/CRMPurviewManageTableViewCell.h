/*
 * Declares a table cell whose configuration() fills the row from one shared entry, null included.
 */
#pragma once

// One permission row: the permitted member's avatar, name and department,
// and whose clients the member may see.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Profession/CRM/Model/CRMPurviewData.h"

#include <QPointer>

class ImageView;
class Label;
class ViewController;

class CRMPurviewManageTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMPurviewManageTableViewCell");

    // The default identifier is the one the permission list registers and dequeues.
    explicit CRMPurviewManageTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~CRMPurviewManageTableViewCell() override;

    ImageView *image() const { return m_image; }
    Label *nameLab() const { return m_nameLab; }
    Label *departmentLab() const { return m_departmentLab; }
    Label *heelerLab() const { return m_heelerLab; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }

    void configuration(const CRMPurviewDataPtr &entry);
    // A constant that does not read the entry, so null is accepted.
    static float calculate(const CRMPurviewDataPtr &) { return 55; }

protected:
    void layoutSubviews() override;

private:
    // The four views are created in the constructor under contentView(), which deletes them.
    ImageView *m_image;
    Label *m_nameLab;
    Label *m_departmentLab;
    Label *m_heelerLab;
    // The cell does not own the screen; the pointer turns null when the screen is destroyed.
    QPointer<ViewController> m_container;
};
