#pragma once

// The rows of the approval detail screen: title, attendance reason and
// leave hours, content, expense lines, attachments, the summary block
// (number, applicant, time, notified people, replies) and the company.
// Rows whose height depends on the data answer it from the data alone
// (calculate), so the screen sizes rows without making cells. Text sizes
// follow the member's chosen message font size.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "component/control/QVRNoneSeparatorCell.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <memory>

class ApprovalData;
class ApprovalDetailedData;
class ApprovalReplyData;
class ApprovalReplyTableViewCell;
class Button;
class Label;
class QVRShowImageControlInApproval;
class ViewController;

// What the summary block reports to its screen.
class ApprovalShareCellDelegate {
public:
    virtual ~ApprovalShareCellDelegate() = default;
    virtual void shareCellReplyForShare(QWidget *cell, const std::shared_ptr<ApprovalData> &approval) = 0;
    virtual void shareCellReplyForReply(QWidget *cell, const std::shared_ptr<ApprovalReplyData> &reply,
                                        const std::shared_ptr<ApprovalData> &approval) = 0;
    virtual void shareCellDeleteReply(QWidget *cell, const std::shared_ptr<ApprovalReplyData> &reply,
                                      const std::shared_ptr<ApprovalData> &approval) = 0;
    virtual void shareCellHideTool(QWidget *cell) = 0;
};

namespace ApprovalDetailSizes {
// The chosen message font size over 16.
double fontScale();
// Height of a text in the system font of `pointSize` at `width`.
// Kept per text, size and width; clearMeasured forgets them.
double measured(const QString &text, double pointSize, double width);
void clearMeasured();
// A label of the detail rows, named for tests, in the given size and colour.
Label *label(QWidget *parent, const char *name, double pointSize, const QColor &colour = QColor(0x33, 0x33, 0x33));
}  // namespace ApprovalDetailSizes

// A 44-point row of one line of text.
class ApprovalLineCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    ApprovalLineCell(const QString &identifier, const char *labelName, QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;
    Label *m_line;
};

class DetaileTitleTableViewCell : public ApprovalLineCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DetaileTitleTableViewCell");
    explicit DetaileTitleTableViewCell(QWidget *parent = nullptr) : ApprovalLineCell(kIdentifier, "title", parent) {}
    Label *title() const { return m_line; }
};

class ApprovalShiyouCell : public ApprovalLineCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalShiyouCell");
    explicit ApprovalShiyouCell(QWidget *parent = nullptr) : ApprovalLineCell(kIdentifier, "shiyouLabel", parent) {}
    void setShiyouType(qint64 type);
    qint64 shiyouType() const { return m_type; }
    Label *shiyouLabel() const { return m_line; }

private:
    qint64 m_type = 0;
};

class ApprovalShichangCell : public ApprovalLineCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalShichangCell");
    explicit ApprovalShichangCell(QWidget *parent = nullptr) : ApprovalLineCell(kIdentifier, "hourLabel", parent) {}
    void setHour(float hour);
    float hour() const { return m_hour; }
    Label *hourLabel() const { return m_line; }

private:
    float m_hour = 0;
};

class ApprovalRootCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalRootCell");
    explicit ApprovalRootCell(QWidget *parent = nullptr);
    void configuration(const std::shared_ptr<ApprovalData> &approval);
    static double calculate(const ApprovalData &approval);
    Label *contentLab() const { return m_text; }
    Label *caption() const { return m_caption; }

protected:
    void layoutSubviews() override;

private:
    Label *m_caption;
    Label *m_text;
    int m_captionWidth = 33;
};

class Detailed1TableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Detailed1TableViewCell");
    explicit Detailed1TableViewCell(QWidget *parent = nullptr);
    void setContainerViewController(ViewController *screen);
    void configuration(const std::shared_ptr<ApprovalDetailedData> &line);
    static double calculate(const ApprovalDetailedData &line);
    // The four optional items, in order: caption and value texts shown.
    QList<Label *> itemLabels() const { return m_items; }
    Label *happenDateLab() const { return m_date; }
    Label *costValueAndMoney() const { return m_cost; }
    Label *detailContentLab() const { return m_remark; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ViewController> m_container;
    Label *m_date;
    Label *m_cost;
    QList<Label *> m_items;
    Label *m_remark;
    double m_remarkHeight = 0;
};

class DetailedFileTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DetailedFileTableViewCell");
    explicit DetailedFileTableViewCell(QWidget *parent = nullptr);
    void setContainerViewController(ViewController *screen);
    void configuration(const std::shared_ptr<ApprovalData> &approval);
    static double calculate(const ApprovalData &approval);
    QVRShowImageControlInApproval *imageControl() const { return m_grid; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ViewController> m_container;
    Label *m_caption;
    QVRShowImageControlInApproval *m_grid;
};

class Detailed2TableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Detailed2TableViewCell");
    explicit Detailed2TableViewCell(QWidget *parent = nullptr);
    ~Detailed2TableViewCell() override;

    void setDelegate(ApprovalShareCellDelegate *delegate) { m_delegate = delegate; }
    void configuration(const std::shared_ptr<ApprovalData> &approval);
    static double calculate(const ApprovalData &approval);
    // May the login member delete this reply of the approval: his own, or a
    // role of 2 or above in the approval's company.
    static bool mayDelete(const ApprovalReplyData &reply, const ApprovalData &approval);
    // The choices a tap on a reply offers, in order.
    static QStringList replyChoices(const ApprovalReplyData &reply, const ApprovalData &approval);

    std::shared_ptr<ApprovalData> data() const { return m_data; }
    Label *approvalNumber() const { return m_number; }
    Label *shenqingren() const { return m_applicant; }
    Label *time() const { return m_time; }
    Label *zhihuiren() const { return m_notified; }
    Button *replyBut() const { return m_replyBut; }
    QList<ApprovalReplyTableViewCell *> replyCells() const { return m_replyCells; }

    void commentAction();
    // A tap on reply row `row`.
    void didSelectReply(int row);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<ApprovalData> m_data;
    ApprovalShareCellDelegate *m_delegate = nullptr;
    Label *m_number;
    Label *m_applicant;
    Label *m_time;
    Label *m_notified;
    Button *m_replyBut;
    QWidget *m_replyList;
    QList<ApprovalReplyTableViewCell *> m_replyCells;
};

class ApprovalCompanyTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalCompanyTableViewCell");
    explicit ApprovalCompanyTableViewCell(QWidget *parent = nullptr);
    Label *approvalCompanyLab() const { return m_label; }

protected:
    void layoutSubviews() override;

private:
    Label *m_label;
};
