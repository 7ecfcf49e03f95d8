#pragma once

// Incoming task messages (module type 3): new tasks (704), changes (705,
// 707, 710, 714, 716, 725, 726, 727), new progress entries (706), deleted
// tasks (708) and entries (709), and urges (734). Each updates the login
// member's task store and the conversation list through the task module and
// stamps the message with its category and task so that it is counted on
// the right row. Every other type is refused.
//
// Runs on the receive engine's queue. What it stores belongs to the login
// member, whoever the message names. A pulled group of one type is written
// in one transaction (TaskBatch).

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <functional>
#include <memory>

class TaskModule;

class TaskMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 3;
    static constexpr int kRefreshBit = 4;
    // Message categories.
    static constexpr int kTaskCategory = 3;
    static constexpr int kProgressCategory = 4;
    static constexpr int kDeletedCategory = 30;

    TaskMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A group of new tasks, changes, progress entries or urges is stored in
    // one transaction with the engine's received rows; other types go one by
    // one.
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    // The reminder switch a message passes on: "1", "2", or null when it
    // arrived without a category.
    static QString remindOf(const PelmoMsgReceivedModel &message);
    // The types that report a change to a task.
    static bool isChangeType(int btype);

    void receiveTaskMsg(const Message &message);
    void changeTaskMsg(const Message &message);
    void receiveTaskProgressMsg(const Message &message);
    void deleteTaskMsg(const Message &message);
    void deleteTaskReplyMsg(const Message &message);
    void receiveTaskShake(const Message &message, const std::function<void(bool)> &complete);

private:
    static std::shared_ptr<TaskModule> module();
};
