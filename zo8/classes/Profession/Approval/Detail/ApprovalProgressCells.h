#pragma once

// One step of the approval chain (avatar, name, decision, time, comment and,
// for the applicant on the waiting step, the shake that reminds the
// approver) and one reply of the summary block, headed by who answers whom.

#include "component/control/QVRNoneSeparatorCell.h"

#include "ui/TableViewCell.h"

#include <QFont>
#include <memory>

class ApprovalProgressData;
class ApprovalReplyData;
class Button;
class ImageView;
class Label;
class QVRCoreLabel;

class ApprovalProgressTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalProgressCell");
    explicit ApprovalProgressTableViewCell(QWidget *parent = nullptr);

    bool canShake = false;
    bool lock() const { return m_lock; }

    // next: the following step; null on the step that ends the list.
    void configuration(const std::shared_ptr<ApprovalProgressData> &step,
                       const std::shared_ptr<ApprovalProgressData> &next);
    static double calculate(const ApprovalProgressData &step, const ApprovalProgressData *next);
    void douyidou();

    std::shared_ptr<ApprovalProgressData> data() const { return m_data; }
    Label *nameApprovaler() const { return m_name; }
    Label *status() const { return m_status; }
    Label *timeLabel() const { return m_time; }
    Label *content() const { return m_content; }
    Button *btndouyidou() const { return m_shake; }
    QWidget *dimView() const { return m_dim; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ApprovalProgressData> m_data;
    bool m_lock = false;
    int m_bottom = 0;
    ImageView *m_logo;
    Label *m_name;
    Label *m_status;
    Label *m_time;
    Label *m_content;
    Button *m_shake;
    QWidget *m_dim;
};

class ApprovalReplyTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ReplyCell");
    explicit ApprovalReplyTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<ApprovalReplyData> &reply);
    static double calculate(const ApprovalReplyData &reply);
    // With the reply font already made (a list sizes many rows at once).
    static double calculate(const ApprovalReplyData &reply, const QFont &font);
    static QFont replyFont();
    static void clearup(const QList<std::shared_ptr<ApprovalReplyData>> &replies);
    QVRCoreLabel *label() const { return m_label; }

protected:
    void layoutSubviews() override;

private:
    QVRCoreLabel *m_label;
};
