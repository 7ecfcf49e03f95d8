#include "MediaLibrary.h"

#include "FfmpegTool.h"
#include "foundation/AppFolders.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList &pictureSuffixes()
{
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    return list;
}

const QStringList &videoSuffixes()
{
    static const QStringList list = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                     QStringLiteral("3gp"), QStringLiteral("webm"), QStringLiteral("mkv"),
                                     QStringLiteral("avi")};
    return list;
}

// The part after the file name's last dot, case aside.
template <typename View>
bool hasSuffix(View path, const QStringList &suffixes)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    const View suffix = path.mid(dot + 1);
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [suffix](const QString &known) { return suffix.compare(known, Qt::CaseInsensitive) == 0; });
}

QString framePath(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray identity = info.absoluteFilePath().toUtf8() + '|' + QByteArray::number(info.size()) + '|'
                                + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    const QString folder = AppFolders::caches() + QStringLiteral("/VideoFrames");
    AppFolders::ensureFolder(folder);
    return folder + QLatin1Char('/')
           + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Md5).toHex())
           + QStringLiteral(".jpg");
}

QImage centreSquare(const QImage &image, int side)
{
    if (image.isNull())
        return {};
    const int edge = std::min(image.width(), image.height());
    const QImage square = image.copy((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge);
    return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

bool MediaLibrary::isPicture(const QString &path)
{
    return hasSuffix(QStringView(path), pictureSuffixes());
}

bool MediaLibrary::isVideo(const QString &path)
{
    return hasSuffix(QStringView(path), videoSuffixes());
}

MediaLibrary::Authorization MediaLibrary::authorization(const QString &root)
{
    const QFileInfo info(root);
    if (root.isEmpty() || !info.exists())
        return Authorization::NotDetermined;
    if (!info.isDir())
        return Authorization::Restricted;
    if (!info.isReadable() || !info.isExecutable())
        return Authorization::Denied;
    return Authorization::Authorized;
}

QStringList MediaLibrary::albums(const QString &root)
{
    if (authorization(root) != Authorization::Authorized)
        return {};
    QStringList folders;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = it.next();
        if (!mediaFiles(folder).isEmpty())
            folders.append(folder);
    }
    folders.sort(Qt::CaseInsensitive);
    folders.append(QDir(root).absolutePath());
    return folders;
}

QStringList MediaLibrary::mediaFiles(const QString &folder, Filter filter)
{
    if (folder.isEmpty())
        return {};
    // The names straight from the directory, each media file then checked
    // for reading relative to it: opening an album of 1,000 photos spent
    // most of its time listing (a file-info object, a path walk and a
    // credential switch per file, and case-insensitive comparisons of whole
    // paths while sorting).
    const QString base = QDir(folder).absolutePath();
    DIR *dir = ::opendir(QFile::encodeName(base).constData());
    if (!dir)
        return {};
    const int fd = ::dirfd(dir);
    struct Entry {
        QByteArray key;  // the name case-folded, in UTF-8
        QByteArray name;
    };
    std::vector<Entry> entries;
    while (const dirent *entry = ::readdir(dir)) {
        // Plain files and links to files, not hidden ones.
        if (entry->d_name[0] == '.')
            continue;
        if (entry->d_type != DT_REG) {
            struct stat info;
            if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) || ::fstatat(fd, entry->d_name, &info, 0) != 0
                || !S_ISREG(info.st_mode))
                continue;
        }
        const QByteArray name(entry->d_name);
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
        const QString decoded = ascii ? QString() : QFile::decodeName(name);
        const QStringView shown = ascii ? QStringView() : QStringView(decoded);
        const auto has = [&](const QStringList &suffixes) {
            return ascii ? hasSuffix(QLatin1StringView(name), suffixes) : hasSuffix(shown, suffixes);
        };
        const bool wanted = ((filter & Pictures) && has(pictureSuffixes())) || ((filter & Videos) && has(videoSuffixes()));
        if (!wanted || ::faccessat(fd, entry->d_name, R_OK, AT_EACCESS) != 0)
            continue;
        entries.push_back({ascii ? name.toLower() : decoded.toCaseFolded().toUtf8(), name});
    }
    ::closedir(dir);
    // By name, case aside; names equal but for case in a fixed order.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int byKey = a.key.compare(b.key);
        return byKey != 0 ? byKey < 0 : a.name < b.name;
    });
    QStringList files;
    files.reserve(static_cast<qsizetype>(entries.size()));
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    for (const Entry &entry : entries)
        files.append(prefix + QFile::decodeName(entry.name));
    return files;
}

