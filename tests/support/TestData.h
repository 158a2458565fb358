#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data folder in a temporary folder, made the data root for the
// lifetime of the object. Tests change files freely.
//
// Making the conference database hashes the password and is slow, so a test
// program makes it once, in a template folder, and every TestData that wants
// it gets a copy of that file.
class TestData
{
public:
    enum class Start {
        Empty,             // nothing: the program's first start
        EmptyWithDatabase, // only ChDat.db, as made at a first start
        Shipped,           // the shipped DataBase folder, as after a first start (with ChDat.db)
        ShippedFirstStart, // the shipped DataBase folder before a first start (no ChDat.db)
    };

    // copyShipped = true: Start::Shipped; false: Start::Empty.
    explicit TestData(bool copyShipped = true);
    explicit TestData(Start start);
    ~TestData();
    QString root() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Writes raw bytes to a file of the data folder, as another program
    // would; the settings reader has taken the system's notice of it.
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

    static QString sourceDir() { return QStringLiteral(TESSARO_SOURCE_DIR); }
    static QString binaryDir() { return QStringLiteral(TESSARO_BINARY_DIR); }

private:
    QTemporaryDir m_dir;
    QString m_previousRoot;
};
