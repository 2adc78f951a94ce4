/*
 * Speaks HART to one device through the serial port at 1200 baud, on top of TComportHARTBasis,
 * which sends each frame and keeps the last answer. The discovery calls poll with the
 * short-address command 0, decode the identity, and build the long-address prefix that every later
 * request reuses; until a device has been found, BuildLongFrame throws ENoDevice. Each read or
 * write is an Operation handed to run, which sends it, decodes the answer through a lambda when
 * its byte count fits, reports the status bytes, reading command 48 when more status is flagged,
 * and signals writes. Composite writes first read the settings that share a command, so they can
 * write them back unchanged.
 */
#include "commands/TComportHART.h"

#include "commands/UResponseCodes.h"
#include "commands/UUnits.h"
#include "util/UUtilZahlensystem.h"
#include "util/UWindows1252.h"

namespace {

constexpr int HARTBaudRate = 1200;

// Addresses 0 through 15 are polled in turn, sixteen in all.
constexpr int LastPollingAddress = 15;
constexpr int PollingTimeoutMs = 1000;
constexpr quint8 IdentityMark = 254;            // Data[2] of every command-0 answer
// When this bit of the device status byte is set, ReportStatus sends command 48 for the extra
// error flags.
constexpr quint8 MoreStatusAvailable = 0x10;
// Status.CommError is set from this bit of the first status byte, which is also kept whole as the
// response code.
constexpr quint8 CommunicationErrorBit = 0x80;
// SetFixedCurrent reads this bit of the device status byte to learn whether the loop current is
// still fixed.
constexpr quint8 LoopCurrentFixedBit = 0x08;
// Field lengths in characters; the tag, descriptor and message go packed, and the long tag goes as
// one byte per character, zero-padded.
constexpr int LongTagLength = 32;
constexpr int MessageLength = 32;
constexpr int TagLength = 8;
constexpr int DescriptorLength = 16;
// The number travels in three bytes, so 16777215 is the largest that fits.
constexpr qint32 LargestFinalAssemblyNumber = 0xFFFFFF;

// Lines are broken with carriage returns; this note is appended to the messages of the no-device
// errors.
const QString ConnectNote = QStringLiteral("\r\rNOTE\rConnect a supported HART device to your HART Modem and\rthe HART Modem to the selected COM port.");
const QString NoSupportedDevice = QStringLiteral("No supported HART device was found.");
const QString SearchLabel = QStringLiteral("Search HART device (polling)");
const QString UniqueIdentifierLabel = QStringLiteral("Read Unique Identifier");
// Used by the composite writes, which refuse to write when the current settings could not be read.
const QString CurrentLoopSettingsUnread = QStringLiteral("The device did not report its polling address and loop current mode; nothing was written.");
const QString CurrentTagDescriptorDateUnread = QStringLiteral("The device did not report its tag, descriptor and date; nothing was written.");

// Each value keeps only its low eight bits, e.g. 300 becomes the byte 44.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value & 0xFF));
    return bytes;
}

// The position must lie inside Data; positions 0 and 1 are the two status bytes of an answer.
quint8 DataByte(const THARTFrame& frame, int position)
{
    return static_cast<quint8>(frame.Data.at(position));
}

// Only response codes that ResponseCodeClass rates as Error count; warnings still let the values
// through.
bool Refused(quint8 responseCode)
{
    return ResponseCodeClass(responseCode) == TResponseClass::Error;
}

// Type codes other than 128 and 129 give family 0; DeviceVariableName, MappingText and
// StoreFactoryDefaults read the family that results.
quint8 FamilyOf(quint16 deviceTypeCode)
{
    switch (deviceTypeCode) {
    case 128:
        return 1;       // TIVERN
    case 129:
        return 2;       // CALDEROS
    default:
        return 0;
    }
}

// Bits 0-5 of the first payload byte of command 48; bits 6 and 7 mean nothing.
void SetAdditionalStatus(TDeviceStatus& status, quint8 bits)
{
    // Passing 0 clears all six flags, which ReportStatus does before any command 48 is sent.
    status.HARTParameterError = bits & 0x01;
    status.TransmitterParameterError = bits & 0x02;
    status.MeasurementError = bits & 0x04;
    status.ErrorCounterError = bits & 0x08;
    status.LowVoltageError = bits & 0x10;
    status.DryWarning = bits & 0x20;
}

// The identity in a command-0 answer; raises when the answer is no such answer.
TDeviceIdentity IdentityIn(const THARTFrame& answer)
{
    // Another command, fewer than 14 data bytes or a missing mark all raise, so every position
    // read below lies in range.
    if (answer.Command != 0 || answer.Data.size() < 14 || DataByte(answer, 2) != IdentityMark)
        throw EInconsistentException(QStringLiteral("answer inconsistent"));
    TDeviceIdentity identity;
    identity.ManufacturerID = DataByte(answer, 3);
    identity.UniversalRevision = DataByte(answer, 6);
    // From universal revision 7 on, Data[3] is the high byte of the expanded device type.
    identity.DeviceTypeCode = identity.UniversalRevision == 7 ? quint16(DataByte(answer, 3) << 8 | DataByte(answer, 4)) : DataByte(answer, 4);
    identity.DeviceRevision = DataByte(answer, 7);
    identity.SoftwareRevision = DataByte(answer, 8);
    identity.HardwareRevision = DataByte(answer, 9) >> 3;     // the low 3 bits are the physical signalling code
    // Three bytes, high byte first: 0x01 0x02 0x03 gives 66051.
    identity.DeviceID = DataByte(answer, 11) << 16 | DataByte(answer, 12) << 8 | DataByte(answer, 13);
    return identity;
}

