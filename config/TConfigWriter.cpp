/*
 * Turns configuration lines into bytes and writes them to a QIODevice, raising Exception with the
 * device's error text whenever fewer bytes are written than given. KeyValue and KeyBool build on
 * Line; Begin writes the start of a line without ending it and flushes it at once when the device
 * is a file.
 */
#include "config/TConfigWriter.h"

#include "config/UConfigText.h"
#include "config/UConfigValues.h"
#include "util/Exceptions.h"
#include "util/UWindows1252.h"

#include <QFileDevice>

TConfigWriter::TConfigWriter(QIODevice& file, const QString& separator)
    : file(file)
    , separator(separator)
{
}

void TConfigWriter::Line(const QString& text)
{
    write(ConfigLineBytes(text));
}

void TConfigWriter::KeyValue(const QString& key, const QString& value)
{
    Line(key + separator + value);
}

void TConfigWriter::KeyBool(const QString& key, bool flag)
{
    KeyValue(key, BoolText(flag));
}

void TConfigWriter::Begin(const QString& text)
{
    write(ToWindows1252(text));
    auto* onDisk = qobject_cast<QFileDevice*>(&file);
    // Only a QFileDevice is flushed; other devices just receive the bytes.
    if (onDisk && !onDisk->flush())
        throw Exception(file.errorString());
}

void TConfigWriter::write(const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw Exception(file.errorString());
}