QImage MediaLibrary::thumbnail(const QString &path, int side)
{
    if (isVideo(path))
        return centreSquare(videoFirstFrame(path), side);
    // Scaled decoding: the JPEG decoder scales by 1/2, 1/4 or 1/8 while it
    // decodes; asking for exactly the smallest of those sizes that still
    // covers the cell leaves no second scaling to the reader, and a low
    // quality lets it take the fast transform a thumbnail can afford.
    // The file is read from memory: the JPEG reader then hands its decoder
    // the whole file at once, not in small blocks, so it keeps to its fast
    // entropy decoding, which is most of a scaled decode.
    QFile file(path);
    const qint64 length = file.open(QIODevice::ReadOnly) ? file.size() : 0;
    uchar *mapped = length > 0 ? file.map(0, length) : nullptr;
    QByteArray bytes;
    if (mapped)
        bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), length);
    else if (file.isOpen())
        bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    reader.setQuality(40);
    const QSize size = reader.size();  // as stored, before any turn
    if (size.isValid()) {
        const bool jpeg = reader.format() == "jpeg" || reader.format() == "jpg";
        int shrink = 1;
        for (const int denominator : {8, 4, 2}) {
            // libjpeg rounds a scaled side up.
            const int w = (size.width() + denominator - 1) / denominator;
            const int h = (size.height() + denominator - 1) / denominator;
            if (std::min(w, h) >= side) {
                shrink = denominator;
                break;
            }
        }
        if (jpeg && shrink > 1)
            reader.setScaledSize(QSize((size.width() + shrink - 1) / shrink, (size.height() + shrink - 1) / shrink));
        else if (!jpeg && std::min(size.width(), size.height()) > side * 2)
            reader.setScaledSize(size.scaled(side * 2, side * 2, Qt::KeepAspectRatioByExpanding));
    }
    return centreSquare(reader.read(), side);
}

QImage MediaLibrary::fittedImage(const QString &path, const QSize &bounds)
{
    if (isVideo(path)) {
        const QImage frame = videoFirstFrame(path);
        if (frame.isNull() || (frame.width() <= bounds.width() && frame.height() <= bounds.height()))
            return frame;
        return frame.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QSize size = reader.size();
    QSize box = bounds;
    if (turned)
        box.transpose();  // the reader scales before it turns
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    return reader.read();
}

QImage MediaLibrary::fullResolutionImage(const QString &path)
{
    if (isVideo(path))
        return videoFirstFrame(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A camera's full picture may pass the reader's allocation limit (one
    // limit for the process): this read is asked for, so the limit is raised
    // to fit this picture only, and put back after it.
    static QMutex raising;
    QMutexLocker lock(&raising);
    const int before = QImageReader::allocationLimit();
    const qint64 neededMB = size.isValid() ? (qint64(size.width()) * size.height() * 4) / (1024 * 1024) + 16 : 0;
    if (before > 0 && neededMB > before)
        QImageReader::setAllocationLimit(static_cast<int>(std::min<qint64>(neededMB, 4096)));
    QImage image = reader.read();
    QImageReader::setAllocationLimit(before);
    return image;
}

QImage MediaLibrary::videoFirstFrame(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const QString cached = framePath(path);
    if (QFileInfo::exists(cached)) {
        QImage image(cached);
        if (!image.isNull())
            return image;
    }
    const QString partial = cached + QStringLiteral(".part.jpg");
    const FfmpegTool::Outcome run = FfmpegTool::run(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
         QStringLiteral("-i"), FfmpegTool::fileInput(path), QStringLiteral("-frames:v"), QStringLiteral("1"),
         QStringLiteral("-q:v"), QStringLiteral("3"), FfmpegTool::fileInput(partial)},
        30000);
    if (!run.ok()) {
        QFile::remove(partial);
        return {};
    }
    QFile::remove(cached);
    QFile::rename(partial, cached);
    return QImage(cached);
}
