#pragma once

// One sign-in as an entry of a day-grouped history: a day heading where the
// day changes from the record above, the time, the note, the photos and the
// place. A tap on the place reports "lookPlace"; a long press on one of the
// login user's own records asks once and reports "delete".

#include "ui/TableViewCell.h"

#include <QPointer>
#include <memory>

class Label;
class PelmoTableViewCellDelegate;
class QVRCoreLabel;
class QVRShowImageControl;
class SignInData;
class ViewController;
class Button;

class SignInBaseTableViewCell : public TableViewCell {
    Q_OBJECT
public:

    SignInBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~SignInBaseTableViewCell() override;

    // `preSignIn`: the record of the row above, null for the first row.
    virtual void configuration(const std::shared_ptr<SignInData> &signIn, const std::shared_ptr<SignInData> &preSignIn);

    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setController(ViewController *controller);
    std::shared_ptr<SignInData> signIn() const { return m_signIn; }

    void placeTapAction();
    // The own record's confirmation; another member's record asks nothing.
    void longPressAction();

    // The space above the record: 12 for the first row, 27 with a heading,
    // 0 below a record of the same day.
    static int topSpace(const SignInData &signIn, const SignInData *preSignIn);
    static QString headingText(const SignInData &signIn);
    // The note as shown: "签到成功" when empty, blank, "null" or "(null)".
    static QString noteText(const SignInData &signIn);
    static QFont noteFont();
    static double noteWidth();
    static double noteHeight(const SignInData &signIn);
    static double gridHeight(const SignInData &signIn);

    int topHeight() const { return m_topHeight; }
    QWidget *dateView() const { return m_dateView; }
    Label *date() const { return m_date; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    Label *place() const { return m_place; }

protected:
    void layoutSubviews() override;
    bool pressHeld(const QPoint &pos) override;
    void report(const QString &operation);
    // Where the concrete row puts its member: the body starts below it.
    virtual void layoutMember(int top) { Q_UNUSED(top) }

    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_controller;
    std::shared_ptr<SignInData> m_signIn;

private:
    QWidget *m_dateView;
    Label *m_date;
    Label *m_time;
    QVRCoreLabel *m_content;
    QVRShowImageControl *m_imageControl;
    Label *m_place;
    Button *m_placeTap;
    int m_topHeight = 12;
    int m_timeWidth = 0;
    double m_noteHeight = 0;
    double m_gridHeight = 0;
};
