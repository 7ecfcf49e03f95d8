#pragma once

// @-mentions of people, departments and labels in a text input. The input
// shows "@name "; the text sent carries the token the server understands in
// place of every mention still intact. Peers parse the tokens, so their
// formats are fixed:
//   person      "@[name:number]"      (account number, else mobile, else e-mail)
//   department  "@[name：id]"          (full-width colon)
//   label       "@[标签：title：id]"    (full-width colons)
// Reading them back is MentionText's.
// Two people with one name keep their own tokens: the n-th occurrence of a
// shown text takes the n-th mention made with it. Where one shown text
// begins another ("@Li", "@Lily") the longer one wins at each place.

#include "Core/Storage/QVRObjectStorageProtocol.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <functional>
#include <memory>

class CoInfoData;
class ContactData;
class DepartmentData;
class FriendLabelData;
class QTextEdit;
class SelectMutiContactsTool;
class ViewController;

class AtContactTool : public QObject, public QVRObjectStorageProtocol {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;
    using Label = std::shared_ptr<FriendLabelData>;
    // True when the input's text changed.
    using PickComplete = std::function<void(bool changed)>;

    explicit AtContactTool(QObject *parent = nullptr);
    ~AtContactTool() override;

    // Opens the people picker in mention mode (people, whole departments,
    // labels) over `source` (scope 4) or a company (scope 3) and appends
    // what was chosen: departments, then people, then labels.
    void atContact(ViewController *presenter, QTextEdit *textView, const QList<Person> &source = {}, quint64 scope = 0,
                   const std::shared_ptr<CoInfoData> &coInfo = nullptr, PickComplete complete = {});
    // Mentions one person without the picker (a long press on an avatar).
    void at(const Person &person, QTextEdit *textView);

    // Record a mention; answer the text to append, null when nothing is to
    // be inserted (already mentioned; a person without any number).
    QString addArtContact(const Person &person);
    QString addArtDepart(const Department &department);
    QString addArtLabel(const Label &label);
    // Appends at the end of the text (a QVRTextView takes it as one block).
    void _addText(QTextEdit *textView, const QString &text);

    // The text to send: every intact mention replaced by its token.
    QString getAtStringWithTextView(QTextEdit *textView) const;
    QString getAtString(const QString &text) const;
    // The screen forwards every change of its input: mentions whose shown
    // text is no longer intact are forgotten, all of them at once.
    void textViewDidChange(QTextEdit *textView);
    void clear();

    QList<Person> contacts() const;
    QList<Department> departments() const;
    QList<Label> labels() const;
    QTextEdit *textView() const { return m_textView; }
    SelectMutiContactsTool *pickerTool() const { return m_picker.get(); }

    // Drafts: the mentions under content type 2 of the key. A save asked on
    // the main thread writes later on the draft queue, in order with the
    // text drafts; the key and content are fixed before it returns.
    void saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) override;
    // `complete` runs on the main thread once the draft is written.
    void saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key, Complete complete) override;
    void loadFromStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) override;
    void clearStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) override;

private:
    struct Mention {
        Person person;
        Department department;
        Label label;
        QString shown;  // "@name"
        QString token;  // null: nothing was inserted for it
    };

    QString insertedText(const QString &name) const;
    QString drafted() const;

    QPointer<QTextEdit> m_textView;
    QList<Mention> m_mentions;  // in the order they were made
    std::shared_ptr<SelectMutiContactsTool> m_picker;
};
