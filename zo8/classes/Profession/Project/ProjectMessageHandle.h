#pragma once

// Incoming project messages (module type 4): new projects (806), changes
// (809, 813, 814, 815, 816, 818, 821), deleted projects (811), deleted
// progress entries (812) and new progress entries (820). Each updates the
// login member's store and the project notices list through the project
// module, and stamps the message with its category and project so that it
// counts on the right row. 807, 808, 810, 817, 819 and every other type are
// left to the handlers after this one.
//
// Runs on the receive engine's queue. What it stores belongs to the login
// member, whoever the message names. A message whose content is no record
// is taken (refusing it would park it for every launch), with a log line.
// A pulled group of one type is written in one transaction (ProjectBatch).

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <memory>

class ProjectModule;
class PelmoMsgReceivedModel;

class ProjectMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 4;
    static constexpr int kRefreshBit = 16;
    // Message categories.
    static constexpr int kProjectCategory = 7;
    static constexpr int kProgressCategory = 8;
    static constexpr int kDeletedCategory = 15;

    ProjectMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A group of new projects, changes or progress entries is stored in one
    // transaction with the engine's received rows; other types go one by one.
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    // The reminder switch a message passes on: "1", "2", or null when it
    // arrived without a category.
    static QString remindOf(const PelmoMsgReceivedModel &message);
    static bool isChangeType(int btype);

    void receiveCostProjectMsg(const Message &message);
    void costProjectChange(const Message &message);
    void deleteCostProject(const Message &message);
    void deleteCostProjectProgress(const Message &message);
    void receiveCostProjectProgressMsg(const Message &message);

private:
    static std::shared_ptr<ProjectModule> module();
};
