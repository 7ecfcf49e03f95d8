#pragma once

// A row of the discussion list: the group logo, the full title, the latest
// message and the creation time. A long press offers the operations the
// member's rights and the discussion's status allow; the chosen one goes to
// the delegate with the discussion (the grouping row sends its node).
// Rows never slide open: every operation goes through the sheet.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QVariant>
#include <memory>

class ActionSheet;
class DiscussData;
class Label;
class PelmoTableViewCellDelegate;
class QVRGrouplogoImageView;


class DiscussCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussCell");
    static constexpr int kHeight = 60;  // at the standard size
    static constexpr int kTitlePoints = 16;
    static constexpr int kSmallPoints = 13;
    // Higher by what its two lines grow at the chosen size.
    static int height();
    static inline const QString kOperationDelete = QStringLiteral("DiscussCellOperationTypeDelete");
    static inline const QString kOperationComplete = QStringLiteral("DiscussCellOperationTypeComplete");
    static inline const QString kOperationRestart = QStringLiteral("DiscussCellOperationTypeRestart");
    static inline const QString kOperationLabel = QStringLiteral("DiscussCellOperationTypeDiscussLabel");
    // Sheet tags: manager who may delete, deleter who does not lead, others.
    static constexpr int kSheetManage = 101;
    static constexpr int kSheetDelete = 102;
    static constexpr int kSheetLabel = 103;

    explicit DiscussCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~DiscussCell() override;

    // Not owned: the screen that owns the table.
    PelmoTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    ViewController *controller() const { return m_controller; }
    void setController(ViewController *controller) { m_controller = controller; }
    const std::shared_ptr<DiscussData> &discuss() const { return m_discuss; }
    int mLogoLeftConstraint() const { return m_logoLeft; }
    void setMLogoLeftConstraint(int left);

    void configuration(const std::shared_ptr<DiscussData> &discuss);

    // The sheet's tag for the discussion; 0 when no sheet is offered.
    static int sheetTag(const DiscussData &discuss);
    // Builds and shows the sheet (the press began); null when none.
    ActionSheet *longPressAction();
    // The answer of the sheet with that tag; the status is read again now.
    void actionSheetClicked(int tag, int buttonIndex);

    virtual void deleteAction();
    virtual void completeAction();
    virtual void restartAction();
    virtual void choiceDiscussLabel();

    Label *lableTitle() const { return m_title; }
    Label *labelLastProgress() const { return m_lastProgress; }
    Label *labelTime() const { return m_time; }
    QVRGrouplogoImageView *mlogo() const { return m_logo; }

protected:
    // What the operations send: the discussion here, the node in the grouping.
    virtual QVariant operationObject() const;
    void report(const QString &operation);
    void layoutSubviews() override;
    bool pressHeld(const QPoint &pos) override;

private:
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_controller;
    std::shared_ptr<DiscussData> m_discuss;
    int m_logoLeft = 10;
    Label *m_title;
    Label *m_lastProgress;
    Label *m_time;
    QVRGrouplogoImageView *m_logo;
};
