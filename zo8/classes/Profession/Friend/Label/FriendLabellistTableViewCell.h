#pragma once

// A row of the label list: "title(count)" and, in a picker that takes
// labels as units, a tick that reports "select" to the screen (disabled
// for a label without members).

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include <QFont>
#include <QPointer>

class Button;
class Label;
class PelmoTableViewCellDelegate;
class ViewController;

class FriendLabellistTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendLabellistTableViewCell");
    static constexpr int kHeight = 50;
    static inline const QString kSelect = QStringLiteral("select");

    explicit FriendLabellistTableViewCell(QWidget *parent = nullptr);
    ~FriendLabellistTableViewCell() override;

    FriendLabelDataPtr label() const { return m_label; }
    Label *name() const { return m_name; }
    Button *btnSelect() const { return m_btnSelect; }
    PelmoTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    ViewController *containerViewController() const { return m_containerViewController; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    void configuration(const FriendLabelDataPtr &label);
    static int calculate(const FriendLabelDataPtr &label);
    void btnSelectAction();

protected:
    void layoutSubviews() override;

private:
    // The name's designed font, at the standard size.
    static QFont nameFont();

    FriendLabelDataPtr m_label;
    Label *m_name;
    Button *m_btnSelect;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
};
