#pragma once

// What the hub does when the program becomes active or goes to the
// background: pull the unread messages, refresh the contacts, run the
// automatic clock-in and, once per calendar day, report the login
// (request 321).

#include <functional>
#include <memory>

class PelmoMainModule;
class PelmoPositionReport;

class PelmoAppLifeCycle {
public:
    static constexpr qint64 kLoginLog = 321;

    PelmoAppLifeCycle(PelmoMainModule *hub, PelmoPositionReport *report);

    void appBecomeActive();
    void reportLoginLog();

    // The attendance feature's automatic clock-in and its report-rule load;
    // unset while attendance is not part of the build.
    static void setAutoSignIn(std::function<void()> signIn);
    static void setLoadReportRule(std::function<void()> loadReportRule);

private:
    PelmoMainModule *m_hub;
    PelmoPositionReport *m_report;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
