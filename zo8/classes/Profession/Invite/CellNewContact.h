#pragma once

// One join application row: avatar, name, reason line, and either the
// agree and refuse buttons or the state text. The screen fills it.

#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;

class CellNewContact : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CellContactInvite");
    // The row at the standard size.
    static constexpr int kHeight = 60;
    static constexpr double kNamePoints = 16;
    static constexpr double kReasonPoints = 12;
    static constexpr double kButtonPoints = 13;
    // The row at the chosen size: its two lines grow it.
    static int height();

    explicit CellNewContact(QWidget *parent = nullptr);

    ImageView *ivLogo() const { return m_logo; }
    Label *tvName() const { return m_name; }
    Label *tvReason() const { return m_reason; }
    Label *tvOperate() const { return m_operate; }
    Button *btAgree() const { return m_agree; }
    Button *btDisAg() const { return m_refuse; }
    // The name's vertical offset from the middle of the row.
    int nameCenterConstraint() const { return m_nameOffset; }
    void setNameCenterConstraint(int offset);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    Label *m_reason;
    Label *m_operate;
    Button *m_agree;
    Button *m_refuse;
    int m_nameOffset = 0;
};
