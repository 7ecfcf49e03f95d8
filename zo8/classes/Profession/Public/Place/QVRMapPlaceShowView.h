#pragma once

// The strip a composer shows above its toolbar with the attached place and
// a close button. Closing hides it, empties the label and tells the host.

#include "ui/ViewController.h"

#include <functional>

class Button;
class Label;

class QVRMapPlaceShowView : public ViewController {
    Q_OBJECT
public:
    explicit QVRMapPlaceShowView(QWidget *parent = nullptr);

    Label *placeLabel() const { return m_placeLabel; }
    Button *closeButton() const { return m_closeButton; }
    void setCloseCallback(std::function<void()> callback) { m_closeCallback = std::move(callback); }

    void btnCloseAction();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_placeLabel;
    Button *m_closeButton;
    std::function<void()> m_closeCallback;
};
