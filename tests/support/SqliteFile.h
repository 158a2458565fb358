#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The first value of one query against an SQLite file, on a connection of its
// own that is gone again afterwards (a copy checked as another program would).
inline QString SqliteValue(const QString &file, const QString &sql)
{
    const QString name = QStringLiteral("sqlite-value-check");
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}
