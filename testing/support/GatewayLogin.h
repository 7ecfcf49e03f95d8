#pragma once

// A test acting for a member through the gateway signs with his session
// key: his current one, else the key of a login made as the client makes
// it (202 with his login name and the world's password digest). A member
// the world gives no password (a generated colleague) cannot log in; he is
// given a session of his own, as a login elsewhere would have.

#include <QString>

class FakeGateway;

QString loggedInKey(FakeGateway &gateway, const QString &mid);
