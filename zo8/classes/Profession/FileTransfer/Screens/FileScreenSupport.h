#pragma once

// What the file screens share: the company file system's rights of a record
// (the file system registers how it recognises its records), the free space
// and network kind the download checks read (replaceable for tests), the
// download marks of the chat and discussion message that carries a file,
// and the texts of a file row.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class PelmoDownloadFileModel;
class PelmoFileModel;
class ViewController;

namespace FileScreenSupport {

// The rights a company file-system record carries.
struct FileSystemRights {
    QString isDown;        // "2": the member may not download
    bool hasManager = false;  // the record carries "isManager"
};
// Answers for a record that is exactly a company file-system record, nothing
// for any other record. Installed by the file system; none: no record is one.
using FileSystemRecogniser = std::function<std::optional<FileSystemRights>(const PelmoFileModel &)>;
void setFileSystemRecogniser(FileSystemRecogniser recogniser);
std::optional<FileSystemRights> fileSystemRights(const PelmoFileModel &file);

// Free bytes of the file system holding the home folder (QStorageInfo).
void setFreeSpace(std::function<qint64()> freeBytes);
qint64 freeBytes();
// Whether the network is a mobile one (the platform's cellular answer);
// anything else counts as Wi-Fi.
void setMobileNetwork(std::function<bool()> mobile);
bool isMobileNetwork();

// Notification the discussion screens refresh on.
QString discussReadProgressName();

// Marks the message that carries the file as downloaded ("2") or not ("1"):
// the discussion message when dId is given (its notice posted at once or two
// seconds later), else the chat message, whose screen (position 1 of the
// stack of `screen`) reloads. Nothing without a talkId.
void markMessage(ViewController *screen, const QString &talkId, const QString &dId, bool downloaded,
                 bool delayDiscussNotice);

// The download of the file: the download module's running or stored record
// of its url, else the file itself when it is a download just announcing
// its start (the module lists a new record only after that).
std::shared_ptr<PelmoDownloadFileModel> downloadOf(const std::shared_ptr<PelmoFileModel> &file);

// The file records of a value set by key: a list of records in a QVariant
// list or a QList of shared pointers.
QList<std::shared_ptr<PelmoFileModel>> filesFromVariant(const QVariant &value);

// "size  date" (two blanks), or the size alone when the record has no date.
QString sizeAndDateText(const PelmoFileModel &file);
// The same with the date of `cdate` (milliseconds as text).
QString sizeAndDateText(const PelmoFileModel &file, const QString &cdate);
// prefix + the progress in whole percent + "%".
QString percentText(const QString &prefix, float progress);

}  // namespace FileScreenSupport