// A text field in the bytes of its encoding. A character the encoding has no
// code for is refused with the field's name, before any request is built.
QByteArray EncodedField(QByteArray (*encode)(const QString&), const QString& text, const QString& field)
{
    // The conversion error's message gets the field's prefix, such as "Write Tag: ", so the user
    // can see which field held the character.
    try {
        return encode(text);
    } catch (const EConvertError& error) {
        throw Exception(field + error.Message());
    }
}

// Only pads and never cuts, so text longer than the length comes back unchanged; each caller
// checks the length first.
QString Padded(const QString& text, int length)
{
    return text.leftJustified(length, QLatin1Char(' '));
}

// The check byte is the XOR of every byte after the preambles; start carries in an XOR already
// taken, e.g. the bytes 0x02 0x81 0x00 0x00 give 0x83.
quint8 XorOf(const QByteArray& bytes, quint8 start = 0)
{
    quint8 check = start;
    for (const char b : bytes)
        check ^= static_cast<quint8>(b);
    return check;
}

} // namespace

// Opens the port by its number at the HART rate of 1200 baud.
TComportHART::TComportHART(int comNumber, QObject* parent)
    : TComportHARTBasis(comNumber, HARTBaudRate, parent)
{
}

// Takes a port that is already built, keeping the rate that port was set up with.
TComportHART::TComportHART(std::unique_ptr<TComPort> port, QObject* parent)
    : TComportHARTBasis(std::move(port), parent)
{
}

// Only the low six bits of the address are used, so address 3 gives 0x83; the 0xFF preambles are
// left out of the check byte.
QByteArray TComportHART::BuildShortFrame0(int pollingAddress) const
{
    QByteArray head;
    head.append(char(0x02));                                    // master to slave, short address
    head.append(char(0x80 | (pollingAddress & 0x3F)));          // primary master, no burst
    head.append(char(0x00));                                    // command 0
    head.append(char(0x00));                                    // no data
    return QByteArray(RequestPreambles, char(0xFF)) + head + char(XorOf(head));
}

// Caches the long-address head and its XOR, so each request XORs only its own command bytes onto
// PrefixChecksum. It must run after ManufacturerID, DeviceTypeCode and DeviceID are set; only the
// low six bits of the manufacturer ID and the low byte of the type code enter the address.
void TComportHART::BuildLongAddress()
{
    QByteArray head;
    head.append(char(0x82));                                    // master to slave, long address
    head.append(char(0x80 | (ManufacturerID & 0x3F)));          // primary master, no burst
    head.append(char(DeviceTypeCode & 0xFF));
    head.append(char((DeviceID >> 16) & 0xFF));
    head.append(char((DeviceID >> 8) & 0xFF));
    head.append(char(DeviceID & 0xFF));
    PrefixChecksum = XorOf(head);
    LongAddressPrefix = QByteArray(RequestPreambles, char(0xFF)) + head;
}

QByteArray TComportHART::BuildLongFrame(const QByteArray& commandBytes) const
{
    if (HasNoDevice())
        throw ENoDevice(QStringLiteral("No HART device was found.") + ConnectNote);
    // The check byte continues the prefix's XOR over the command, count and data bytes.
    return LongAddressPrefix + commandBytes + char(XorOf(commandBytes, PrefixChecksum));
}

// --- Operation pattern ---

TComportHART::ByteCount TComportHART::ByteCount::AtLeast(int count)
{
    // The maximum is raised to 255, the largest count a one-byte count field can state, so any
    // answer of at least count bytes fits.
    ByteCount byteCount(count);
    byteCount.maximum = 255;
    return byteCount;
}

bool TComportHART::run(const Operation& operation, const std::function<void()>& decode)
{
    // Reset first, so an exception from transact leaves the last operation unconfirmed.
    valuesConfirmed = false;
    const THARTFrame answer = transact(operation.command, operation.data, operation.timeoutMs);
    // The caller's outputs change only when a decoder is given and the answer's byte count fits. A
    // refused answer of the right length is still decoded but yields false. Operations without a
    // decoder always return false.
    const bool decoded = decode && operation.expected.Fits(answer.ByteCount);
    if (decoded)
        decode();
    // A refusal may still carry the request's bytes back: they are no values.
    valuesConfirmed = decoded && !Refused(DataByte(answer, 0));
    // Decoding happens before report, which may send command 48 of its own; the only operation
    // notified after its report is the protection-mode write.
    if (operation.notify == Notify::BeforeReport)
        NotifyWrite();
    report(answer, operation.label);
    if (operation.notify == Notify::AfterReport)
        NotifyWrite();
    return valuesConfirmed;
}

THARTFrame TComportHART::transact(quint8 command, const QByteArray& data, int timeoutMs)
{
    // Command byte, then data length, then data: command 54 for variable 2 becomes 0x36 0x01 0x02.
    const QByteArray commandBytes = Bytes({ command, int(data.size()) }) + data;
    THARTFrame answer;
    SendRequest(BuildLongFrame(commandBytes), timeoutMs, answer);
    return answer;
}

// The link layer hands out only answers that carry both status bytes.
void TComportHART::report(const THARTFrame& answer, const QString& label)
{
    ReportStatus(DataByte(answer, 0), DataByte(answer, 1), label, answer.Command);
}

quint8 TComportHART::answerByte(int position) const
{
    // One byte through the basis' integer reader, at positions that count the two status bytes.
    return static_cast<quint8>(getIntFromAnswer(position, 1));
}

// False, with `value` unchanged, when the answer carries the not-a-number mark.
bool TComportHART::storeSingleUnlessNaN(int position, float& value) const
{
    try {
        value = getSingleFromAnswer(position);
        return true;
    } catch (const EConvertError& error) {
        // Only the not-a-number mark is swallowed; any other conversion error reaches the caller
        // of run.
        if (!IsNotANumber(error))
            throw;
        return false;
    }
}

