#pragma once

// The file screens' requests to the fake gateway:
//   2400  the online preview of a world file ("fileUrl": its key or its
//         download address) answers the address of an HTML rendering the
//         gateway serves under "/preview/<key>.html", holding the asker's
//         session (the page is served only so, and only while he may see
//         the file); an unknown file is refused (-1, "文件不存在"), one he
//         may not see too.
//   1110, 1111  the upload list's upload and business codes publish through
//         the outbox answers (refuse or hold them there in tests).
// Install after loadWorld().

class FakeGateway;
class GatewayOutbox;

class GatewayFiles {
public:
    GatewayFiles(FakeGateway &gateway, GatewayOutbox &outbox);
    void install();

private:
    FakeGateway &m_gateway;
    GatewayOutbox &m_outbox;
};
