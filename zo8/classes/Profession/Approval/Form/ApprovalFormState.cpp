/*
 * Holds what the approval form has gathered and turns it into the fields of a request; it sends
 * nothing itself. People come from an existing approval through takeOver() or from an answer
 * through takeDefaults(). takeEnabledItems() returns the dictionary keys whose options are wanted,
 * and takeOptions() receives the options key by key and also provides the first expense line.
 * Before submitting, submissionRefusal() and linesRefusal() give the reason against it, or an
 * empty string; requestFields() or modificationFields() then builds the content. Contacts are
 * looked up in the company coId, which must be set before people are taken in.
 */
#include "ApprovalFormState.h"

#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalDetailedData.h"
#include "Profession/Approval/Model/ApprovalDetailedListData.h"
#include "Profession/Approval/Model/ApprovalProgressData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"

#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "foundation/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kFormCostKey = QStringLiteral("approve_cost");
const QString kFormMethodKey = QStringLiteral("approve_method");
const QString kFormTypeKey = QStringLiteral("approve_type");
const QString kFormReasonKey = QStringLiteral("attendance_reason");

// The contacts of member ids in the company; unknown ids are left out.
QList<ApprovalFormState::Person> formContactsOf(const QStringList &mids, const QString &coId)
{
    // The order of the ids is kept, and an id given twice yields its contact twice.
    QList<ApprovalFormState::Person> out;
    for (const QString &mid : mids) {
        if (mid.isEmpty())
            continue;
        if (auto person = ContactData::getContact(mid, coId))
            out.append(person);
        else
            Log::info(QStringLiteral("approval form: a member the contact store does not know is left out"));
    }
    return out;
}

// Accepts entries that are maps with a "mid" as well as bare ids: a map with mid 7 followed by the
// text 9 gives 7 and 9. A map without "mid" gives an empty id, which formContactsOf() skips.
QStringList formMidsOfEntries(const QVariant &value)
{
    QStringList out;
    for (const QVariant &entry : RecordJson::list(value)) {
        if (entry.typeId() == QMetaType::QVariantMap)
            out.append(entry.toMap().value(QStringLiteral("mid")).toString());
        else
            out.append(entry.toString());
    }
    return out;
}

}  // namespace

// Attendance has no title row, which is why submissionRefusal() asks for no title there and
// requestFields() composes one. A modification has no case of its own and gets the rows of an
// expense.
QList<ApprovalFormState::Section> ApprovalFormState::sections() const
{
    switch (approvalType) {
    case kGeneral:
        return {{Row::Theme, 0, QString()}, {Row::Content, 0, QString()}, {Row::File, 0, QString()}, {Row::Approvers, 30, QStringLiteral("添加审批人")},
                {Row::Notified, 20, QString()}};
    case kAttendance:
        return {{Row::Cause, 0, QString()},
                {Row::Hours, 0, QString()},
                {Row::Content, 0, QString()},
                {Row::File, 0, QString()},
                {Row::Daka, 0, QString()},
                {Row::Approvers, 30, QStringLiteral("添加审批人")},
                {Row::Notified, 20, QString()}};
    default:
        return {{Row::Theme, 0, QString()},
                {Row::Line, 0, QString()},
                {Row::AddLine, 0, QString()},
                {Row::Total, 0, QString()},
                {Row::File, 30, QStringLiteral("附件")},
                {Row::Approvers, 30, QStringLiteral("添加审批人")},
                {Row::Notified, 20, QString()}};
    }
}

// All or nothing: were the limit 10, with 8 people present, adding 3 would be refused and the 8
// would stay as they are. People already in the list count and are not filtered out.
bool ApprovalFormState::addApprovers(const QList<Person> &people)
{
    if (people.size() + manDatas.size() > kMaxPeople)
        return false;
    manDatas += people;
    return true;
}

// Removes the first match only. The return also ends the loop at once, since the removal shifts
// the indexes behind it. An unknown id changes nothing.
void ApprovalFormState::deleteApprover(const QString &mid)
{
    for (qsizetype i = 0; i < manDatas.size(); ++i) {
        if (manDatas.at(i)->mid == mid) {
            manDatas.removeAt(i);
            return;
        }
    }
}

// Replaces the whole list, unlike addApprovers(), and renews the joined names with it. On refusal
// both stay as they were.
bool ApprovalFormState::setNotified(const QList<Person> &people)
{
    if (people.size() > kMaxPeople)
        return false;
    zhihuirenArray = people;
    zhrText = joinedNames(people);
    return true;
}