void TComportHART::requireEcho(int deviceVariable, const QString& message) const
{
    // The device must echo the requested device variable in byte 2; a mismatch throws out of run
    // before the outputs are set.
    if (answerByte(2) != quint8(deviceVariable))
        throw Exception(message);
}

QString TComportHART::unpackedAt(int position, int length) const
{
    // Packed text holds four characters in three bytes, so 6 bytes give the 8-character tag and 24
    // bytes the 32-character message.
    return UnpackASCII(Answer().Data.mid(position, length));
}

// The long tag is zero-padded to 32 bytes; the padding is not part of the text.
QString TComportHART::longTagAt(int position) const
{
    const QByteArray bytes = Answer().Data.mid(position, LongTagLength);
    // The text ends at the first zero byte; when there is none, all 32 bytes are decoded.
    const int end = bytes.indexOf('\0');
    return FromWindows1252(end < 0 ? bytes : bytes.left(end));
}

QDate TComportHART::dateAt(int position) const
{
    const int day = answerByte(position);
    const int month = answerByte(position + 1);
    // The third byte counts years from 1900, so 0 to 255 spans 1900 to 2155, the range that
    // WriteTagDescriptorDate accepts.
    const int year = 1900 + answerByte(position + 2);
    const QDate date(year, month, day);
    // A day 0 or month 13 raises EConvertError, which run does not catch.
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Invalid date (day %1, month %2, year %3)").arg(day).arg(month).arg(year));
    return date;
}

// --- Status ---

void TComportHART::ReportStatus(quint8 firstStatusByte, quint8 secondStatusByte, const QString& label, int command)
{
    Status.Command = quint8(command);
    Status.OperationName = label;
    Status.CommError = (firstStatusByte & CommunicationErrorBit) != 0;
    Status.ResponseCode = firstStatusByte;
    Status.DeviceStatus = secondStatusByte;
    // The extra flags are cleared first, so flags from an earlier command never remain when this
    // one has no more status.
    SetAdditionalStatus(Status, 0);
    if (secondStatusByte & MoreStatusAvailable)
        ReadAdditionalStatus(Status);
    if (OnDeviceStatus)
        OnDeviceStatus(this, Status);
}

void TComportHART::ReadAdditionalStatus(TDeviceStatus& status)
{
    // Sent through transact rather than run, so it is not reported itself and cannot start another
    // command 48.
    const THARTFrame answer = transact(48, {}, 800);
    // An answer without its third byte clears all six flags.
    SetAdditionalStatus(status, answer.Data.size() > 2 ? DataByte(answer, 2) : 0);
}

QString TComportHART::ResponseCodeText(int command) const
{
    return ::ResponseCodeText(Status.ResponseCode, command);
}

void TComportHART::NotifyWrite()
{
    if (OnWriteCommand)
        OnWriteCommand(this);
}

// --- Identification and discovery ---

THARTFrame TComportHART::pollAddress(int pollingAddress)
{
    THARTFrame answer;
    // Uses the short frame, which needs no known identity; a silent address raises
    // ETimeoutException to the caller.
    SendRequest(BuildShortFrame0(pollingAddress), PollingTimeoutMs, answer);
    return answer;
}

void TComportHART::showSearchProgress(TSearchWorker* worker, int pollingAddress) const
{
    if (worker)
        worker->SetStatusText(QStringLiteral("Search HART device (Polling Address %1)").arg(pollingAddress));
}

// Takes the identity of a command-0 answer. A device of another maker, while
// only the maker's are accepted, makes the polling search go on (false) and
// every other kind of identification fail.
bool TComportHART::decodeIdentity(const THARTFrame& answer, Identify kind, TDeviceIdentity* identity)
{
    const TDeviceIdentity found = IdentityIn(answer);
    // With CheckManufacturer off, any maker is accepted.
    if (CheckManufacturer && found.ManufacturerID != KorvalManufacturerID) {
        if (kind == Identify::Search)
            return false;
        if (kind == Identify::Scan)
            throw ENoKORVALDeviceException(QStringLiteral("Not a supported HART Device - Ignoring"));
        throw EInconsistentException(NoSupportedDevice);
    }
    // Every accepted kind replaces the stored identity, so after a scan later commands go to the
    // device last scanned.
    ManufacturerID = found.ManufacturerID;
    DeviceTypeCode = found.DeviceTypeCode;
    DeviceID = found.DeviceID;
    // Re-reading the device keeps the family the jobs may have set.
    if (kind != Identify::Reread)
        DeviceFamily = FamilyOf(DeviceTypeCode);
    BuildLongAddress();
    // A life-list scan keeps the revisions to the row it fills and reports nothing.
    if (kind == Identify::Scan) {
        *identity = found;
        return true;
    }
    UniversalRevision = found.UniversalRevision;
    DeviceRevision = found.DeviceRevision;
    SoftwareRevision = found.SoftwareRevision;
    HardwareRevision = found.HardwareRevision;
    // A re-read is labelled as the identifier read and every other kind as the search.
    report(answer, kind == Identify::Reread ? UniqueIdentifierLabel : SearchLabel);
    return true;
}

