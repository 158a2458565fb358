#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh copy of the shipped DataBase folder in a temporary folder, made the
// data root for the lifetime of the object. Tests change files freely.
class TestData
{
public:
    // copyShipped = false gives an empty data folder.
    explicit TestData(bool copyShipped = true);
    ~TestData();
    QString root() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Writes raw bytes to a file of the data folder.
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

    static QString sourceDir() { return QStringLiteral(TESSARO_SOURCE_DIR); }
    static QString binaryDir() { return QStringLiteral(TESSARO_BINARY_DIR); }

private:
    QTemporaryDir m_dir;
    QString m_previousRoot;
};
