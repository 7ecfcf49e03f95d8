/*
 * Classifies a file record as picture, voice, video or other, picks its icon names, and turns
 * records into size text, JSON maps and comma-joined lists. Classification draws on the stored
 * type, the extension in url and the MIME type, but the methods differ in which type codes they
 * accept as final. Both icon name getters run one lookup over a shared table and differ only in
 * the column and the fallbacks. calculateForFilePath fills a record from a local file, deriving
 * the type from the MIME type it has just set. The size is kept as text in KB and parsed when it
 * is described.
 */
#include "PelmoFileModel.h"

#include "Core/Controls/FileLogo.h"

#include "Foundation/NSStrUtil.h"

#include <QFileInfo>
#include <QMimeDatabase>

QVR_MODEL_DEFINE(PelmoFileModel)

namespace {

// The match is case-sensitive and includes the dot, so ext must come as ".jpg"; iconName lowers it
// before asking.
bool isPictureExtension(const QString &ext)
{
    return ext == QLatin1String(".jpg") || ext == QLatin1String(".png") || ext == QLatin1String(".jpeg");
}

bool isVideoExtension(const QString &ext)
{
    return ext == QLatin1String(".3gp") || ext == QLatin1String(".mp4");
}

struct IconRow {
    const char *extension;
    const char *large;
    const char *small;
};

// Extension (lower case) to the large and the small icon.
constexpr IconRow kIcons[] = {
    {".xls", "icon_big_xls", "bg_xls"},   {".xlsx", "icon_big_xls", "bg_xls"},
    {".doc", "icon_big_doc", "bg_doc"},   {".docx", "icon_big_doc", "bg_doc"},
    {".dot", "icon_big_doc", "bg_file"},  {".txt", "icon_big_txt", "bg_txt"},
    {".zip", "icon_big_zip", "bg_zip"},   {".rar", "icon_big_rar", "bg_rar"},
    {".ppt", "icon_big_ppt", "bg_ppt"},   {".pptx", "icon_big_ppt", "bg_ppt"},
    {".pdf", "icon_big_pdf", "bg_pdf"},   {".psd", "icon_big_psd", "bg_psd"},
    {".3gp", "icon_big_vedio", "f_vedio"}, {".mp4", "icon_big_vedio", "f_vedio"},
    {".csv", "icon_big_csv", "f_csv"},    {".html", "icon_big_html", "f_html"},
    {".key", "icon_big_key", "f_key"},
};

QString sizeText(double kb)
{
    // 1024 itself stays in KB: 1024 gives "1024.00KB", 1536 gives "1.50MB".
    if (kb > 1024)
        return QString::asprintf("%.2fMB", kb / 1024);
    return QString::asprintf("%.2fKB", kb);
}

// The member pointer selects id or url, so both list getters share this loop. A record whose field
// fails the test adds nothing, not even a comma: ids "7", "" and "9" give "7,9".
QString joined(const QVariantList &files, QString PelmoFileModel::*field)
{
    QStringList parts;
    for (const auto &file : PelmoFileModel::filesIn(files)) {
        if (NSStrUtil::notEmptyOrNull(file.get()->*field))
            parts.append(file.get()->*field);
    }
    return parts.join(QLatin1Char(','));
}

}  // namespace

PelmoFileModel::PelmoFileModel() = default;
PelmoFileModel::~PelmoFileModel() = default;
PelmoFileModel::PelmoFileModel(const PelmoFileModel &other) = default;
PelmoFileModel &PelmoFileModel::operator=(const PelmoFileModel &other) = default;

void PelmoFileModel::setFileSize(const QString &value)
{
    // Goes by property name, which ends in assignFileSize; assigning m_fileSize directly here
    // would leave the observers untold.
    setValue(QStringLiteral("fileSize"), value);
}

QString PelmoFileModel::urlExtension() const
{
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'));
    // Null, not merely empty, means no dot, and fileType and iconName test for exactly that.
    // "a.tar.gz" gives ".gz".
    return dot < 0 ? QString() : url.mid(dot);
}