bool TComportHART::SearchDevice(TSearchWorker* worker)
{
    for (int address = 0; address <= LastPollingAddress; ++address) {
        showSearchProgress(worker, address);
        THARTFrame answer;
        try {
            answer = pollAddress(address);
        } catch (const ETimeoutException&) {
            // Only a silent address 0 with a worker asks; a rescan starts the whole search again
            // from address 0 by recursion.
            if (address == 0 && worker && rescanAfterSilentZero(*worker))
                return SearchDevice(worker);
            // Silence at 15 ends the search with ENoDevice, while silence at 1 to 14 moves on.
            if (address == LastPollingAddress)
                throw ENoDevice(NoSupportedDevice + ConnectNote);
            continue;
        }
        // A rejected maker returns false and the loop goes on; an answer that is no command-0
        // answer throws out of the search.
        if (decodeIdentity(answer, Identify::Search)) {
            PollingAddress = quint8(address);
            return true;
        }
    }
    // Reached only when address 15 answered but was rejected and no earlier address was accepted.
    throw EInconsistentException(NoSupportedDevice);
}

// True: search address 0 again; false: go on with 1-15. Cancelling, or
// closing the question, ends the search.
bool TComportHART::rescanAfterSilentZero(TSearchWorker& worker) const
{
    // Any choice other than the two listed, such as cancelling, ends the search with ENoDevice.
    const int choice = worker.AskZeroRetry(QStringLiteral("No supported HART device found on address 0! \r\rWhat do you like to do?\r"));
    if (choice != TSearchWorker::ZeroRetryRescanZero && choice != TSearchWorker::ZeroRetryScanOthers)
        throw ENoDevice(NoSupportedDevice + ConnectNote);
    return choice == TSearchWorker::ZeroRetryRescanZero;
}

bool TComportHART::ConnectAtPollingAddress(TSearchWorker* worker)
{
    showSearchProgress(worker, PollingAddress);
    THARTFrame answer;
    try {
        // Polls only the stored PollingAddress; with the Connect kind a rejected maker throws, so
        // this returns true whenever it returns.
        answer = pollAddress(PollingAddress);
    } catch (const ETimeoutException&) {
        throw ENoDevice(QStringLiteral("The HART device does not respond.") + ConnectNote);
    }
    return decodeIdentity(answer, Identify::Connect);
}

void TComportHART::ScanAddress(int pollingAddress, TDeviceIdentity& identity)
{
    // Timeouts and rejected makers reach the caller; the identity is filled only for an accepted
    // device.
    decodeIdentity(pollAddress(pollingAddress), Identify::Scan, &identity);
}

void TComportHART::ReadUniqueIdentifier()
{
    // Command 0 goes through the long frame here, to the device already addressed; Reread keeps
    // the family.
    decodeIdentity(transact(0, {}, 800), Identify::Reread);
}

void TComportHART::ReadConfigChangeCounter(quint16& counter)
{
    // The counter is read from bytes 16 and 17 of the command-0 answer, so at least 18 bytes are
    // needed.
    run({ 0, {}, 800, ByteCount::AtLeast(18), UniqueIdentifierLabel }, [&] { counter = quint16(getIntFromAnswer(16, 2)); });
}

// --- Units and device-variable names of the current family ---

QString TComportHART::DeviceVariableName(int code, bool shortForm) const
{
    return ::DeviceVariableName(DeviceFamily, code, shortForm);
}

QString TComportHART::MappingText(int code, bool named) const
{
    return ::MappingText(DeviceFamily, code, named);
}

// --- Universal and common-practice commands: reads ---

void TComportHART::ReadPrimaryValue(float& value, QString& unitText)
{
    // 7 bytes: two status bytes, the unit code, and a four-byte float.
    run({ 1, {}, 800, 7, QStringLiteral("Read Primary Value") }, [&] {
        unitText = UnitName(answerByte(2));
        value = getSingleFromAnswer(3);
    });
}

void TComportHART::ReadLoopCurrent(float& current, float& percentOfRange)
{
    run({ 2, {}, 800, 10, QStringLiteral("Read Loop Current/Percent Of Range") }, [&] {
        current = getSingleFromAnswer(2);
        percentOfRange = getSingleFromAnswer(6);
    });
}

void TComportHART::ReadPollingAddress(quint8& address, bool& loopCurrentMode)
{
    // Whether the values were confirmed is dropped here; the composite writes use the private form
    // to check it.
    readPollingAddress(address, loopCurrentMode);
}

bool TComportHART::readPollingAddress(quint8& address, bool& loopCurrentMode)
{
    return run({ 7, {}, 800, ByteCount::AtLeast(4), QStringLiteral("Read Polling Address/Loop Current Mode") }, [&] {
        // Only the low seven bits hold the address.
        address = answerByte(2) & 0x7F;
        loopCurrentMode = answerByte(3) == 1;
    });
}

void TComportHART::ReadMessage(QString& text)
{
    run({ 12, {}, 800, 26, QStringLiteral("Read Message") }, [&] { text = unpackedAt(2, 24); });
}

void TComportHART::ReadTagDescriptorDate(QString& tag, QString& descriptor, QDate& date)
{
    run({ 13, {}, 900, 23, QStringLiteral("Read Tag/Descriptor/Date") }, [&] { tagDescriptorDateFromAnswer(tag, descriptor, date); });
}

// A write of tag or descriptor must neither need a valid date nor change the
// stored one.
bool TComportHART::ReadStoredTagDescriptorDate(QString& tag, QString& descriptor, QByteArray& dateBytes)
{
    // Returns false when the answer did not fit or was refused; the three date bytes are kept raw,
    // unlike dateAt, which throws on an invalid date.
    return run({ 13, {}, 900, 23, QStringLiteral("Read Tag/Descriptor/Date") }, [&] {
        tag = unpackedAt(2, 6);
        descriptor = unpackedAt(8, 12);
        dateBytes = Answer().Data.mid(20, 3);
    });
}

void TComportHART::tagDescriptorDateFromAnswer(QString& tag, QString& descriptor, QDate& date) const
{
    tag = unpackedAt(2, 6);
    descriptor = unpackedAt(8, 12);
    date = dateAt(20);
}

