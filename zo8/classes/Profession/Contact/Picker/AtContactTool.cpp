/*
 * Keeps a list of mentions beside the text of an input and swaps their shown names for tokens when
 * the text is sent. A pick or a direct mention is first recorded by one of the add methods, which
 * answer the text to insert, and _addText then appends it. Each change of the input goes through
 * textViewDidChange, which drops mentions that the text no longer carries, and getAtString builds
 * the outgoing text from those left. Both find names through scan, so they agree on where a name
 * stands. Drafts store the records alone; loading runs them through the add methods again to
 * rebuild names and tokens.
 */
#include "AtContactTool.h"

#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJSONDeserializingString.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "UIKit/QVRTextView.h"
#include "component/text/TextDraftStorage.h"
#include "foundation/Dispatch.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextEdit>
#include <algorithm>

namespace {

// Separates the parts of department and label tokens; person tokens use the ASCII colon instead.
const QString kWideColon = QString(QChar(0xFF1A));

// A missing input reads as empty text, so callers may pass a cleared QPointer. A QVRTextView
// answers through its own text(), hence the cast comes before the plain fallback.
QString textOf(const QTextEdit *textView)
{
    if (!textView)
        return {};
    if (auto *qvr = qobject_cast<const QVRTextView *>(textView))
        return qvr->text();
    return textView->toPlainText();
}

// One place in a text where a shown text stands.
struct Hit {
    qsizetype position = 0;
    // The spelling as recorded, not as typed: in a case-insensitive scan the text at this place
    // may differ in case, yet this still works as a lookup key.
    QString shown;
};

// Left to right; at each place the longest shown text that matches wins, so
// "@Lily" is never read as "@Li" followed by "ly".
QList<Hit> scan(const QString &text, QStringList shown, Qt::CaseSensitivity cs)
{
    // Longest first, so the first match found below is also the longest. Removing duplicates keeps
    // this order. With "@Li" and "@Lily", the text "@Li @Lily" gives "@Li" at 0 and "@Lily" at 4.
    std::sort(shown.begin(), shown.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    shown.removeDuplicates();
    QList<Hit> hits;
    if (shown.isEmpty())
        return hits;
    qsizetype i = 0;
    while (i < text.size()) {
        const QStringView rest = QStringView(text).mid(i);
        // Empty names are skipped: they would match everywhere and advance the loop by nothing, so
        // it would never end.
        auto match = std::find_if(shown.cbegin(), shown.cend(),
                                  [&](const QString &s) { return !s.isEmpty() && rest.startsWith(s, cs); });
        if (match == shown.cend()) {
            ++i;
            continue;
        }
        hits.append({i, *match});
        // Continues behind the whole match, so hits never overlap.
        i += match->size();
    }
    return hits;
}

QString personNumber(const ContactData &person)
{
    for (const QString &value : {person.mNoValue(), person.mobileValue(), person.emailValue()}) {
        if (NSStrUtil::notEmptyOrNull(value))
            return value;
    }
    // No number at all: addArtContact then leaves the token null and inserts nothing.
    return {};
}

template <class T>
QList<std::shared_ptr<T>> recordsOf(const QVariantMap &content, const QString &member)
{
    const QVariant list = content.value(member);
    // A missing member gives an invalid QVariant, which fails this test just as a value of another
    // type does; both count as no records.
    if (list.typeId() != QMetaType::QVariantList)
        return {};
    return QVRFoundationString::arrayObjects<T>(list);
}

}  // namespace

AtContactTool::AtContactTool(QObject *parent) : QObject(parent) {}

AtContactTool::~AtContactTool() = default;

void AtContactTool::atContact(ViewController *presenter, QTextEdit *textView, const QList<Person> &source, quint64 scope,
                              const std::shared_ptr<CoInfoData> &coInfo, PickComplete complete)
{
    // Set before anything is recorded, because insertedText reads the end of this input's text.
    m_textView = textView;
    const QString before = textOf(textView);
    m_picker = std::make_shared<SelectMutiContactsTool>();
    // The picker may finish after this tool or the input has been destroyed, so the callback holds
    // both weakly and tests them before use.
    QPointer<AtContactTool> self(this);
    QPointer<QTextEdit> input(textView);
    m_picker->operate(
        presenter,
        [source, scope, coInfo](SelectMutiContactsInitObject &options) {
            options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits |
                           NavContactViewController::kLabels;
            options.selectSource = source;
            options.showType = 3;
            options.currentCoinfo = coInfo;
            options.scope = scope;
        },
        [self, input, before, complete](const SelectMutiContactsTool::Result &result, NavContactViewController *screen) {
            // Backing out: the picker closes itself.
            if (result && screen)
                screen->dismissViewController(true);
            // With the tool gone nothing is inserted and the caller's callback does not run.
            if (!self)
                return;
            if (input)
                input->setFocus();
            if (result && input) {
                // Each mention is appended before the next is recorded. Were all recorded first,
                // the change raised by the first append could make textViewDidChange forget the
                // others, whose names are not in the text yet. It also lets insertedText see the
                // text as it now ends.
                for (const Department &department : result->departs.value_or(QList<Department>{}))
                    self->_addText(input, self->addArtDepart(department));
                for (const Person &person : result->contacts.value_or(QList<Person>{}))
                    self->_addText(input, self->addArtContact(person));
                for (const Label &label : result->labels.value_or(QList<Label>{}))
                    self->_addText(input, self->addArtLabel(label));
            }
            // Compares texts rather than counting picks: choosing only people who are already
            // mentioned inserts nothing and reports false.
            if (complete)
                complete(textOf(input) != before);
        });
}

void AtContactTool::at(const Person &person, QTextEdit *textView)
{
    m_textView = textView;
    if (textView)
        textView->setFocus();
    // Both are needed before recording, otherwise a mention would be listed without any text
    // standing for it.
    if (person && textView)
        _addText(textView, addArtContact(person));
}

// Uses an "@" the user has just typed instead of adding a second one: "Hi @" plus Lily becomes "Hi
// @Lily ", and "Hi " gives the same. The trailing space means a following mention brings its own
// "@".
QString AtContactTool::insertedText(const QString &name) const
{
    if (textOf(m_textView).endsWith(QLatin1Char('@')))
        return name + QLatin1Char(' ');
    return QLatin1Char('@') + name + QLatin1Char(' ');
}

QString AtContactTool::addArtContact(const Person &person)
{
    if (!person)
        return {};
    // One mention per person, compared by mid and not by name, so two people called Lily can both
    // be mentioned.
    for (const Mention &m : std::as_const(m_mentions)) {
        if (m.person && m.person->mid == person->mid)
            return {};
    }
    Mention mention;
    mention.person = person;
    mention.shown = QLatin1Char('@') + person->displayName();
    const QString number = personNumber(*person);
    if (!number.isEmpty())
        mention.token = QStringLiteral("@[%1:%2]").arg(person->displayName(), number);
    // Recorded even without a token: contacts() then lists the person, though nothing is inserted
    // and the next textViewDidChange for the tracked input drops the entry.
    m_mentions.append(mention);
    return mention.token.isNull() ? QString() : insertedText(person->displayName());
}

QString AtContactTool::addArtDepart(const Department &department)
{
    if (!department)
        return {};
    for (const Mention &m : std::as_const(m_mentions)) {
        if (m.department && m.department->departmentId == department->departmentId)
            return {};
    }
    Mention mention;
    mention.department = department;
    mention.shown = QLatin1Char('@') + department->departmentName;
    // The first call fills %1 and %2, the second the remaining %3: department Sales with id 7
    // gives "@[Sales：7]".
    mention.token = QStringLiteral("@[%1%2%3]").arg(department->departmentName, kWideColon).arg(department->departmentId);
    m_mentions.append(mention);
    return insertedText(department->departmentName);
}

QString AtContactTool::addArtLabel(const Label &label)
{
    if (!label)
        return {};
    for (const Mention &m : std::as_const(m_mentions)) {
        if (m.label && m.label->lid == label->lid)
            return {};
    }
    Mention mention;
    mention.label = label;
    mention.shown = QLatin1Char('@') + label->title;
    // The first arg fills both %1 places with the colon; the next two take the lowest place left,
    // so title must come before lid. VIP with lid 9 gives "@[标签：VIP：9]".
    mention.token = QStringLiteral("@[标签%1%2%1%3]").arg(kWideColon).arg(label->title).arg(label->lid);
    m_mentions.append(mention);
    return insertedText(label->title);
}

void AtContactTool::_addText(QTextEdit *textView, const QString &text)
{
    // Null is the add methods' answer for "nothing to insert".
    if (!textView || text.isNull())
        return;
    if (auto *qvr = qobject_cast<QVRTextView *>(textView)) {
        qvr->appendBlockText(text);
        return;
    }
    // A plain text edit tells its owner through textChanged.
    textView->setPlainText(textView->toPlainText() + text);
}

QString AtContactTool::getAtStringWithTextView(QTextEdit *textView) const
{
    return getAtString(textOf(textView));
}

QString AtContactTool::getAtString(const QString &text) const
{
    // Tokens grouped by shown text, in the order the mentions were made; the n-th occurrence below
    // relies on that order.
    QHash<QString, QStringList> tokens;
    for (const Mention &m : m_mentions) {
        if (!m.token.isNull())
            tokens[m.shown].append(m.token);
    }
    if (tokens.isEmpty() || text.isEmpty())
        return text;
    // Only mentions still intact take part; a look-alike typed beside one in
    // another case then goes out as the same person.
    QStringList intact;
    for (const Hit &hit : scan(text, tokens.keys(), Qt::CaseSensitive))
        intact.append(hit.shown);
    if (intact.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    QHash<QString, int> used;
    for (const Hit &hit : scan(text, intact, Qt::CaseInsensitive)) {
        out += QStringView(text).mid(from, hit.position - from);
        const QStringList &list = tokens.value(hit.shown);
        // Occurrences beyond the number of mentions repeat the last token: with two mentions shown
        // as "@Lily" and three occurrences, the tokens used are first, second, second.
        out += list.at(std::min<qsizetype>(used[hit.shown]++, list.size() - 1));
        // Only the name is replaced; the space inserted after it stays: "Hi @Lily " becomes "Hi
        // @[Lily:1001] ".
        from = hit.position + hit.shown.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void AtContactTool::textViewDidChange(QTextEdit *textView)
{
    // Changes of an input other than the one last given to atContact or at say nothing about these
    // mentions and must not drop them.
    if (!textView || textView != m_textView)
        return;
    QStringList shown;
    for (const Mention &m : std::as_const(m_mentions))
        shown.append(m.shown);
    QHash<QString, int> present;
    // Case counts here: "@lily" does not keep a mention shown as "@Lily".
    for (const Hit &hit : scan(textOf(textView), shown, Qt::CaseSensitive))
        ++present[hit.shown];
    // The n-th occurrence belongs to the n-th mention with that text; one
    // that inserted nothing owns nothing in the text.
    QHash<QString, int> kept;
    QList<Mention> still;
    for (const Mention &m : std::as_const(m_mentions)) {
        // With two mentions shown as "@Lily" and one occurrence left, the first has 0 kept against
        // 1 present and stays; the second has 1 against 1 and is forgotten.
        if (m.token.isNull() || kept.value(m.shown) >= present.value(m.shown))
            continue;
        ++kept[m.shown];
        still.append(m);
    }
    m_mentions = still;
}

// Leaves the input's text and any stored draft alone; names still in the text are then sent as
// plain text.
void AtContactTool::clear()
{
    m_mentions.clear();
}

QList<AtContactTool::Person> AtContactTool::contacts() const
{
    QList<Person> out;
    for (const Mention &m : m_mentions) {
        if (m.person)
            out.append(m.person);
    }
    return out;
}

QList<AtContactTool::Department> AtContactTool::departments() const
{
    QList<Department> out;
    for (const Mention &m : m_mentions) {
        if (m.department)
            out.append(m.department);
    }
    return out;
}

QList<AtContactTool::Label> AtContactTool::labels() const
{
    QList<Label> out;
    for (const Mention &m : m_mentions) {
        if (m.label)
            out.append(m.label);
    }
    return out;
}

// Each mention holds exactly one of the three records, so the branches cover them all. Shown texts
// and tokens are not written, since loading derives them again.
QString AtContactTool::drafted() const
{
    QVariantList people, departments, labels;
    for (const Mention &m : m_mentions) {
        if (m.person)
            people.append(m.person->toDictionary());
        else if (m.department)
            departments.append(m.department->toDictionary());
        else if (m.label)
            labels.append(m.label->toDictionary());
    }
    return QVRJSONSerializingDictionary::QVRJSONString(QVariantMap{
        {QStringLiteral("contacts"), people},
        {QStringLiteral("departments"), departments},
        {QStringLiteral("labels"), labels},
    });
}

namespace {

// Changes the caller's key object: contentType stays ContentMentions afterwards, so a caller that
// reuses the key for other content has to set it again.
QString mentionKey(PelmoBaseStorageKeyModel &key)
{
    key.contentType = PelmoBaseStorageKeyModel::ContentMentions;
    return key.formatKey();
}

}  // namespace

void AtContactTool::saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key)
        return;
    TextDraftStorage::save(mentionKey(*key), drafted());
}

// With a null key nothing is saved, but `complete` still runs.
void AtContactTool::saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key, Complete complete)
{
    saveToStorageForKey(key);
    if (!complete)
        return;
    // Flushing off the main thread keeps the caller from waiting for it. The lambdas capture only
    // `complete`, not this tool, so the tool may be destroyed meanwhile.
    DispatchQueue::globalQueue()->async([complete] {
        TextDraftStorage::flush();
        DispatchQueue::mainQueue()->async(complete);
    });
}

// Adds to the mentions already held, skipping those present by id. The names must be back in the
// tracked input before its next textViewDidChange, or the loaded mentions are forgotten.
void AtContactTool::loadFromStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key)
        return;
    const std::optional<QString> stored = TextDraftStorage::load(mentionKey(*key));
    if (!stored)
        return;
    const QVariant parsed = QVRJSONDeserializingString::objectFromJSONString(*stored);
    // Text that does not parse to an object leaves the mentions as they were.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap content = parsed.toMap();
    // The text comes back from its own draft: nothing is inserted here.
    for (const Person &person : recordsOf<ContactData>(content, QStringLiteral("contacts")))
        addArtContact(person);
    for (const Department &department : recordsOf<DepartmentData>(content, QStringLiteral("departments")))
        addArtDepart(department);
    for (const Label &label : recordsOf<FriendLabelData>(content, QStringLiteral("labels")))
        addArtLabel(label);
}

// Removes only the stored draft; the mentions in memory stay.
void AtContactTool::clearStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key)
        return;
    TextDraftStorage::clear(mentionKey(*key));
}
