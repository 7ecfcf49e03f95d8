#pragma once

// Everything the approval form holds between taps: kind and source, the
// approvers and notified people, the expense lines and the option lists
// that fill their choices, amounts, cause, hours and the attendance day.
// The form's cells only show and edit this object, so a reused cell never
// carries anything of its own. Main thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class ApprovalData;
class ApprovalDetailedListData;
class ContactData;

class ApprovalFormState {
public:
    using Person = std::shared_ptr<ContactData>;
    using Line = std::shared_ptr<ApprovalDetailedListData>;

    // approvalType
    static constexpr quint64 kGeneral = 0;
    static constexpr quint64 kExpense = 1;
    static constexpr quint64 kModification = 2;
    static constexpr quint64 kAttendance = 3;
    // ApplyCloning
    static constexpr quint64 kBlank = 0;
    static constexpr quint64 kReuse = 1;
    static constexpr quint64 kCopy = 2;

    static constexpr int kMaxPeople = 9;
    static constexpr int kMaxLines = 20;
    static constexpr int kMaxAmountLength = 13;
    static constexpr int kMaxContentLength = 1000;
    static constexpr double kMaxHours = 24;

    // One row kind of the form's table.
    enum class Row { Theme, Content, File, Line, AddLine, Total, Approvers, Notified, Cause, Hours, Daka };
    struct Section {
        Row row;
        int headerHeight = 0;
        QString caption;  // header text; empty: a plain band (or none at height 0)
    };

    quint64 approvalType = kGeneral;
    quint64 applyCloning = kBlank;
    QString aId;
    QString push;
    QString coId;

    QString title;
    QString content;
    QString realAmount;  // the actual amount typed or copied

    QList<Person> manDatas;
    QList<Person> zhihuirenArray;
    QString zhrText;
    QStringList deleteMidsArr;
    QString applicantMid;  // of the approval taken over

    QList<Line> detailedData;
    QVariantList enableData;     // enabled items of the expense form
    QVariantList classifyDatas;  // "approve_cost"
    QVariantList levelDatas;     // "approve_method"
    QVariantList industryDatas;  // "approve_type"
    QVariantList reasonTypes;    // "attendance_reason"
    QString rMoneyStr;           // "已开启" when the actual amount is enabled

    int shiyouType = 3;  // 1 外出, 2 出差, 3 请假, 4 其他
    double hour = 8;
    QStringList aTypes;
    qint64 rDate = 0;

    bool hasPublish = false;

    bool isEdit() const { return approvalType == kModification; }
    bool isExpenseLike() const { return approvalType == kExpense || approvalType == kModification; }

    // The table's sections for the kind, in order.
    QList<Section> sections() const;

    // ---- approvers and notified people ----
    // Appends approvers; false beyond nine in all (nothing added).
    bool addApprovers(const QList<Person> &people);
    void deleteApprover(const QString &mid);
    // Replaces the notified people and their names; false beyond nine.
    bool setNotified(const QList<Person> &people);
    // Whether every listed approver has already decided (modification).
    bool onlyDecidedApprovers() const;
    // Takes approvers and notified people over from an approval (and, for a
    // copy, title, content, actual amount and lines). Ids the contact store
    // cannot resolve are left out.
    void takeOver(const ApprovalData &approval);
    // The default approvers (1831 answer object).
    void takeDefaults(const QVariantMap &answer);

    // ---- expense lines ----
    // A new line dated now, with the first expense type when there is one.
    Line newLine() const;
    // Appends a line; false at twenty lines or in a modification.
    bool addLine();
    void deleteLine(const Line &line);
    // The enabled items of the 1824 answer; returns the keys to ask 1825 for.
    QStringList takeEnabledItems(const QVariantList &items);
    // One 1825 answer: fills the key's list; the first answer gives a new or
    // reused form its one fresh line, and the type list presets that line's
    // type while the user has not chosen one.
    void takeOptions(const QString &dictKey, const QVariantList &options);
    // The option list a line operation chooses from.
    QVariantList optionsFor(const QString &operation) const;
    // Cents of an amount text ("12.3" -> 1230); -1 when malformed.
    static qint64 cents(const QString &amount);
    static QString formatCents(qint64 cents);
    // The lines' total, two decimals (malformed amounts count 0).
    QString totalText() const;

    // ---- submission ----
    // The toast that stops a submission before anything is built; empty
    // when it may go on (title, approvers, repeat guard; then the lines).
    QString submissionRefusal() const;
    QString linesRefusal() const;
    // The request code and its fields for the kind ("fiIds" comes later).
    int requestCode() const;
    QVariantMap requestFields(const QString &applicantName) const;
    QVariantMap modificationFields(const QString &mid) const;
    static QString joinedMids(const QList<Person> &people);
    static QString joinedNames(const QList<Person> &people);
    QString linesJson() const;

private:
    bool m_linesSeeded = false;
    Line m_seededLine;
};