void TComportHART::ReadPVLimits(QString& unitText, float& upperLimit, float& lowerLimit)
{
    // The unit is read from byte 5; bytes 2 to 4 are not read.
    run({ 14, {}, 800, 18, QStringLiteral("Read PV Limits") }, [&] {
        unitText = UnitName(answerByte(5));
        upperLimit = getSingleFromAnswer(6);
        lowerLimit = getSingleFromAnswer(10);
    });
}

void TComportHART::ReadPVRange(quint8& alarmSelection, float& upperRange, float& lowerRange, QString& unitText)
{
    run({ 15, {}, 800, 20, QStringLiteral("Reas Alarm Selection/PV Range Values") }, [&] {
        // Alarm selection is at byte 2 and the unit at byte 4; byte 3 is skipped.
        alarmSelection = answerByte(2);
        unitText = UnitName(answerByte(4));
        upperRange = getSingleFromAnswer(5);
        lowerRange = getSingleFromAnswer(9);
    });
}

void TComportHART::ReadFinalAssemblyNumber(qint32& number)
{
    run({ 16, {}, 800, 5, QStringLiteral("Read Final Assem. No.") }, [&] { number = getIntFromAnswer(2, 3); });
}

void TComportHART::ReadLongTag(QString& text)
{
    // 34 bytes: the two status bytes and the 32-byte long tag.
    run({ 20, {}, DefaultTimeout, 34, QStringLiteral("Read Long Tag") }, [&] { text = longTagAt(2); });
}

// Four slots of six bytes from position 2: device-variable code, units code,
// value. Each slot fills the output its code names; other codes are dropped.
void TComportHART::ReadDeviceVariables(TDeviceVariable& dv0, TDeviceVariable& dv1, TDeviceVariable& dv2, TDeviceVariable& dv3)
{
    // Indexed by device-variable code, so a slot with code 2 fills dv2.
    const std::array<TDeviceVariable*, 4> byCode { &dv0, &dv1, &dv2, &dv3 };
    run({ 33, Bytes({ 0, 1, 2, 3 }), DefaultTimeout, 26, QStringLiteral("Read Device Variables") }, [&] {
        for (int position = 2; position < 26; position += 6) {
            const quint8 code = answerByte(position);
            // Codes 4 and above are dropped, and an output that no slot names keeps the value it
            // had.
            if (code < byCode.size())
                *byCode[code] = deviceVariableAt(position);
        }
    });
}

// A slot is decoded on its own, so that a value or unit never carries over
// from the slot before: a not-a-number value is 0, an unused slot has no unit text.
TDeviceVariable TComportHART::deviceVariableAt(int position) const
{
    TDeviceVariable variable;
    // The value is at slot offset 2 and the units code at offset 1.
    variable.IsNaN = !storeSingleUnlessNaN(position + 2, variable.Value);
    variable.UnitsCode = answerByte(position + 1);
    variable.Valid = variable.UnitsCode != NotUsedCode;
    if (variable.Valid)
        variable.UnitText = UnitName(variable.UnitsCode);
    return variable;
}

void TComportHART::ReadVariableAssignments(quint8& pv, quint8& sv, quint8& tv, quint8& qv)
{
    run({ 50, {}, 1200, 6, QStringLiteral("Read Dynamic Variable Assignments") }, [&] { assignmentsFromAnswer(pv, sv, tv, qv); });
}

void TComportHART::assignmentsFromAnswer(quint8& pv, quint8& sv, quint8& tv, quint8& qv) const
{
    pv = answerByte(2);
    sv = answerByte(3);
    tv = answerByte(4);
    qv = answerByte(5);
}

// Universal revision 7 answers four more bytes.
void TComportHART::ReadDampingValue(int deviceVariable, float& damping)
{
    // Revision 7 adds four bytes, but the damping stays at byte 15 in both layouts.
    const int byteCount = UniversalRevision == 7 ? 29 : 25;
    run({ 54, Bytes({ deviceVariable }), 1800, byteCount, QStringLiteral("Read Damping Value (DV%1)").arg(deviceVariable) }, [&] {
        requireEcho(deviceVariable, QStringLiteral("Read Device Variable Information: device does not respond correct Device Variable number"));
        // A not-a-number damping leaves the caller's value unchanged.
        storeSingleUnlessNaN(15, damping);
    });
}

// --- Universal and common-practice commands: writes ---

void TComportHART::WritePollingAddress(quint8& address, bool& loopCurrentMode)
{
    run({ 6, Bytes({ address, loopCurrentMode ? 1 : 0 }), 1200, 4, QStringLiteral("Write Polling Address/Loop Current Mode"), Notify::BeforeReport }, [&] {
        // The outputs take what the device echoed, which may differ from what was requested.
        address = answerByte(2) & 0x7F;
        loopCurrentMode = answerByte(3) == 1;
    });
}

void TComportHART::WriteMessage(QString& text)
{
    // The length is checked first because Padded never cuts.
    if (text.size() > MessageLength)
        throw Exception(QStringLiteral("Write Message: the message has more than %1 characters").arg(MessageLength));
    const QString padded = Padded(text, MessageLength);
    const QByteArray packed = EncodedField(PackASCII, padded, QStringLiteral("Write Message: "));
    // The text is padded before sending, so when the answer is not decoded, the caller still holds
    // what was sent.
    text = padded;
    run({ 17, packed, 1200, 26, QStringLiteral("Write Message"), Notify::BeforeReport }, [&] { text = unpackedAt(2, 24); });
}

