#pragma once

#include <functional>

// One expense line of the approval form: type, date, amount, description and
// delete button, plus the rows of the enabled items (payment method and type,
// source of funds, counterpart unit). Typed text goes straight into the line;
// choices, the date and deleting go to the form as operations.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <memory>

class ApprovalDetailedListData;
class Button;
class Label;
class PelmoTableViewCellDelegate;
class TextField;
class TextView;
class ViewController;
class ZTTextField;

class ApprovalDetailedTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalDetailedTableViewCell");
    static constexpr int kFixedHeight = 160;
    static constexpr int kRowHeight = 44;
    static constexpr int kMaxAmountLength = 13;
    static constexpr int kMaxContentLength = 1024;

    explicit ApprovalDetailedTableViewCell(QWidget *parent = nullptr);

    // 160 plus 44 for every enabled item that shows a row (counted as listed).
    static int calculate(const QVariantList &enableData);
    void configuration(const std::shared_ptr<ApprovalDetailedListData> &line, const QVariantList &enableData);

    std::shared_ptr<ApprovalDetailedListData> data() const { return m_data; }
    PelmoTableViewCellDelegate *delegate = nullptr;
    // Told after the member changes the line's amount.
    std::function<void()> moneyChanged;
    QPointer<ViewController> containerViewController;

    Button *expenseType() const { return m_expenseType; }
    Button *time() const { return m_time; }
    ZTTextField *moneyField() const { return m_moneyField; }
    TextView *contentLab() const { return m_contentLab; }
    Button *deletebtn() const { return m_deletebtn; }
    Button *methodPaymentView() const { return m_methodRow; }
    Button *paymentView() const { return m_paymentRow; }
    Label *paymentMethodLab() const { return m_paymentMethodLab; }
    Label *paymentTypeLab() const { return m_paymentTypeLab; }
    TextField *sourcesFunds() const { return m_sourcesFunds; }
    TextField *company() const { return m_company; }
    QWidget *sourcesFundsView() const { return m_sourceRow; }
    QWidget *companyView() const { return m_companyRow; }

protected:
    void layoutSubviews() override;

private:
    void operation(const QString &type);
    QWidget *textRow(const QString &caption, TextField *&field);
    Button *choiceRow(const QString &caption, Label *&value);

    std::shared_ptr<ApprovalDetailedListData> m_data;
    Button *m_expenseType;
    Button *m_time;
    ZTTextField *m_moneyField;
    TextView *m_contentLab;
    Button *m_deletebtn;
    Button *m_methodRow;
    Button *m_paymentRow;
    QWidget *m_sourceRow;
    QWidget *m_companyRow;
    Label *m_paymentMethodLab = nullptr;
    Label *m_paymentTypeLab = nullptr;
    TextField *m_sourcesFunds = nullptr;
    TextField *m_company = nullptr;
    QList<QWidget *> m_rules;  // thin lines between the rows
    bool m_binding = false;
};
