#pragma once

// One option row of the option editor: the option's text field, a delete
// control, or an insert control on the new-option row. Text changes and
// the two controls go to the delegate with the row index as text.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Profession/CRM/Model/CRMClientCustomClassifyData.h"

#include <QPointer>

class Button;
class PelmoTableViewCellDelegate;
class TextField;
class ViewController;

class CRMClientCustomClassifyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientCustomClassifyTableViewCell");
    static inline const QString kTextField = QStringLiteral("textField");
    static inline const QString kDelete = QStringLiteral("delete");
    static inline const QString kInsert = QStringLiteral("insert");
    static constexpr int kHeight = 55;

    explicit CRMClientCustomClassifyTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~CRMClientCustomClassifyTableViewCell() override;

    TextField *textName() const { return m_textName; }
    Button *editControl() const { return m_control; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setContainerViewController(ViewController *screen);
    int infoId() const { return m_infoId; }
    void setInfoId(int infoId) { m_infoId = infoId; }
    CRMClientCustomClassifyDataPtr infoData() const { return m_infoData; }
    // The new-option row shows an insert control, others a delete control.
    void setInsertRow(bool insert);

    static float calculate(const CRMClientCustomClassifyDataPtr &) { return kHeight; }
    void configuration(const CRMClientCustomClassifyDataPtr &option);
    void textFieldDidChange();

protected:
    void layoutSubviews() override;

private:
    void report(const QString &operation);

    TextField *m_textName;
    Button *m_control;
    bool m_insert = false;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_container;
    int m_infoId = 0;
    CRMClientCustomClassifyDataPtr m_infoData;
};
