/*
 * Reads and writes whole files for tests, and a file that cannot be opened reads as the marker
 * "(missing)".
 */
#pragma once

#include <QFile>
#include <QtTest>

// A file's bytes, or "(missing)".
inline QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

inline void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
