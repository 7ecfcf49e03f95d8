/*
 * Runs two throwaway screens whose hooks leave traces a test can read back. Each life-cycle
 * override of JournalScreen calls the base class first and then appends "name:event" to a list
 * that several screens may share, so the order of events across screens can be compared.
 * TableJournalScreen only counts updates on the table base class.
 */
#pragma once

// Screens for the screen-framework tests: they note their life cycle and
// refreshes in a shared journal and count updates and clears.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include <QStringList>

class JournalScreen : public BaseViewController {
public:
    JournalScreen(const QString &name, QStringList *journal = nullptr, qint64 kinds = 0)
        : m_name(name), m_journal(journal), m_kinds(kinds)
    {
        setTitle(name);
    }

    int updates = 0;
    int clears = 0;
    bool sharedSetUpBeforeOwn = false;

    // With a mask of 5, kinds 4 gives true and kinds 2 gives false. The default mask 0 matches
    // nothing.
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & m_kinds) != 0; }
    void update() override
    {
        ++updates;
        note(QStringLiteral("update"));
    }
    void clear() override { ++clears; }

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        // True only if the base viewDidLoad above has already installed the no-data view and
        // updated() holds by then.
        sharedSetUpBeforeOwn = UIViewControllerPelmo::noDataView(this) != nullptr && updated();
        note(QStringLiteral("load"));
    }
    void viewWillAppear(bool animated) override
    {
        BaseViewController::viewWillAppear(animated);
        note(QStringLiteral("willAppear"));
    }
    void viewDidAppear(bool animated) override
    {
        BaseViewController::viewDidAppear(animated);
        note(QStringLiteral("didAppear"));
    }
    void viewWillDisappear(bool animated) override
    {
        BaseViewController::viewWillDisappear(animated);
        note(QStringLiteral("willDisappear"));
    }
    void viewDidDisappear(bool animated) override
    {
        BaseViewController::viewDidDisappear(animated);
        note(QStringLiteral("didDisappear"));
    }

private:
    void note(const QString &event)
    {
        if (m_journal)
            m_journal->append(m_name + QLatin1Char(':') + event);
    }

    QString m_name;
    // Not owned, so the list must outlive the screen. Null switches the journal off.
    QStringList *m_journal;
    qint64 m_kinds;
};

class TableJournalScreen : public BaseTableViewController {
public:
    explicit TableJournalScreen(qint64 kinds = 0) : m_kinds(kinds) {}
    int updates = 0;
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & m_kinds) != 0; }
    void update() override { ++updates; }

private:
    qint64 m_kinds;
};
