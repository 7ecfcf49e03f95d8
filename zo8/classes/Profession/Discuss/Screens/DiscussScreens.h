#pragma once

// Registers the discussion management screens by identifier:
// "DiscussEditViewController" (information page, input "dId"),
// "DiscussTitleEditViewController", "DiscussRemarkEditViewController",
// "DiscussMembersViewController", "DiscussCodeViewController",
// "DiscussSearchViewController", "DiscussInputVerificationViewController"
// and "DiscussApplyListViewController".

class DiscussScreens {
public:
    static void registerScreens();
};
