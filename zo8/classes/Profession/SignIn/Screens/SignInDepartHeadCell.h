#pragma once

// The department row on top of the sign-in history: the department listed
// ("全体员工" until one is chosen) and, when the server counted it, today's
// line "今日:外出N人/共M人". The caption sits lower without that line.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class Label;

class SignInDepartHeadCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SignInDepartHeadCell");
    static constexpr int kHeight = 75;

    explicit SignInDepartHeadCell(QWidget *parent = nullptr);

    // An empty summary hides the line.
    void configuration(const QString &depart, const QString &summary);

    Label *departLabel() const { return m_departLabel; }
    Label *detialLabel() const { return m_detialLabel; }
    int departTopCons() const { return m_departTop; }

protected:
    void layoutSubviews() override;

private:
    Label *m_departLabel;
    Label *m_detialLabel;
    int m_departTop = 27;
};
