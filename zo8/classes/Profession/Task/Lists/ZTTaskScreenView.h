#pragma once

// The task list's filter panel: one status, one project and one person in
// charge, and whether tasks inside projects show at all. The last three
// projects and principals used come back as one-tap buttons (per member and
// company); others come from the project list and the contact picker. The
// panel hands its filter record to the owner on "确定" (the same record it
// goes on editing) and nothing on "重置"; it sends no request itself.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Button;
class QColor;
class ContactData;
class Label;
class ProjectData;
class Switch;
class TaskData;
class ViewController;

class ZTTaskScreenView : public QWidget {
    Q_OBJECT
public:
    using TaskPtr = std::shared_ptr<TaskData>;
    using ProjectPtr = std::shared_ptr<ProjectData>;
    using PersonPtr = std::shared_ptr<ContactData>;
    using Block = std::function<void(const TaskPtr &filter)>;

    static inline const QString kProjectListIdentifier = QStringLiteral("ProjectListViewController");
    static constexpr int kRecent = 3;
    static constexpr int kStateTag = 100;
    static constexpr int kProjectTag = 200;
    static constexpr int kPersonTag = 300;
    // Project section heights: with recent projects, without, hidden.
    static constexpr int kProjectsTall = 100;
    static constexpr int kProjectsShort = 44;
    static QColor selectedColor();
    static QColor unselectedColor();

    // Made over the owner, set up from the stores at once.
    static ZTTaskScreenView *newZTTaskScreenView(ViewController *owner);
    ~ZTTaskScreenView() override;

    void setZTTaskScreenViewBlock(Block block) { m_block = std::move(block); }

    // Taps; a tag outside the group does nothing.
    void stateBtnAction(int tag);
    void projectBtnAction(int tag);
    void personBtnAction(int tag);
    void selectionProjectAction();
    void selectionPersonAction();
    void showTaskInProjectAction();
    void resetAction();
    void makeAction();
    // What the pickers hand back (null: backed out).
    void projectChosen(const ProjectPtr &project);
    void personChosen(const PersonPtr &person);

    TaskPtr task() const { return m_task; }
    QList<ProjectPtr> projectData() const { return m_projectData; }
    QList<PersonPtr> personData() const { return m_personData; }
    int pjViewHeight() const { return m_pjViewHeight; }
    bool showsTaskInProjectSwitchOn() const;
    Button *stateButton(int n) const { return m_stateBtns.at(size_t(n - 1)); }
    Button *projectButton(int n) const { return m_projectBtns.at(size_t(n - 1)); }
    Button *personButton(int n) const { return m_personBtns.at(size_t(n - 1)); }
    Button *projectCaption() const { return m_project; }
    Button *personCaption() const { return m_person; }
    QWidget *pjView() const { return m_pjView; }
    Switch *showTaskInProject() const { return m_showTaskInProject; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit ZTTaskScreenView(ViewController *owner);
    void initViewController(ViewController *owner);
    void loadRecentProjects();
    void loadRecentPeople();
    void setPjViewHeight(int height);
    void layoutPanel();
    void showProjectButtons();
    void showPersonButtons();
    // Selects button n of the group (0: none), the other two not.
    static void selectIn(const std::array<Button *, kRecent> &group, int n);
    Button *makeChoice(const QString &name, QWidget *parent);
    Label *makeHeading(const QString &text, QWidget *parent);

    QPointer<ViewController> m_viewController;
    TaskPtr m_task;
    QList<ProjectPtr> m_projectData;
    QList<PersonPtr> m_personData;
    bool m_initProject = true;
    bool m_initPerson = true;
    Block m_block;
    int m_pjViewHeight = kProjectsShort;

    QWidget *m_content = nullptr;
    std::array<Button *, kRecent> m_stateBtns{};
    std::array<Button *, kRecent> m_projectBtns{};
    std::array<Button *, kRecent> m_personBtns{};
    Button *m_project = nullptr;
    Button *m_person = nullptr;
    QWidget *m_pjView = nullptr;
    QWidget *m_switchRow = nullptr;
    QWidget *m_personView = nullptr;
    QWidget *m_stateView = nullptr;
    QWidget *m_bottom = nullptr;
    Switch *m_showTaskInProject = nullptr;
    Button *m_resetBtn = nullptr;
    Button *m_makeBtn = nullptr;
};
