#pragma once

// A row of the rule list: the rule's name, and its work times with the
// member who last changed it. Times past 24:00 read "次日HH:mm".

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class AttendanceRuleData;
class Label;

class AttendRuleListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ruleListCell");
    static constexpr int kHeight = 55;
    // kHeight, grown by what the two lines grow at the chosen size.
    static int height();

    explicit AttendRuleListCell(QWidget *parent = nullptr);

    // The modifier's name comes from the contact store only; empty when the
    // rule was never created by anyone or the store lacks him.
    void configuration(const std::shared_ptr<AttendanceRuleData> &rule, const QString &coId);

    // "HH:mm" with an hour of 24 or more as "次日HH:mm"; anything else unchanged.
    static QString nextDayForm(const QString &time);
    static QString timesText(const AttendanceRuleData &rule);
    static QString detailText(const AttendanceRuleData &rule, const QString &modifier);
    // Whom the row names, when it names anyone.
    static QString modifierMid(const AttendanceRuleData &rule);

    Label *name() const { return m_name; }
    Label *detial() const { return m_detial; }

protected:
    void layoutSubviews() override;

private:
    Label *m_name;
    Label *m_detial;
};
