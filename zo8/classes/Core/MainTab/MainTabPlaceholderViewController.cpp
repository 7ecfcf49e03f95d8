/*
 * Shows an empty page under a given title and, when asked to, adds a button that opens the
 * shortcut menu, whose tool is made on load and closed as the page leaves.
 */
#include "MainTabPlaceholderViewController.h"

#include "MainShortcutTool.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

MainTabPlaceholderViewController::MainTabPlaceholderViewController(const QString &title, bool withShortcut,
                                                                   QWidget *parent)
    : BaseViewController(parent), m_withShortcut(withShortcut)
{
    setTitle(title);
}

MainTabPlaceholderViewController::~MainTabPlaceholderViewController() = default;

void MainTabPlaceholderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (!m_withShortcut)
        return;
    m_shortCutTool = std::make_unique<MainShortcutTool>(this, nullptr);
    // The button's handler keeps this raw pointer, so m_shortCutTool must not be replaced while
    // the button can still be pressed.
    MainShortcutTool *tool = m_shortCutTool.get();
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                          [tool] { tool->showOrHide(); });
}

void MainTabPlaceholderViewController::viewWillDisappear(bool animated)
{
    // Null on a page built without the menu.
    if (m_shortCutTool)
        m_shortCutTool->hide();
    BaseViewController::viewWillDisappear(animated);
}
