#pragma once

// One department in a department list: "name (count)", an expand arrow, a
// select button (pickers of several people, or of one department) and an
// edit button (administrators browsing). Taps on the buttons reach the
// screen as "select", "edit" or, in move mode, "move", with the node.
// DepartmentManTableViewCell shows members on the same base.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <QVariantList>
#include <memory>

class Button;
class DepartmentData;
class ImageView;
class Label;
class NavContactViewController;
class PelmoTableViewCellDelegate;

class DepartmentBaseTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentBaseTableViewCell");
    static constexpr int kHeight = 44;

    explicit DepartmentBaseTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~DepartmentBaseTableViewCell() override;

    std::shared_ptr<DepartmentData> department() const { return m_department; }
    NavContactViewController *nav() const;
    void setNav(NavContactViewController *nav);
    PelmoTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    // Any non-null text: move mode.
    QString moveType() const { return m_moveType; }
    void setMoveType(const QString &moveType) { m_moveType = moveType; }
    QVariantList &rightButtons() { return m_rightButtons; }

    Label *name() const { return m_name; }
    Label *count() const { return m_count; }
    Button *btnSelect() const { return m_btnSelect; }
    Button *btnEdit() const { return m_btnEdit; }
    ImageView *runImage() const { return m_runImage; }
    int runLeftInterval() const { return m_runLeftInterval; }
    void setRunLeftInterval(int left);
    int separatorLeftInset() const { return m_separatorInset; }
    void setSeparatorLeftInset(int inset);
    // Radians; a quarter turn while the node is open.
    double arrowAngle() const { return m_angle; }
    void setArrowAngle(double angle);

    virtual void configuration(const std::shared_ptr<DepartmentData> &department);
    void btnSelectAction();
    void btnEditAction();
    void selcetMoveBtn();

protected:
    void layoutSubviews() override;
    void report(const QString &operation);

    std::shared_ptr<DepartmentData> m_department;
    Button *m_btnSelect;

private:
    QPointer<NavContactViewController> m_nav;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QString m_moveType;
    QVariantList m_rightButtons;
    ImageView *m_runImage;
    Label *m_name;
    Label *m_count;
    Button *m_btnEdit;
    int m_runLeftInterval = 12;
    int m_separatorInset = 0;
    double m_angle = 0;
};
