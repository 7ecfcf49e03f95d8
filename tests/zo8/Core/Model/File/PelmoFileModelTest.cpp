#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Core/Controls/FileLogo.h"

#include "Image/CacheImageView.h"
#include "ui/ImageView.h"

#include "Foundation/QVRKVOObject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

PelmoFileModelPtr file(const QString &url, const QString &type = {}, const QString &mime = {})
{
    auto f = std::make_shared<PelmoFileModel>();
    f->url = url;
    f->type = type;
    f->mime = mime;
    return f;
}

}  // namespace

TEST(PelmoFileModelTest, ClassificationAndIconsByTypeExtensionAndMime)
{
    struct Case {
        const char *url;
        const char *type;
        const char *mime;
        quint64 fileType;
        bool image;
        bool video;
        const char *large;
        const char *small;
    };
    const Case cases[] = {
        // A stored type 4 does not stop the extension test of fileType, but
        // it does stop isImage and the picture icon.
        {"http://h/a.jpg", "4", "", 1, false, false, "icon_big_weizhi", "bg_file"},
        // Capitals: case-sensitive classification, lower-cased icon choice.
        {"http://h/A.JPG", "", "", 4, false, false, "icon_big_img", "f_img"},
        {"http://h/A.JPG", "", "image/jpeg", 4, true, false, "icon_big_img", "f_img"},
        {"key-without-dot", "", "", 4, false, false, "f_file", "bg_file"},
        {"key-without-dot", "", "image/png", 1, true, false, "f_img", "f_img"},
        {"key-without-dot", "", "video/mp4", 3, false, true, "f_vedio", "f_vedio"},
        {"key-without-dot", "", "audio/amr", 2, false, false, "f_file", "bg_file"},
        {"http://h/v.mp4", "", "", 3, false, true, "icon_big_vedio", "f_vedio"},
        {"http://h/v.3gp", "4", "", 3, false, true, "icon_big_vedio", "f_vedio"},
        {"http://h/s.amr", "", "", 2, false, false, "icon_big_weizhi", "bg_file"},
        {"http://h/p.png", "", "", 1, true, false, "icon_big_img", "f_img"},
        {"http://h/x", "3", "", 3, false, true, "f_file", "bg_file"},
        {"http://h/t.dot", "", "", 4, false, false, "icon_big_doc", "bg_file"},
        {"http://h/t.docx", "", "", 4, false, false, "icon_big_doc", "bg_doc"},
        {"http://h/t.XLSX", "", "", 4, false, false, "icon_big_xls", "bg_xls"},
        {"http://h/t.pdf", "", "", 4, false, false, "icon_big_pdf", "bg_pdf"},
        {"http://h/t.txt", "", "", 4, false, false, "icon_big_txt", "bg_txt"},
        {"http://h/t.html", "", "", 4, false, false, "icon_big_html", "f_html"},
        {"http://h/t.csv", "", "", 4, false, false, "icon_big_csv", "f_csv"},
        {"http://h/t.key", "", "", 4, false, false, "icon_big_key", "f_key"},
        {"http://h/t.weird", "", "", 4, false, false, "icon_big_weizhi", "bg_file"},
        {"", "", "", 4, false, false, "f_file", "bg_file"},
    };
    for (const Case &c : cases) {
        const auto f = file(QString::fromUtf8(c.url), QString::fromUtf8(c.type), QString::fromUtf8(c.mime));
        SCOPED_TRACE(std::string(c.url) + " type=" + c.type + " mime=" + c.mime);
        EXPECT_EQ(f->fileType(), c.fileType);
        EXPECT_EQ(f->isImage(), c.image);
        EXPECT_EQ(f->isVedio(), c.video);
        EXPECT_EQ(f->fileLogoName(), QString::fromUtf8(c.large));
        EXPECT_EQ(f->addFileLogoName(), QString::fromUtf8(c.small));
    }
}

TEST(PelmoFileModelTest, TypeFromMime)
{
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QString()), 4u);
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QStringLiteral("image/png")), 1u);
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QStringLiteral("video/mp4")), 3u);
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QStringLiteral("audio/amr")), 2u);
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QStringLiteral("IMAGE/PNG")), 4u);
    EXPECT_EQ(PelmoFileModel::fileTypeFromMime(QStringLiteral("application/pdf")), 4u);
}

TEST(PelmoFileModelTest, SizeTextsFollowTheWholeSize)
{
    const auto f = file(QStringLiteral("http://h/a.pdf"));
    EXPECT_EQ(f->fileSizeDescription(), QStringLiteral("0.00KB"));
    f->setFileSize(QStringLiteral("1024"));
    EXPECT_EQ(f->fileSizeDescription(), QStringLiteral("1024.00KB"));
    f->setFileSize(QStringLiteral("1025"));
    EXPECT_EQ(f->fileSizeDescription(), QStringLiteral("1.00MB"));
    f->setFileSize(QStringLiteral("1500"));
    EXPECT_EQ(f->fileSizeDescriptionOfPercent(0.5f), QStringLiteral("0.73MB"));
    EXPECT_EQ(f->fileSizeDescriptionOfPercent(1.5f), QStringLiteral("数据错误"));
    EXPECT_EQ(f->fileSizeDescriptionOfPercent(-0.1f), QStringLiteral("数据错误"));
    f->setFileSize(QStringLiteral("100"));
    EXPECT_EQ(f->fileSizeDescriptionOfPercent(0.25f), QStringLiteral("25.00KB"));
}

