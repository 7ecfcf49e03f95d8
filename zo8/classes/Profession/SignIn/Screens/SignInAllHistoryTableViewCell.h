#pragma once

// The row of one member's sign-in history: the day-grouped entry with the
// member's avatar and name, whose tap reports "lookSomeOne".

#include "SignInBaseTableViewCell.h"

class Button;
class ImageView;

class SignInAllHistoryTableViewCell : public SignInBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SignInAllHistoryTableViewCell");

    explicit SignInAllHistoryTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<SignInData> &signIn, const std::shared_ptr<SignInData> &preSignIn) override;
    static double calculateHeight(const SignInData &signIn, const SignInData *preSignIn);

    void lookManAction();
    Label *name() const { return m_name; }
    ImageView *mlogo() const { return m_mlogo; }

protected:
    void layoutMember(int top) override;

private:
    ImageView *m_mlogo;
    Label *m_name;
    Button *m_memberTap;
};
