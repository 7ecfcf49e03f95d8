#pragma once

// A reply row: the reply title (the writer, and the person answered when
// there is one) followed by the text. Heights are laid out with the font and
// width the row draws with and cached by the shared layout cache.

#include "ui/TableViewCell.h"

#include <QList>
#include <QVariant>
#include <memory>

class CRMMainReplyData;
class CRMVisitReplyData;
class QVRCoreLabel;

class CRMMainReplyTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMMainReplyTableViewCell");
    static constexpr int kMinimumHeight = 25;

    explicit CRMMainReplyTableViewCell(QWidget *parent = nullptr);
    ~CRMMainReplyTableViewCell() override;

    // 238 + (screen width - 320).
    static double textWidth();
    // The member's chosen size applied to 14.
    static QFont textFont();

    static int calculate(const CRMVisitReplyData &reply);
    static int calculate(const CRMMainReplyData &reply);
    static int calculate(const QString &content, const QVariant &context);
    // Drops the layouts calculate() cached for these replies.
    static void clearup(const QList<std::shared_ptr<CRMVisitReplyData>> &replies);

    void configuration(const CRMVisitReplyData &reply);
    void configuration(const CRMMainReplyData &reply);

    QVRCoreLabel *label() const { return m_label; }

protected:
    void layoutSubviews() override;

private:
    void show(const QString &content, const QVariant &context);
    QVRCoreLabel *m_label;
};