TEST(PelmoFileModelTest, FileSizeIsObserved)
{
    auto f = file(QStringLiteral("http://h/a.pdf"));
    QList<bool> calls;
    QVRKVOObject::addObservePropertForKeyPath(*f, QStringLiteral("fileSize"), [&](bool initial) { calls.append(initial); });
    f->setFileSize(QStringLiteral("12"));
    f->initWithDictionary({{QStringLiteral("fileSize"), 13}});
    EXPECT_EQ(calls, (QList<bool>{true, false, false}));
    EXPECT_EQ(f->fileSize(), QStringLiteral("13"));
}

TEST(PelmoFileModelTest, ThumbnailAddressesSuffixesAndLists)
{
    const auto f = file(QStringLiteral("group1/k"));
    EXPECT_EQ(f->imageUrlForTag(0), QStringLiteral("group1/k"));
    EXPECT_EQ(f->imageUrlForTag(3), QStringLiteral("group1/k&th=3"));

    f->name = QStringLiteral("a.b.docx");
    EXPECT_EQ(f->fileSuffix(), QStringLiteral(".b.docx"));
    f->name = QStringLiteral("readme");
    f->mime = QStringLiteral("text/plain");
    EXPECT_EQ(f->fileSuffix(), QStringLiteral("plain"));
    f->name = QString();
    EXPECT_TRUE(f->fileSuffix().isNull());

    auto one = file(QStringLiteral("http://h/1"));
    one->id = QStringLiteral("1");
    auto blank = file(QString());
    blank->id = QStringLiteral(" ");
    auto seven = file(QStringLiteral("http://h/7"));
    seven->id = QStringLiteral("7");
    auto work = std::make_shared<WorkFileData>();
    work->id = QStringLiteral("9");
    const QVariantList list{QVariant::fromValue(one), QStringLiteral("text"), QVariant::fromValue(blank),
                            QVariant::fromValue(seven), QVariant::fromValue(work)};
    EXPECT_EQ(PelmoFileModel::getFileIds(list), QStringLiteral("1,7,9"));
    EXPECT_EQ(PelmoFileModel::getFileURLs(list), QStringLiteral("http://h/1,http://h/7"));
    EXPECT_EQ(PelmoFileModel::getFileIds({}), QString());
}

TEST(PelmoFileModelTest, JsonFormHoldsTheElevenFileKeysOnly)
{
    PelmoFileModel f;
    f.initWithDictionary({{QStringLiteral("id"), 42},
                          {QStringLiteral("url"), QStringLiteral("http://h/a.jpg")},
                          {QStringLiteral("cdate"), QStringLiteral("1700000000000")},
                          {QStringLiteral("itype"), 403},
                          {QStringLiteral("transportId"), 8},
                          {QStringLiteral("picRadio"), 1.5}});
    const QVariantMap json = f.toDictionary();
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), QStringLiteral("42"));
    EXPECT_EQ(json.value(QStringLiteral("playTime")).toInt(), 0);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("picRadio")).toDouble(), 1.5);
    for (const char *absent : {"cdate", "itype", "transportId", "mime", "primaryKey", "userMid", "coId"})
        EXPECT_FALSE(json.contains(QString::fromLatin1(absent))) << absent;
    const QStringList allowed{"url", "mime", "type", "id", "fileSize", "createDate", "name",
                              "picRadio", "playTime", "preFileId", "preFileUrl"};
    for (const QString &key : json.keys())
        EXPECT_TRUE(allowed.contains(key)) << qPrintable(key);
}

TEST(PelmoFileModelTest, CalculatedFromALocalFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(1536, 'x'));
    out.close();

    PelmoFileModel f;
    f.calculateForFilePath(path);
    EXPECT_EQ(f.fileSize(), QStringLiteral("1.500000"));
    EXPECT_EQ(f.name, QStringLiteral("report.pdf"));
    EXPECT_EQ(f.mime, QStringLiteral("application/pdf"));
    EXPECT_EQ(f.type, QStringLiteral("4"));
    EXPECT_EQ(f.totalSize(), 1);

    PelmoFileModel untouched;
    untouched.name = QStringLiteral("keep");
    untouched.calculateForFilePath(dir.filePath(QStringLiteral("missing.bin")));
    EXPECT_EQ(untouched.name, QStringLiteral("keep"));
    EXPECT_TRUE(untouched.fileSize().isNull());
}

TEST(PelmoFileModelTest, EveryIconNameHasAPicture)
{
    const QStringList names{"icon_big_xls", "icon_big_doc", "icon_big_txt", "icon_big_zip", "icon_big_rar",
                            "icon_big_ppt", "icon_big_pdf", "icon_big_psd", "icon_big_vedio", "icon_big_img",
                            "icon_big_csv", "icon_big_html", "icon_big_key", "icon_big_weizhi", "bg_xls",
                            "bg_doc", "bg_txt", "bg_zip", "bg_rar", "bg_ppt", "bg_pdf", "bg_psd", "bg_file",
                            "f_vedio", "f_img", "f_csv", "f_html", "f_key", "f_file"};
    for (const QString &name : names)
        EXPECT_FALSE(FileLogo::icon(name).isNull()) << qPrintable(name);
    EXPECT_FALSE(file(QStringLiteral("http://h/a.pdf"))->fileLogo().isNull());
}

TEST(PelmoFileModelTest, LogoViewsShowThumbnailsOfPicturesAndIconsOfOtherFiles)
{
    ImageView view;
    FileLogo::setFileLogoImage(&view, *file(QStringLiteral("zo/p/a.jpg")), 602);
    EXPECT_EQ(CacheImageView::absoluteString(CacheImageView::currentURL(&view)), QStringLiteral("zo/p/a.jpg&th=3"));

    ImageView doc;
    FileLogo::setAddFileLogoImage(&doc, *file(QStringLiteral("http://h/a.docx")), 1000);
    EXPECT_EQ(doc.image().size(), FileLogo::icon(QStringLiteral("bg_doc")).size());
    EXPECT_FALSE(doc.image().isNull());
}