void TComportHART::WriteTagDescriptorDate(QString& tag, QString& descriptor, QDate& date)
{
    QByteArray data = packedTagDescriptor(tag, descriptor);
    // One byte counts years from 1900, so only 1900 to 2155 can be sent.
    if (date.year() < 1900)
        throw Exception(QStringLiteral("Date (year) has to be greater then 1900"));
    if (date.year() > 2155)
        throw Exception(QStringLiteral("Date (year) has to be less then 2156"));
    // Day, month and year offset follow the packed tag and descriptor, 21 data bytes in all.
    data += Bytes({ date.day(), date.month(), date.year() - 1900 });
    tag = Padded(tag, TagLength);
    descriptor = Padded(descriptor, DescriptorLength);
    run(tagDescriptorDateWrite(data), [&] { tagDescriptorDateFromAnswer(tag, descriptor, date); });
}

// Checks lengths and characters of both fields before anything is sent.
QByteArray TComportHART::packedTagDescriptor(const QString& tag, const QString& descriptor) const
{
    if (tag.size() > TagLength)
        throw Exception(QStringLiteral("Tag is too long"));
    // The tag is checked and encoded before the descriptor's length is tested, so a bad tag is
    // reported first.
    const QByteArray packedTag = EncodedField(PackASCII, Padded(tag, TagLength), QStringLiteral("Write Tag: "));
    if (descriptor.size() > DescriptorLength)
        throw Exception(QStringLiteral("Descriptor is too long"));
    return packedTag + EncodedField(PackASCII, Padded(descriptor, DescriptorLength), QStringLiteral("Write Descriptor: "));
}

TComportHART::Operation TComportHART::tagDescriptorDateWrite(const QByteArray& data) const
{
    // 23 bytes come back: the status bytes, 6 tag bytes, 12 descriptor bytes and 3 date bytes.
    return { 18, data, 1200, 23, QStringLiteral("Write Tag/Descriptor/Date"), Notify::BeforeReport };
}

void TComportHART::WriteFinalAssemblyNumber(qint32& number)
{
    // A negative number is refused before its conversion to unsigned could make it large.
    if (number < 0)
        throw Exception(QStringLiteral("Final Assembly Number less than 0"));
    run(finalAssemblyNumberWrite(quint32(number)), [&] { number = getIntFromAnswer(2, 3); });
}

void TComportHART::WriteFinalAssemblyNumber(quint32& number)
{
    run(finalAssemblyNumberWrite(number), [&] { number = quint32(getIntFromAnswer(2, 3)); });
}

// The number has three bytes; a larger one is refused rather than cut.
TComportHART::Operation TComportHART::finalAssemblyNumberWrite(quint32 number) const
{
    if (number > quint32(LargestFinalAssemblyNumber))
        throw Exception(QStringLiteral("Final Assembly Number greater than %1").arg(LargestFinalAssemblyNumber));
    return { 19, IntToBytes(qint32(number), 3), 1200, 5, QStringLiteral("Write Final Assem. No."), Notify::BeforeReport };
}

void TComportHART::WriteLongTag(QString& text)
{
    if (text.size() > LongTagLength)
        throw Exception(QStringLiteral("Write Long Tag: the long tag has more than %1 characters").arg(LongTagLength));
    // Padding is added after encoding, so it counts bytes, and the data is always 32 bytes.
    const QByteArray data = EncodedField(ToWindows1252, text, QStringLiteral("Write Long Tag: ")).leftJustified(LongTagLength, '\0');
    run({ 22, data, 1200, 34, QStringLiteral("Write Long Tag"), Notify::BeforeReport }, [&] { text = longTagAt(2); });
}

void TComportHART::WritePVRange(QString& unitText, float& upperRange, float& lowerRange)
{
    // Unit code, then upper and lower range as floats, 9 data bytes; the answer echoes them from
    // byte 2.
    const QByteArray data = Bytes({ UnitCode(unitText) }) + SingleToBytes(upperRange) + SingleToBytes(lowerRange);
    run({ 35, data, 1200, 11, QStringLiteral("Write PV Ranges"), Notify::BeforeReport }, [&] {
        unitText = UnitName(answerByte(2));
        upperRange = getSingleFromAnswer(3);
        lowerRange = getSingleFromAnswer(7);
    });
}

void TComportHART::SetUpperRangeFromFloater()
{
    // No decoder is given, so nothing is read back and run returns false.
    run({ 36, {}, 1200, ByteCount::Any(), QStringLiteral("Set Upper Range (Floater Position)"), Notify::BeforeReport });
}

void TComportHART::SetLowerRangeFromFloater()
{
    run({ 37, {}, 1200, ByteCount::Any(), QStringLiteral("Set Lower Range (Floater Position)"), Notify::BeforeReport });
}

// From universal revision 7 on the device wants the configuration change
// counter it reported (ReadConfigChangeCounter).
void TComportHART::ResetConfigChangedFlag(quint16& counter)
{
    // The counter is sent only when the universal revision is above 6, and the counter the device
    // echoes is read back.
    const QByteArray data = UniversalRevision > 6 ? IntToBytes(counter, 2) : QByteArray();
    run({ 38, data, 800, 4, QStringLiteral("Reset Configuration Changed Flag"), Notify::BeforeReport }, [&] { counter = quint16(getIntFromAnswer(2, 2)); });
}

