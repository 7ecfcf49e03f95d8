#pragma once

// Plugs the join applications' table logic into the discussion list's
// pending-review filter.

class DiscussApplyListAdapter {
public:
    static void install();
};
