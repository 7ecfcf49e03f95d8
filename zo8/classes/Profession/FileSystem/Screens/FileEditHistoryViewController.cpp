/*
 * Supplies the request for a folder's rights log to the base screen, combining the company with
 * the folder id taken from the rights record.
 */
#include "FileEditHistoryViewController.h"

#include "FileSystemLists.h"

#include "Profession/FileSystem/Model/FileSystemAuthData.h"

#include "Core/Network/ServiceParam.h"

FileEditHistoryViewController::FileEditHistoryViewController(QWidget *parent) : CRMPurviewHistoryViewController(parent) {}

FileEditHistoryViewController::~FileEditHistoryViewController() = default;

void FileEditHistoryViewController::setAuthValue(const QVariant &value)
{
    // A variant holding any other type leaves the record null, and the request then carries an
    // empty classifyId.
    m_auth = value.value<std::shared_ptr<FileSystemAuthData>>();
}

QVariant FileEditHistoryViewController::authValue() const
{
    return QVariant::fromValue(m_auth);
}

QString FileEditHistoryViewController::coId() const
{
    return FileSystemLists::company(this);
}

std::shared_ptr<ServiceParam> FileEditHistoryViewController::pageParam() const
{
    // The rights screen names the folder's company.
    const QString company = coId();
    // "0" counts as no company, just like an empty id, so neither is put into the request.
    auto param = company.isEmpty() || company == QLatin1String("0") ? ServiceParam::param(kLoadCode)
                                                                    : ServiceParam::param(kLoadCode, company);
    param->put(QStringLiteral("classifyId"), m_auth ? m_auth->classifyId : QString());
    return param;
}