// An answer without the current leaves -1, which the loop test shows as an error.
void TComportHART::SetFixedCurrent(float& current)
{
    // A request for 0 asks the device to leave fixed-current mode.
    const bool release = current == 0.0f;
    const bool fixedBefore = currentFixed;
    const QByteArray data = SingleToBytes(current);
    // Until the device has answered, the requested current may be in force.
    currentFixed = currentFixed || !release;
    // Preset so an answer that does not fit leaves -1; this command, unlike the other writes,
    // sends no write notification.
    current = -1;
    const bool confirmed = run({ 40, data, 1200, 6, QStringLiteral("Enter/Exit Fixed Current Mode") },
                               [&] { current = getSingleFromAnswer(2); });
    // A refused command changed nothing.
    if (Refused(Status.ResponseCode))
        currentFixed = fixedBefore;
    // The loop current stays fixed until a release either comes back with 0, or the device status
    // no longer shows the fixed bit: requesting 4.0 keeps currentFixed true.
    const bool reportsNotFixed = !(Status.DeviceStatus & LoopCurrentFixedBit);
    if (release && ((confirmed && current == 0.0f) || reportsNotFixed))
        currentFixed = false;
}

void TComportHART::TrimLoopCurrentZero(float& current)
{
    // The device answers with the current it took, which replaces the caller's value.
    run({ 45, SingleToBytes(current), 1200, 6, QStringLiteral("Trim Loop Current Zero"), Notify::BeforeReport }, [&] { current = getSingleFromAnswer(2); });
}

void TComportHART::TrimLoopCurrentGain(float& current)
{
    run({ 46, SingleToBytes(current), 1200, 6, QStringLiteral("Trim Loop Current Gain"), Notify::BeforeReport }, [&] { current = getSingleFromAnswer(2); });
}

void TComportHART::WriteVariableAssignments(quint8& pv, quint8& sv, quint8& tv, quint8& qv)
{
    // Each output is overwritten with the assignment the device echoed.
    run({ 51, Bytes({ pv, sv, tv, qv }), 1200, 6, QStringLiteral("Write Dynamic Variable Assignments"), Notify::BeforeReport }, [&] { assignmentsFromAnswer(pv, sv, tv, qv); });
}

void TComportHART::WriteDeviceVariableUnits(int deviceVariable, QString& unitText)
{
    // The unit is read back from byte 3 after the device-variable echo is checked.
    run({ 53, Bytes({ deviceVariable, UnitCode(unitText) }), 1200, 4, QStringLiteral("Write Device Variable Units (DV%1)").arg(deviceVariable), Notify::BeforeReport }, [&] {
        requireEcho(deviceVariable, QStringLiteral("Write Device Variable Units: device does not respond correct Device Variable number"));
        unitText = UnitName(answerByte(3));
    });
}

void TComportHART::WriteDampingValue(int deviceVariable, float& damping)
{
    // A not-a-number answer leaves the damping as it was sent.
    run({ 55, Bytes({ deviceVariable }) + SingleToBytes(damping), 1200, 7, QStringLiteral("Write Damping Value (DV%1)").arg(deviceVariable), Notify::BeforeReport }, [&] {
        requireEcho(deviceVariable, QStringLiteral("Write Device Variable Damping Value: device does not respond correct Device Variable number"));
        storeSingleUnlessNaN(3, damping);
    });
}

// --- Composite operations ---
//
// The write puts back, as the device holds them, the fields not being
// changed; when the read does not deliver them, nothing is written, since
// guessed fields would overwrite the device's settings.

void TComportHART::ChangePollingAddress(quint8& address)
{
    quint8 currentAddress = 0;
    bool loopCurrentMode = false;
    // The loop current mode is read first so that the write keeps it.
    if (!readPollingAddress(currentAddress, loopCurrentMode))
        throw Exception(CurrentLoopSettingsUnread);
    WritePollingAddress(address, loopCurrentMode);
}

void TComportHART::ChangeLoopCurrentMode(bool& loopCurrentMode)
{
    quint8 address = 0;
    bool currentMode = false;
    // The address is read first so that the write keeps it; the mode read back is not used.
    if (!readPollingAddress(address, currentMode))
        throw Exception(CurrentLoopSettingsUnread);
    WritePollingAddress(address, loopCurrentMode);
}

// The stored date goes back byte for byte, also one that is no valid date.
void TComportHART::WriteTagOrDescriptor(QString& text, bool isTag)
{
    QString tag;
    QString descriptor;
    QByteArray storedDate;
    if (!ReadStoredTagDescriptorDate(tag, descriptor, storedDate))
        throw Exception(CurrentTagDescriptorDateUnread);
    (isTag ? tag : descriptor) = text;
    const QByteArray data = packedTagDescriptor(tag, descriptor) + storedDate;
    // Set to the padded text before sending, so an undecoded answer leaves what was sent.
    text = isTag ? Padded(text, TagLength) : Padded(text, DescriptorLength);
    run(tagDescriptorDateWrite(data), [&] { text = isTag ? unpackedAt(2, 6) : unpackedAt(8, 12); });
}

void TComportHART::WriteDate(QDate& date)
{
    QString tag;
    QString descriptor;
    QByteArray storedDate;
    // The tag and descriptor are read only to be written back; the stored date bytes are dropped
    // and the new date is checked.
    if (!ReadStoredTagDescriptorDate(tag, descriptor, storedDate))
        throw Exception(CurrentTagDescriptorDateUnread);
    WriteTagDescriptorDate(tag, descriptor, date);
}

// Sent as the caller built it; the answer is neither checked nor decoded.
void TComportHART::SendDirectCommand(const QByteArray& frame, int timeoutMs, THARTFrame& answer)
{
    // The answer's two status bytes are still reported under the label "Direct Command".
    SendRequest(frame, timeoutMs, answer);
    report(answer, QStringLiteral("Direct Command"));
}

// --- The maker's device-specific commands ---