// True when every approver's id is in deleteMidsArr, which takeOver() fills only while editing.
// With approvers A and B and only A recorded, the answer is false. The empty lists need their own
// test, because the loop would run through an empty approver list and answer true.
bool ApprovalFormState::onlyDecidedApprovers() const
{
    if (manDatas.isEmpty() || deleteMidsArr.isEmpty())
        return false;
    for (const Person &person : manDatas) {
        if (!deleteMidsArr.contains(person->mid))
            return false;
    }
    return true;
}

// Title, content, amount and lines are taken only for a copy; the people are taken in every mode.
// The lines are appended to those present, so a second call for the same copy would add them
// twice.
void ApprovalFormState::takeOver(const ApprovalData &approval)
{
    if (applyCloning == kCopy) {
        title = approval.title;
        content = approval.content;
        realAmount = approval.realAmount;
        for (const auto &detail : approval.getDetaliList()) {
            if (auto line = detail->getDetailListData())
                detailedData.append(line);
        }
    }
    deleteMidsArr.clear();
    applicantMid = approval.cId;
    const auto steps = approval.progressList();
    // An approval without steps leaves the approvers chosen so far.
    if (!steps.isEmpty()) {
        manDatas.clear();
        for (const auto &step : steps) {
            // Looked up step by step. An id without a contact adds nobody to manDatas, yet it can
            // still enter deleteMidsArr; onlyDecidedApprovers() goes by the people in manDatas, so
            // such an id does not affect its answer.
            const auto found = formContactsOf({step->mid}, coId);
            manDatas += found;
            const int status = step->dStatus.toInt();
            if (isEdit() && (status == 13 || status == 14))
                deleteMidsArr.append(step->mid);
        }
    }
    const QStringList notified = formMidsOfEntries(approval.lNMans);
    if (!notified.isEmpty()) {
        zhihuirenArray = formContactsOf(notified, coId);
        zhrText = joinedNames(zhihuirenArray);
    } else {
        zhrText.clear();
    }
}

// A list that is missing or empty in the answer leaves the present choice alone; one with entries
// replaces it.
void ApprovalFormState::takeDefaults(const QVariantMap &answer)
{
    const QStringList approvers = formMidsOfEntries(answer.value(QStringLiteral("approvalMans")));
    if (!approvers.isEmpty())
        manDatas = formContactsOf(approvers, coId);
    const QStringList notified = formMidsOfEntries(answer.value(QStringLiteral("approvalNotifyMans")));
    if (!notified.isEmpty()) {
        zhihuirenArray = formContactsOf(notified, coId);
        zhrText = joinedNames(zhihuirenArray);
    }
}

// Preselects the first expense category. While the categories are still unknown costId stays
// empty, and linesRefusal() turns the line down until takeOptions() or a choice fills it.
ApprovalFormState::Line ApprovalFormState::newLine() const
{
    auto line = std::make_shared<ApprovalDetailedListData>();
    if (!classifyDatas.isEmpty()) {
        const QVariantMap first = classifyDatas.first().toMap();
        line->costId = first.value(QStringLiteral("setId")).toString();
        line->costValue = first.value(QStringLiteral("dictValue")).toString();
    }
    line->happenDate = BaseTimeUtil::now().toLongLong();
    return line;
}

// The size is tested before the append: with a limit of 20, a form of 19 lines still gets one more
// and a form of 20 gets none.
bool ApprovalFormState::addLine()
{
    if (isEdit() || detailedData.size() >= kMaxLines)
        return false;
    detailedData.append(newLine());
    return true;
}

// Lines are compared as shared pointers, so only this very line goes, not another with equal
// values. The last line may go too; linesRefusal() then asks for a line.
void ApprovalFormState::deleteLine(const Line &line)
{
    detailedData.removeAll(line);
}

// An empty answer keeps the items known so far. Otherwise only items with status 1 stay:
// approve_cost with 1 and approve_method with 0 give the keys approve_cost and attendance_reason.
QStringList ApprovalFormState::takeEnabledItems(const QVariantList &items)
{
    if (!items.isEmpty()) {
        enableData.clear();
        for (const QVariant &item : items) {
            const QVariantMap map = item.toMap();
            if (map.value(QStringLiteral("status")).toInt() != 1)
                continue;
            enableData.append(map);
            if (map.value(QStringLiteral("dictKey")).toString() == QLatin1String("approve_realamount"))
                rMoneyStr = QStringLiteral("已开启");
        }
    }
    QStringList keys;
    for (const QVariant &item : std::as_const(enableData))
        keys.append(item.toMap().value(QStringLiteral("dictKey")).toString());
    // Added in every case, so the attendance reasons are asked for even when no item is enabled.
    keys.append(kFormReasonKey);
    return keys;
}

