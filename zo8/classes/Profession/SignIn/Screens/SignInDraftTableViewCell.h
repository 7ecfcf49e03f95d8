#pragma once

// The list row of a sign-in draft: the capture's time ("MM-dd HH:mm") and
// the place's name on a light-blue row, 55 points high.

#include "ui/TableViewCell.h"

#include <memory>

class Label;
class SignInDraftData;

class SignInDraftTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SignInDraftTableViewCell");
    static constexpr int kHeight = 55;

    explicit SignInDraftTableViewCell(QWidget *parent = nullptr);

    // 55 points, more when the place and the time at the chosen font size
    // need more.
    static int calculate();
    void configuration(const std::shared_ptr<SignInDraftData> &draft);

    std::shared_ptr<SignInDraftData> draft() const { return m_draft; }
    Label *time() const { return m_time; }
    Label *addr() const { return m_addr; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<SignInDraftData> m_draft;
    Label *m_time;
    Label *m_addr;
    Label *m_content;
};
