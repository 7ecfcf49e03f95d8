#pragma once

// The read-notice composer's toolbar: the feed input toolbar at the screen's
// width whose text changes only cap the content view's height.

#include "Profession/Chat/InputBar/ShareToolBarController.h"

class ReadToolBarController : public ShareToolBarController {
    Q_OBJECT
public:
    static constexpr double kContentMaxHeight = 125;

    explicit ReadToolBarController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
};
