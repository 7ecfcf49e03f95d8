#pragma once

// Tells a task's other members when one of its files is deleted (721): a
// deletion changes the task as an upload does, so they get the task's 705
// ("…删除了文件：…") and their open 文件 tabs ask again. Install after
// GatewayTasks; the gateway, the tasks and the messages must outlive the
// handler (this object need not).

class FakeGateway;
class GatewayMessages;
class GatewayTasks;

class GatewayTaskFileNotices {
public:
    GatewayTaskFileNotices(FakeGateway &gateway, GatewayTasks &tasks, GatewayMessages &messages);
    void install();

private:
    FakeGateway &m_gateway;
    GatewayTasks &m_tasks;
    GatewayMessages &m_messages;
};