// The only command whose write is notified after its status is reported.
void TComportHART::WriteProtectionMode(quint32 passcode, bool& protect)
{
    // The answer's byte 2 is 1 when protection is on.
    run({ 200, Bytes({ protect ? 1 : 0 }) + IntToBytes(qint32(passcode), 2), 1200, 3, QStringLiteral("Write Protection Mode"), Notify::AfterReport }, [&] { protect = answerByte(2) == 1; });
}

void TComportHART::ReadProtectionMode(bool& protect)
{
    run({ 201, {}, 800, 3, QStringLiteral("Read Protection Mode") }, [&] { protect = answerByte(2) == 1; });
}

void TComportHART::WriteAlarmSelection(quint8& alarmSelection)
{
    run({ 202, Bytes({ alarmSelection }), 1200, 3, QStringLiteral("Write Alarm Selection"), Notify::BeforeReport }, [&] { alarmSelection = answerByte(2); });
}

void TComportHART::ChangePasscode(quint32 oldPasscode, quint32 newPasscode)
{
    // Old and new passcode in two bytes each; the answer is not decoded.
    run({ 204, IntToBytes(qint32(oldPasscode), 2) + IntToBytes(qint32(newPasscode), 2), 1200, ByteCount::Any(), QStringLiteral("Change Passcode"), Notify::BeforeReport });
}

void TComportHART::WriteOffset(int deviceVariable, QString& unitText, float& offset)
{
    // Device variable, unit code and a float offset, 6 data bytes.
    const QByteArray data = Bytes({ deviceVariable, UnitCode(unitText) }) + SingleToBytes(offset);
    run({ 205, data, 1200, 8, QStringLiteral("Write Offset (DV%1)").arg(deviceVariable), Notify::BeforeReport }, [&] {
        offsetFromAnswer(deviceVariable, QStringLiteral("Write Device Variable Offset: device does not respond correct Device Variable number"), unitText, offset);
    });
}

void TComportHART::ReadOffset(int deviceVariable, QString& unitText, float& offset)
{
    run({ 206, Bytes({ deviceVariable }), 800, 8, QStringLiteral("Read Offset (DV%1)").arg(deviceVariable) }, [&] {
        offsetFromAnswer(deviceVariable, QStringLiteral("Read Device Variable Offset: device does not respond correct Device Variable number"), unitText, offset);
    });
}

// Shared by the offset read and write: checks the echo, then takes the unit at byte 3 and the
// offset at byte 4.
void TComportHART::offsetFromAnswer(int deviceVariable, const QString& mismatch, QString& unitText, float& offset) const
{
    requireEcho(deviceVariable, mismatch);
    unitText = UnitName(answerByte(3));
    offset = getSingleFromAnswer(4);
}

void TComportHART::ReadDiagnostics(TDiagnosticsData& data)
{
    // 20 bytes: four single bytes and a two-byte damping length from byte 2, then three floats at
    // 8, 12 and 16. Each float may carry the not-a-number mark, which sets its flag.
    run({ 207, {}, 800, 20, QStringLiteral("Read Diagnostics Data") }, [&] {
        data.QualityQuotient = answerByte(2);
        data.StartLevel = answerByte(3);
        data.DampingLength = quint16(getIntFromAnswer(4, 2));
        data.PulseDuration = answerByte(6);
        data.PulseHeight = answerByte(7);
        data.TimeBaseIsNaN = !storeSingleUnlessNaN(8, data.PulseTimeBase);
        data.HeadTempIsNaN = !storeSingleUnlessNaN(12, data.HeadTemperature);
        data.TubeTempIsNaN = !storeSingleUnlessNaN(16, data.TubeTemperature);
    });
}

void TComportHART::ReadFirmwareVersion(TFirmware& firmware)
{
    run({ 208, {}, 800, 5, QStringLiteral("Read Firmware Version") }, [&] {
        // The three raw bytes are kept along with their dotted text, e.g. 1, 4, 0 gives "1.4.0".
        firmware.VersionBytes = Answer().Data.mid(2, 3);
        firmware.VersionText = QStringLiteral("%1.%2.%3").arg(answerByte(2)).arg(answerByte(3)).arg(answerByte(4));
    });
}

void TComportHART::WriteDeviceVariableEnable(int deviceVariable, bool enable)
{
    run({ 209, Bytes({ deviceVariable, enable ? 1 : 0 }), 800, ByteCount::Any(), QStringLiteral("Write Device Variable Enable (%1)").arg(deviceVariable), Notify::BeforeReport });
}

// The answer pairs each device-variable code with its flag.
std::array<quint8, 4> TComportHART::ReadDeviceVariableEnable()
{
    // All four flags stay 0 when the answer is not decoded.
    std::array<quint8, 4> flags {};
    run({ 210, Bytes({ 0, 1, 2, 3 }), 800, 10, QStringLiteral("Read Device Variable Enable") }, [&] {
        // Flags sit at the odd positions after each code; the codes at the even positions are not
        // checked.
        flags = { answerByte(3), answerByte(5), answerByte(7), answerByte(9) };
    });
    return flags;
}

void TComportHART::RestoreFactoryDefaults()
{
    run({ 211, {}, 1200, ByteCount::Any(), QStringLiteral("Restore Factory Defaults"), Notify::BeforeReport });
}

// The request names the maker and the probe family the defaults belong to.
void TComportHART::StoreFactoryDefaults(qint32 deviceId)
{
    // Any family other than 1, family 0 included, sends type 129.
    const int deviceType = DeviceFamily == 1 ? 128 : 129;
    // The accepted maker's ID and the type go before the three-byte device ID.
    const QByteArray data = Bytes({ KorvalManufacturerID, deviceType }) + IntToBytes(deviceId, 3);
    run({ 122, data, 1200, ByteCount::Any(), QStringLiteral("Store Factory Defaults"), Notify::BeforeReport });
}
