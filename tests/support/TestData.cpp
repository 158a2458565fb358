#include "TestData.h"

#include "base/DataRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

TestData::TestData(bool copyShipped)
    : m_previousRoot(DataRoot::root())
{
    if (copyShipped) {
        const QString from = sourceDir() + QStringLiteral("/DataBase");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString dst = m_dir.path() + QLatin1Char('/') + QDir(from).relativeFilePath(src);
            QDir().mkpath(QFileInfo(dst).absolutePath());
            QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    DataRoot::setRoot(m_dir.path());
}

TestData::~TestData()
{
    DataRoot::setRoot(m_previousRoot);
}

void TestData::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestData::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
