/*
 * Builds a long-frame request from the text fields. Body parses and checks each field and lays out
 * the delimiter, five address bytes, command, byte count and data; Frame adds the preambles and
 * the XOR checksum, and ChecksumText renders that checksum for display. Each call parses the texts
 * afresh, so any bad field surfaces as an exception carrying the user's message.
 */
#include "worker/TDirectCommandRequest.h"

#include "util/Exceptions.h"
#include "util/UConversions.h"
#include "util/UStringTokenizer.h"
#include "util/UUtilZahlensystem.h"

namespace {

constexpr quint8 PrimaryMasterBit = 0x80;

// The decimal number before the "(" of an identity text such as "227 (0xE3)".
int IdentityNumber(const QString& text)
{
    // Takes the trimmed text before the first "(": "227 (0xE3)" gives 227.
    return StrToInt(TStringTokenizer(text, QStringLiteral("("))[0].trimmed());
}

int CommandNumber(const QString& text)
{
    const int command = StrToInt(text);
    if (command > 255)
        throw Exception(QStringLiteral("Command number greater than 255"));
    if (command < 0)
        throw Exception(QStringLiteral("Command number less than 0"));
    return command;
}

QByteArray DataBytes(const QString& text)
{
    // A line break pasted into the memo separates bytes like a blank.
    QString blankSeparated = text;
    blankSeparated.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes;
    for (const QString& token : TStringTokenizer(blankSeparated, QStringLiteral(" "))) {
        if (token.isEmpty())
            continue;
        // Tokens of three or more characters are refused; a token of one or two hex digits gives
        // one byte, so "0A" gives byte 10.
        if (token.size() > 2)
            throw Exception(QStringLiteral("Data: Trible chars not allowed."));
        bytes.append(char(HexToUInt32(token)));
    }
    // The count is checked after parsing, because it must fit the one-byte byte count.
    if (bytes.size() > TDirectCommandRequest::MaxDataBytes)
        throw Exception(QStringLiteral("Data: More than 255 bytes not allowed."));
    return bytes;
}

int PreambleCount(const QString& text)
{
    const int count = StrToInt(text);
    if (count < 0)
        throw Exception(QStringLiteral("Preambles Count less than 0"));
    if (count > TDirectCommandRequest::MaxPreambles)
        throw Exception(QStringLiteral("Preambles Count greater than %1").arg(TDirectCommandRequest::MaxPreambles));
    return count;
}

quint8 Checksum(const QByteArray& body)
{
    quint8 checksum = 0;
    // The checksum is the XOR of every body byte; for example, bytes 0x82 and 0x80 give 0x02.
    for (const char b : body)
        checksum ^= quint8(b);
    return checksum;
}

} // namespace

QByteArray TDirectCommandRequest::Body() const
{
    // Only the low six bits of the manufacturer number are kept, and bit 7 marks a primary master:
    // 227 (0xE3) gives 0x23, which becomes 0xA3 for a primary master.
    quint8 address0 = quint8(IdentityNumber(ManufacturerID) & 0x3F);
    if (!SecondaryMaster)
        address0 |= PrimaryMasterBit;
    const quint8 address1 = quint8(IdentityNumber(DeviceCode) & 0xFF);
    const int command = CommandNumber(Command);
    const QByteArray data = DataBytes(Data);

    QByteArray body;
    body.append(char(Delimiter));
    body.append(char(address0));
    body.append(char(address1));
    // The device ID takes three bytes.
    body.append(IntToBytes(StrToInt(DeviceID), 3));
    body.append(char(command));
    body.append(char(data.size()));
    return body + data;
}

QString TDirectCommandRequest::ChecksumText() const
{
    try {
        // Any parse error yields "E" instead of propagating, so a half-typed request shows E.
        return BytesToHex(QByteArray(1, char(Checksum(Body()))));
    } catch (const Exception&) {
        return QStringLiteral("E");
    }
}

QByteArray TDirectCommandRequest::Frame() const
{
    const int preambles = PreambleCount(Preambles);
    const QByteArray body = Body();
    // The preamble count is checked before the body is built, so a bad count is reported first
    // even when other fields are also wrong.
    return QByteArray(preambles, char(0xFF)) + body + char(Checksum(body));
}
