#pragma once

// "待审核": the join applications waiting for the login member's decision
// (the message centre opens it for categories 16 and 17). The table logic
// is DiscussApplyViewHandle's; the screen drives the paging.

#include "Core/Screens/QVRRefreshBaseViewController.h"

class DiscussApplyViewHandle;

class DiscussApplyListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    explicit DiscussApplyListViewController(QWidget *parent = nullptr);
    ~DiscussApplyListViewController() override;

    DiscussApplyViewHandle *applyHandle() const { return m_applyHandle; }
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

protected:
    void viewDidLoad() override;

private:
    void pageLoaded(int count);

    DiscussApplyViewHandle *m_applyHandle = nullptr;
};