// An empty option list does not wipe one received earlier, and a key without a list of its own is
// ignored.
void ApprovalFormState::takeOptions(const QString &dictKey, const QVariantList &options)
{
    if (!options.isEmpty()) {
        if (dictKey == kFormCostKey)
            classifyDatas = options;
        else if (dictKey == kFormMethodKey)
            levelDatas = options;
        else if (dictKey == kFormTypeKey)
            industryDatas = options;
        else if (dictKey == kFormReasonKey)
            reasonTypes = options;
    }
    // The first answer provides the line, whatever its key and even when it is empty, so the form
    // has a line to fill although the categories are late or fail. It must happen only once,
    // because it replaces detailedData and would discard lines already typed. A copy brings its
    // own lines and is left out.
    if (applyCloning != kCopy && !m_linesSeeded) {
        m_linesSeeded = true;
        m_seededLine = newLine();
        detailedData = {m_seededLine};
    }
    // Catches up when the categories arrive after the seeding: if the reasons came first, the line
    // has no costId and now gets the first category. A category chosen in the meantime is kept.
    if (dictKey == kFormCostKey && m_seededLine && m_seededLine->costId.isEmpty() && !classifyDatas.isEmpty()) {
        const QVariantMap first = classifyDatas.first().toMap();
        m_seededLine->costId = first.value(QStringLiteral("setId")).toString();
        m_seededLine->costValue = first.value(QStringLiteral("dictValue")).toString();
    }
}

QVariantList ApprovalFormState::optionsFor(const QString &operation) const
{
    if (operation == QLatin1String("ApprovalExpenseType"))
        return classifyDatas;
    if (operation == QLatin1String("ApprovalMethodPayment"))
        return levelDatas;
    if (operation == QLatin1String("ApprovalPayment"))
        return industryDatas;
    return {};
}

