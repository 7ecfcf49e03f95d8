#pragma once

// The body of a tab whose feature screen is not part of this build: a plain
// empty page under the tab's title. The messages, work and "me" tabs keep
// their "+" shortcut menu.

#include "Core/Screens/BaseViewController.h"

#include <memory>

class MainShortcutTool;

class MainTabPlaceholderViewController : public BaseViewController {
    Q_OBJECT
public:
    MainTabPlaceholderViewController(const QString &title, bool withShortcut, QWidget *parent = nullptr);
    ~MainTabPlaceholderViewController() override;

    MainShortcutTool *shortCutTool() const { return m_shortCutTool.get(); }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    bool m_withShortcut;
    std::unique_ptr<MainShortcutTool> m_shortCutTool;
};
