#pragma once

// A navigation-bar title with a down arrow after it, the pair centred; a tap
// runs tapAction, with which the screen opens or closes its title drop-down.
// Set viewDidLoadBlock (usually: set the title text) before the view is
// first asked for.

#include "ui/ViewController.h"

#include <functional>

class Button;
class ImageView;
class Label;

class QVRNavBarTitleSubViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit QVRNavBarTitleSubViewController(QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    Button *button() const { return m_button; }
    ImageView *image() const { return m_image; }
    void setViewDidLoadBlock(std::function<void()> block) { m_viewDidLoadBlock = std::move(block); }
    void setTapAction(std::function<void()> action) { m_tapAction = std::move(action); }

    void viewDidLayoutSubviews();
    // Runs tapAction when set.
    void tapAction();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_titleLabel;
    Button *m_button;
    ImageView *m_image;
    std::function<void()> m_viewDidLoadBlock;
    std::function<void()> m_tapAction;
};
