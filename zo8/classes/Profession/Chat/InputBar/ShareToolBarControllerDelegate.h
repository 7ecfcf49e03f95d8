#pragma once

// What the host of the feed input toolbar hears from it. Both are optional:
// a host that keeps the defaults is simply not told.

#include <memory>

class PelmoAddressModel;
class ShareToolBarController;

class ShareToolBarControllerDelegate {
public:
    virtual ~ShareToolBarControllerDelegate() = default;
    // The emoji board's send button.
    virtual void shareToolBarSendAction(ShareToolBarController *toolBar) { (void)toolBar; }
    // The place picker came back; null when the user removed the place.
    virtual void shareToolBarSelectPlace(ShareToolBarController *toolBar, const std::shared_ptr<PelmoAddressModel> &place)
    {
        (void)toolBar;
        (void)place;
    }
};
