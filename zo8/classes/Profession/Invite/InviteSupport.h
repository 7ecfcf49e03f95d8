#pragma once

// What the invitation screens share: the field tests, the e-mail
// invitation (804), and the text invitation, which fetches the company's
// invitation address (358) and hands the message to the composer.

#include <QString>
#include <QStringList>

class ViewController;

namespace InviteSupport {

constexpr int kInviteMail = 804;
constexpr int kInviteAddress = 358;

// A mobile number of the mainland plan, eleven digits from 13 to 19.
bool isMobile(const QString &text);
// An e-mail address, the whole text.
bool isMail(const QString &text);

// The message of a text invitation.
QString invitationText(const QString &inviter, const QString &company, const QString &address);
// The name the login member has in that company, else his own.
QString inviterName(const QString &coId);
// The login session's company name.
QString sessionCompanyName();
// An alert with one confirming button.
void alert(const QString &message);
// The text shown when nothing was chosen or typed.
QString emptyTip();

// Request 804 for the company with the addresses joined by ","; the
// answer is a toast over the window ("邀请成功" or "邀请失败").
void inviteByMail(const QString &coId, const QStringList &addresses);
// Request 358 with a busy overlay on the screen, then the composer to the
// numbers with the invitation. Where no composer can send, the text goes to
// the clipboard and an alert says so. Nothing without an address in the
// answer.
void inviteByText(ViewController *screen, const QString &coId, const QStringList &numbers);

// Sends both kinds: addresses by 804, numbers by text. With no number the
// screen closes at once; with numbers it stays for the composer.
void invite(ViewController *screen, const QString &coId, const QStringList &numbers, const QStringList &addresses);

}  // namespace InviteSupport
