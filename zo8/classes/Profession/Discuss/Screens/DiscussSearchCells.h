#pragma once

// The rows of the discussion search and the join reason screen.
//   DiscussSearchCell: avatar, name, creation day and the join state; a
//   long press offers deleting a result the user may delete and reports
//   "DiscussSearchCellDeleteOperation" to the delegate.
//   DiscussInputVerificationViewController ("加入会议"): the reason; "发送"
//   hands it to finishActionCallback (a QString, as typed) and closes.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewCell.h"

#include <memory>

class Button;
class DiscussSearchResultData;
class Label;
class PelmoTableViewCellDelegate;
class QVRGrouplogoImageView;
class TextView;

class DiscussSearchCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussSearchCell");

    explicit DiscussSearchCell(QWidget *parent = nullptr);
    // A row designed `standard` high at the chosen size.
    static int rowHeight(int standard);

    void configuration(const std::shared_ptr<DiscussSearchResultData> &discuss);
    std::shared_ptr<DiscussSearchResultData> discuss() const { return m_discuss; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    // The beginning of a long press.
    void longPress();

    Label *name() const { return m_name; }
    Label *time() const { return m_time; }
    Label *btnRight() const { return m_btnRight; }

protected:
    bool pressHeld(const QPoint &pos) override;
    void layoutSubviews() override;

private:
    static int nameHeight();
    static int timeHeight();

    Label *m_name;
    Label *m_time;
    Label *m_btnRight;
    QVRGrouplogoImageView *m_logo;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    std::shared_ptr<DiscussSearchResultData> m_discuss;
};

class DiscussInputVerificationViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit DiscussInputVerificationViewController(QWidget *parent = nullptr);

    TextView *textView() const { return m_textView; }
    Label *placeholder() const { return m_placeholder; }
    Button *btnJoin() const { return m_btnJoin; }
    void finishAction();

protected:
    void viewDidLoad() override;

private:
    TextView *m_textView = nullptr;
    Label *m_placeholder = nullptr;
    Button *m_btnJoin = nullptr;
};
