#pragma once

// The work the hub starts the first time a main tab screen comes into view:
// the tab badges, the companies and contacts, the version check, the
// work-bench entries, the wallet token, the notification-permission
// reminder and the position report.

class PelmoAppDelegate;

class PelmoMainOpening {
public:
    explicit PelmoMainOpening(PelmoAppDelegate *app);

    void appMainViewOpen();
    // How often the notification reminder was shown (tests).
    int notificationReminders() const { return m_reminders; }

private:
    PelmoAppDelegate *m_app;
    int m_reminders = 0;
};
