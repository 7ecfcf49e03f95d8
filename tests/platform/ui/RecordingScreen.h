/*
 * Each overridden life-cycle method hands its event name to note(), which appends "name:event" to
 * a string list supplied by the caller, so screens given the same list leave one interleaved
 * record of their calls.
 */
#pragma once

// A screen that writes every life-cycle call into a shared journal.

#include "ui/ViewController.h"

#include <QStringList>

class RecordingScreen : public ViewController {
    Q_OBJECT
public:
    RecordingScreen(const QString &name, QStringList *journal) : m_name(name), m_journal(journal) { setTitle(name); }

    QString name() const { return m_name; }

protected:
    void viewDidLoad() override { note(QStringLiteral("load")); }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }

private:
    void note(const QString &event)
    {
        if (m_journal)
            m_journal->append(m_name + QLatin1Char(':') + event);
    }

    QString m_name;
    // Not owned: it must outlive the screen's last life-cycle call. Null turns recording off.
    QStringList *m_journal;
};