// A stored type of 1 to 3 wins. Any other, including "4" and non-numeric text (toInt gives 0), is
// worked out again from url, so "4" with a ".mp4" url returns 3. The MIME type is read only when
// url has no dot.
quint64 PelmoFileModel::fileType() const
{
    const int code = type.toInt();
    if (code >= 1 && code <= 3)
        return quint64(code);
    const QString ext = urlExtension();
    if (ext.isNull())
        return fileTypeFromMime(mime);
    if (isVideoExtension(ext))
        return 3;
    if (ext == QLatin1String(".amr"))
        return 2;
    if (isPictureExtension(ext))
        return 1;
    return 4;
}

// Substring tests: "image/png" gives 1, "audio/amr" gives 2, "audio/mpeg" and an empty type give
// 4.
quint64 PelmoFileModel::fileTypeFromMime(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return 4;
    if (mimeType.contains(QLatin1String("image")))
        return 1;
    if (mimeType.contains(QLatin1String("video")))
        return 3;
    if (mimeType.contains(QLatin1String("amr")))
        return 2;
    return 4;
}

QString PelmoFileModel::mimeTypeForPath(const QString &path)
{
    static const QMimeDatabase db;
    // MatchExtension goes by the file name alone, so the content is not read.
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

// A null name ends the search at once; a name without a dot, even an empty one, falls through to
// mime and then to url. The name part runs from the first dot, so "a.tar.gz" gives ".tar.gz",
// while the MIME part carries no dot: "image/png" gives "png".
QString PelmoFileModel::fileSuffix() const
{
    if (name.isNull())
        return QString();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        return name.mid(dot);
    if (!mime.isEmpty())
        return mime.mid(mime.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype urlDot = url.indexOf(QLatin1Char('.'));
    return urlDot < 0 ? QString() : url.mid(urlDot);
}

bool PelmoFileModel::isImage() const
{
    return isImage(type, url, mime);
}

// "1" and "4" settle the answer alone; other types, "2" and "3" included, are still judged by
// extension and then by MIME type.
bool PelmoFileModel::isImage(const QString &type, const QString &url, const QString &mime)
{
    if (type == QLatin1String("1"))
        return true;
    if (type == QLatin1String("4"))
        return false;
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && isPictureExtension(url.mid(dot)))
        return true;
    return !mime.isEmpty() && mime.contains(QLatin1String("image"));
}

// Only "3" settles the answer here: unlike in isImage, type "4" is still judged by extension and
// MIME type.
bool PelmoFileModel::isVedio() const
{
    if (type == QLatin1String("3"))
        return true;
    if (isVideoExtension(urlExtension()))
        return true;
    return !mime.isEmpty() && mime.contains(QLatin1String("video"));
}

namespace {

// One icon column: the large set or the small one.
struct IconSet {
    // Pointer to the IconRow member to read, so one table serves both sizes.
    const char *IconRow::*column;
    const char *picture;  // a picture extension on a file not typed 4
    const char *unknown;  // any other extension, and pictures typed 4
    const char *noDot;    // no extension and no picture or video MIME type
};

constexpr IconSet kLarge{&IconRow::large, "icon_big_img", "icon_big_weizhi", "f_file"};
constexpr IconSet kSmall{&IconRow::small, "f_img", "bg_file", "bg_file"};

QString iconName(const PelmoFileModel &file, const IconSet &set)
{
    const QString ext = file.urlExtension().toLower();
    // The MIME type counts only when url has no dot, and the picture and video names are then the
    // same for both sets.
    if (ext.isNull()) {
        if (!file.mime.isEmpty() && file.mime.contains(QLatin1String("image")))
            return QStringLiteral("f_img");
        if (!file.mime.isEmpty() && file.mime.contains(QLatin1String("video")))
            return QStringLiteral("f_vedio");
        return QString::fromLatin1(set.noDot);
    }
    // Pictures are settled before the table, which has no rows for them. Type "4" with ".png"
    // gives "icon_big_weizhi" in the large set and "bg_file" in the small one.
    if (isPictureExtension(ext))
        return QString::fromLatin1(file.type == QLatin1String("4") ? set.unknown : set.picture);
    for (const IconRow &row : kIcons) {
        if (ext == QLatin1String(row.extension))
            return QString::fromLatin1(row.*set.column);
    }
    return QString::fromLatin1(set.unknown);
}

}  // namespace

QString PelmoFileModel::fileLogoName() const
{
    return iconName(*this, kLarge);
}

QString PelmoFileModel::addFileLogoName() const
{
    return iconName(*this, kSmall);
}

QImage PelmoFileModel::fileLogo() const
{
    return FileLogo::icon(fileLogoName());
}

QImage PelmoFileModel::addFileLogo() const
{
    return FileLogo::icon(addFileLogoName());
}

QString PelmoFileModel::fileSizeDescription() const
{
    return sizeText(m_fileSize.toDouble());
}

QString PelmoFileModel::fileSizeDescriptionOfPercent(float fraction) const
{
    if (fraction < 0 || fraction > 1)
        return QStringLiteral("数据错误");
    // 2048 KB at 0.25 gives "0.50MB", not "512.00KB", so the unit does not change while a transfer
    // advances.
    const double kb = m_fileSize.toDouble();
    // The unit follows the whole size.
    if (kb > 1024)
        return QString::asprintf("%.2fMB", kb * fraction / 1024);
    return QString::asprintf("%.2fKB", kb * fraction);
}

QString PelmoFileModel::imageUrlForTag(qint64 tag) const
{
    if (tag < 1)
        return url;
    return QStringLiteral("%1&th=%2").arg(url).arg(tag);
}

QVariantMap PelmoFileModel::toDictionary() const
{
    QVariantMap out;
    // Leaves out null fields but writes empty, non-null text. The two numbers below bypass it and
    // are written even when 0.
    auto text = [&out](const char *key, const QString &value) {
        if (!value.isNull())
            out.insert(QString::fromLatin1(key), value);
    };
    text("url", url);
    text("mime", mime);
    text("type", type);
    text("id", id);
    text("fileSize", m_fileSize);
    text("createDate", createDate);
    text("name", name);
    out.insert(QStringLiteral("picRadio"), double(m_picRadio));
    out.insert(QStringLiteral("playTime"), playTime);
    text("preFileId", preFileId);
    text("preFileUrl", preFileUrl);
    return out;
}

void PelmoFileModel::calculateForFilePath(const QString &path)
{
    const QFileInfo info(path);
    // Tested before the first write, so an empty path, a missing file or a directory leaves the
    // record as it was.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return;
    const qint64 bytes = info.size();
    // The text keeps the fraction, while m_totalSize below drops it: 1536 bytes give "1.500000"
    // and 1.
    setFileSize(QString::asprintf("%f", double(bytes) / 1024.0));
    name = info.fileName();
    mime = mimeTypeForPath(path);
    // Reads the mime set just above, so the order matters.
    type = QString::number(fileTypeFromMime(mime));
    m_totalSize = bytes / 1024;
}

bool PelmoFileModel::couldInsertToDb(const QString &property) const
{
    // The file's own transfer state is a column (the base's is not).
    if (property == QLatin1String("transportStatus"))
        return true;
    return BaseData::couldInsertToDb(property);
}

QList<std::shared_ptr<PelmoFileModel>> PelmoFileModel::filesIn(const QVariantList &files)
{
    QList<std::shared_ptr<PelmoFileModel>> out;
    for (const QVariant &item : files) {
        // Items that hold no model are skipped, as are models of another class below; the rest
        // keep their order, duplicates included.
        if (!QVRJsonModel::isModelValue(item))
            continue;
        if (auto file = std::dynamic_pointer_cast<PelmoFileModel>(QVRJsonModel::modelFromValue(item)))
            out.append(file);
    }
    return out;
}

QString PelmoFileModel::getFileIds(const QVariantList &files)
{
    return joined(files, &PelmoFileModel::id);
}

QString PelmoFileModel::getFileURLs(const QVariantList &files)
{
    return joined(files, &PelmoFileModel::url);
}
