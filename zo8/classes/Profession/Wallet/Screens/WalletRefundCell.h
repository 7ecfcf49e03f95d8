#pragma once

// One wallet notice as a card: an optional time header, the kind's title,
// the notice's own time, the amount and the detail rows of its kind.
//
// Card layout by kind ("2" withdrawal started, "3" withdrawal arrived, any
// other a refund): see rowsFor(). The row height is 148, plus 44 with a time
// header or 15 without, plus 20 around the detail rows, plus the rows, plus
// 44 for the card's foot.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QList>
#include <QPointer>
#include <memory>

class Label;
class ViewController;
class WalletColumnCell;
class WalletRefundData;

class WalletRefundCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("refundCell");
    static constexpr int kTimeTop = 44;
    static constexpr int kPlainTop = 15;

    struct Row {
        QString caption;
        QString value;
    };
    struct Layout {
        QString title;
        QString fundTitle;
        int captionWidth = 0;
        QList<Row> rows;
    };
    // What a notice's card shows.
    static Layout layoutFor(const WalletRefundData &record);

    explicit WalletRefundCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<WalletRefundData> &record);
    static float calculate(const WalletRefundData &record);

    std::shared_ptr<WalletRefundData> data() const { return m_data; }
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);

    QWidget *timeBackView() const { return m_timeBackView; }
    Label *timeLabel() const { return m_timeLabel; }
    QWidget *detailBackView() const { return m_detailBackView; }
    Label *titleL() const { return m_titleL; }
    Label *timeL() const { return m_timeL; }
    Label *fundTitle() const { return m_fundTitle; }
    Label *amountL() const { return m_amountL; }
    // The detail rows shown (the inner table's visible rows).
    QList<WalletColumnCell *> detailRows() const;
    int detailTop() const { return m_detailTop; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<WalletRefundData> m_data;
    QPointer<ViewController> m_container;
    QWidget *m_timeBackView;
    Label *m_timeLabel;
    QWidget *m_detailBackView;
    Label *m_titleL;
    Label *m_timeL;
    QWidget *m_divider;
    Label *m_fundTitle;
    Label *m_amountL;
    QWidget *m_table;
    QList<WalletColumnCell *> m_rows;
    Label *m_foot;
    int m_detailTop = kPlainTop;
    QList<float> m_rowHeights;
};
