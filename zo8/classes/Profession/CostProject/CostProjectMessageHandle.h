#pragma once

// Incoming cost-consulting project messages (module type 7): new projects
// (1014), changes (1008, 1009, 1011, 1013, 1016, 1017, 1018), deleted
// projects (1010), deleted progress entries (1012) and new progress entries
// or replies (1015). Each updates the login member's store and the
// "咨询项目" list through the cost-project module, and stamps the message
// with its category and project so that it counts on the right row.
//
// Runs on the receive engine's queue. What it stores belongs to the login
// member. A message whose content is no record is still taken.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <memory>

class CostProjectModule;

class CostProjectMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 7;
    static constexpr int kRefreshBit = 32;
    static constexpr int kProjectCategory = 9;
    static constexpr int kProgressCategory = 10;
    static constexpr int kDeletedCategory = 15;

    CostProjectMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A pulled group of new projects, changes or progress entries is stored
    // in one transaction with the engine's received rows; deletions go one
    // by one.
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    static bool isChangeType(int btype);

    void receiveCostProjectMsg(const Message &message);
    void receiveCostProjectProgressMsg(const Message &message);
    void costProjectChange(const Message &message);
    void deleteCostProject(const Message &message);
    void deleteCostProjectProgress(const Message &message);

private:
    static std::shared_ptr<CostProjectModule> module();
};
