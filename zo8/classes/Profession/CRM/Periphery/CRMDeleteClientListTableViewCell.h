#pragma once

// A deleted client: its name, and who deleted it when. The screen offers
// "恢复" by swiping the row.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class CRMClientInofData;
class Label;

class CRMDeleteClientListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMDeleteClientListTableViewCell");
    static constexpr int kHeight = 55;

    explicit CRMDeleteClientListTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<CRMClientInofData> &record);
    // kHeight, grown with its two lines at the chosen size.
    static int calculate(const void * = nullptr);
    static QStringList rightButtonTitles() { return {QStringLiteral("恢复")}; }
    // "<who>于<yyyy-MM-dd HH:mm>删除"; no time for 0.
    static QString deletedText(const CRMClientInofData &record);

    Label *clientName() const { return m_clientName; }
    Label *deleteTime() const { return m_deleteTime; }

protected:
    void layoutSubviews() override;

private:
    Label *m_clientName;
    Label *m_deleteTime;
};