// Reads an amount as whole cents, without floating point and its rounding, and answers -1 for what
// it cannot read. "12.5" gives 1250, ".5" gives 50 and "7." gives 700; an empty text, ".", "-3"
// and "1.234" give -1. At most 15 digits before the dot keep the result well inside qint64.
qint64 ApprovalFormState::cents(const QString &amount)
{
    const QString text = amount.trimmed();
    if (text.isEmpty())
        return -1;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (fraction.size() > 2 || (whole.isEmpty() && fraction.isEmpty()) || whole.size() > 15)
        return -1;
    qint64 value = 0;
    for (const QChar c : whole) {
        // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give
        // a wrong value; the second test rejects them.
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    qint64 part = 0;
    // Two rounds in any case, with 0 for a missing digit, so that the 5 of "12.5" counts as 50
    // cents.
    for (int i = 0; i < 2; ++i) {
        const QChar c = i < fraction.size() ? fraction.at(i) : QLatin1Char('0');
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        part = part * 10 + (c.unicode() - '0');
    }
    return value * 100 + part;
}

// The cents are padded to two digits: 1205 becomes 12.05 and 5 becomes 0.05. Meant for values from
// 0 up, as a negative one would carry its sign into both parts.
QString ApprovalFormState::formatCents(qint64 value)
{
    return QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0'));
}

QString ApprovalFormState::totalText() const
{
    qint64 sum = 0;
    for (const Line &line : detailedData) {
        const qint64 value = cents(line->money);
        // Leaves out the -1 of an empty or unreadable amount, which would otherwise take a cent
        // off the sum: "12.50", "" and "3" make 15.50.
        if (value > 0)
            sum += value;
    }
    return formatCents(sum);
}

// Gives the first reason that applies, so a missing title is reported before missing approvers,
// and a repeated submission last.
QString ApprovalFormState::submissionRefusal() const
{
    if (approvalType != kAttendance && NSStrUtil::isEmptyOrNull(title))
        return QStringLiteral("请输入审批标题");
    if (manDatas.isEmpty())
        return QStringLiteral("请选择审批人");
    if (hasPublish)
        return QStringLiteral("请不要重复提交~");
    return QString();
}

// Applies to expenses alone; the other types pass unchecked. The lines are tested in order, and
// within a line the amount comes before the category.
QString ApprovalFormState::linesRefusal() const
{
    if (approvalType != kExpense)
        return QString();
    if (detailedData.isEmpty())
        return QStringLiteral("请添加明细~");
    for (const Line &line : detailedData) {
        if (NSStrUtil::isEmptyOrNull(line->money))
            return QStringLiteral("金额不能为空~");
        if (NSStrUtil::isEmptyOrNull(line->costId))
            return QStringLiteral("费用类别不能为空~");
    }
    return QString();
}

// The code has to match the fields sent with it: requestFields() has no case for a modification,
// whose fields come from modificationFields().
int ApprovalFormState::requestCode() const
{
    switch (approvalType) {
    case kExpense: return 1828;
    case kAttendance: return 1833;
    case kModification: return 1829;
    default: return 1807;
    }
}

QVariantMap ApprovalFormState::requestFields(const QString &applicantName) const
{
    QVariantMap fields;
    switch (approvalType) {
    case kExpense:
        fields.insert(QStringLiteral("title"), title);
        fields.insert(QStringLiteral("info"), linesJson());
        fields.insert(QStringLiteral("aType"), QStringLiteral("2"));
        break;
    case kAttendance:
        fields.insert(QStringLiteral("title"), QStringLiteral("%1的考勤审批").arg(applicantName));
        fields.insert(QStringLiteral("content"), content);
        fields.insert(QStringLiteral("aType"), QStringLiteral("3"));
        fields.insert(QStringLiteral("rDate"), QString::number(rDate));
        fields.insert(QStringLiteral("aTypes"), aTypes.join(QLatin1Char(',')));
        fields.insert(QStringLiteral("reason"), QString::number(shiyouType));
        // "%f" writes six decimals: 1.5 hours go out as 1.500000.
        fields.insert(QStringLiteral("duration"), QString::asprintf("%f", hour));
        break;
    default:
        fields.insert(QStringLiteral("title"), title);
        fields.insert(QStringLiteral("content"), content);
        fields.insert(QStringLiteral("aType"), QStringLiteral("1"));
        break;
    }
    fields.insert(QStringLiteral("lMans"), joinedMids(manDatas));
    fields.insert(QStringLiteral("lNMans"), joinedMids(zhihuirenArray));
    // Empty values are left out of the request.
    for (auto it = fields.begin(); it != fields.end();) {
        // erase() already returns the following entry, so the iterator advances by itself only
        // when nothing is removed.
        if (it.value().toString().isEmpty())
            it = fields.erase(it);
        else
            ++it;
    }
    return fields;
}

// Title and content are not among the fields of a modification. With no lines, info is still "[]"
// and therefore survives the removal of empty values below.
QVariantMap ApprovalFormState::modificationFields(const QString &mid) const
{
    QVariantMap fields{{QStringLiteral("mid"), mid},
                       {QStringLiteral("aId"), aId},
                       {QStringLiteral("lMans"), joinedMids(manDatas)},
                       {QStringLiteral("lNMans"), joinedMids(zhihuirenArray)},
                       {QStringLiteral("info"), linesJson()},
                       {QStringLiteral("realamount"), realAmount}};
    for (auto it = fields.begin(); it != fields.end();) {
        if (it.value().toString().isEmpty())
            it = fields.erase(it);
        else
            ++it;
    }
    return fields;
}

// People without an id are passed over, so the list has no gaps such as "3,,7". For no people the
// text is empty and the field drops out of the request.
QString ApprovalFormState::joinedMids(const QList<Person> &people)
{
    QStringList mids;
    for (const Person &person : people) {
        if (!person->mid.isEmpty())
            mids.append(person->mid);
    }
    return mids.join(QLatin1Char(','));
}

// Names are joined without a filter, so their positions need not match those in joinedMids().
QString ApprovalFormState::joinedNames(const QList<Person> &people)
{
    QStringList names;
    for (const Person &person : people)
        names.append(person->mName);
    return names.join(QLatin1Char(','));
}

// Keeps the order of the lines; what each one contains is decided by its toDictionary().
QString ApprovalFormState::linesJson() const
{
    QJsonArray list;
    for (const Line &line : detailedData)
        list.append(QJsonObject::fromVariantMap(line->toDictionary()));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}
