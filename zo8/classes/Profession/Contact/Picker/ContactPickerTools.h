#pragma once

// The two ways a screen asks the user for people: SelectMutiContactsTool
// (several people and, by type, departments and labels) and
// SelectSingleContactTool (one person). Each builds the picker's first page
// from its options, presents a NavContactViewController around it and
// reports the outcome through the complete callback; the caller dismisses
// the picker after a finish or a single choice, the picker closes itself
// after backing out and after the whole-company row.
//
// A first page that is not in the build ends the picker at once as if the
// user backed out (the complete callback gets nothing), with a log line.

#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Foundation/QVRBaseTool.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class CoInfoData;
class ContactData;
class DepartmentData;
class FriendLabelData;

// A list page that takes the tools' member filter.
class ContactPickerFilteredPage {
public:
    using People = QList<std::shared_ptr<ContactData>>;
    using Condition = std::function<People(const People &)>;
    virtual ~ContactPickerFilteredPage() = default;
    virtual void setPickerCondition(Condition condition) = 0;
};

struct SelectMutiContactsInitObject {
    using Person = std::shared_ptr<ContactData>;
    QString title;
    std::shared_ptr<CoInfoData> currentCoinfo;
    QList<Person> currentSelectContacts;
    QList<std::shared_ptr<DepartmentData>> currentSelectDeparts;
    QList<std::shared_ptr<FriendLabelData>> currentSelectLabels;
    // Fixed people: greyed, never changed, left out of the result.
    QList<Person> unDeSelectContacts;
    // Present (even empty): only these members are offered.
    std::optional<QStringList> selectRange;
    std::optional<QStringList> unSelectRange;
    // Offered by the given-list page (scope 4).
    QList<Person> selectSource;
    int type = NavContactViewController::kMultipleChoice;
    quint64 scope = 0;
    quint64 showType = 1;
    bool showAttendRemind = false;
    QVariantList departRange;
    bool onlySelectDepart = false;
    bool initFromDepart = false;
    bool haveAll = false;
    bool disableSelectBar = false;
};

struct SelectMutiContactsCompleteObject {
    using Person = std::shared_ptr<ContactData>;
    // Each set only by the call that delivers it.
    std::optional<QList<Person>> contacts;
    std::optional<QList<std::shared_ptr<DepartmentData>>> departs;
    std::optional<QList<std::shared_ptr<FriendLabelData>>> labels;
    // The whole company was chosen ("all"); `contacts` is then empty.
    bool all = false;
};

struct SelectSingleContactInitObject {
    QString title;
    std::shared_ptr<CoInfoData> currentCoinfo;
    int type = NavContactViewController::kSingleChoice;
    quint64 scope = 0;
    quint64 showType = 0;
    QList<std::shared_ptr<ContactData>> selectSource;
};

class SelectMutiContactsTool : public QVRBaseTool, public NavContactViewControllerDelegate {
public:
    using Result = std::shared_ptr<SelectMutiContactsCompleteObject>;
    using Init = std::function<void(SelectMutiContactsInitObject &options)>;
    // A null result: the user backed out. A null screen: the picker closed
    // itself (whole-company row).
    using Complete = std::function<void(const Result &result, NavContactViewController *screen)>;
    static inline const QString kAll = QStringLiteral("all");
    static inline const QString kHaving = QStringLiteral("所有同事");

    // The tool must be made with std::make_shared.
    void operate(QObject *viewController, Init init, Complete complete);

    NavContactViewController *vc() const { return m_vc; }
    Result completeObject() const { return m_completeObject; }

    void contactViewControllerGetDataMutilSelect(NavContactViewController *nav, const QList<Person> &people) override;
    void contactViewControllerGetDepartMutilSelect(NavContactViewController *nav,
                                                   const QList<std::shared_ptr<DepartmentData>> &departments) override;
    void contactViewControllerGetLabelMutilSelect(NavContactViewController *nav,
                                                  const QList<std::shared_ptr<FriendLabelData>> &labels) override;
    void contactViewControllerFinishAction(NavContactViewController *nav) override;
    void contactViewControllerBackAction(NavContactViewController *nav) override;
    // The whole-company row's finish.
    void contactViewControllerGetHavingsMutilSelect(NavContactViewController *nav);

    // What a list page offers of `people` under the options' ranges.
    static QList<Person> _searchCondition(const QList<Person> &people, const SelectMutiContactsInitObject &options);

private:
    QPointer<NavContactViewController> m_vc;
    Result m_completeObject;
    Complete m_complete;
};

class SelectSingleContactTool : public QVRBaseTool, public NavContactViewControllerDelegate {
public:
    using Init = std::function<void(SelectSingleContactInitObject &options)>;
    // A null person: the user backed out.
    using Complete = std::function<void(const Person &person, NavContactViewController *screen)>;

    void operate(QObject *viewController, Init init, Complete complete);

    bool contactViewControllerGetDataSigleSelect(NavContactViewController *nav, const Person &person) override;
    void contactViewControllerBackAction(NavContactViewController *nav) override;

private:
    Complete m_complete;
};
