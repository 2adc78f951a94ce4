// Command 0: the polling search, identification at a known address, the
// life-list scan and re-identification over the long address.
#include "CommandFixture.h"
#include "util/ErrorMessage.h"

#include <QtTest>

using namespace fixture;

namespace {

// The maker's CALDEROS probe: universal revision 6, device revision 2,
// software 4, hardware byte 0x2C (revision 5), device ID 0A 0B 0C.
const char* const Calderos = "00 00 FE E3 81 05 06 02 04 2C 00 0A 0B 0C";
// A device of manufacturer 0x26 with device type 0x80 and ID 01 23 45.
const char* const Foreign = "00 00 FE 26 80 05 05 01 03 08 00 01 23 45";

// The question asked after silence at polling address 0. The texts use a lone \r as line break and
// are compared verbatim, so the program's wording and these strings must change together.
const QString ZeroQuestion = QStringLiteral("No supported HART device found on address 0! \r\rWhat do you like to do?\r");
// The message carried by ENoDevice when a search ends without a usable device.
// ConnectAtPollingAddress and addressing a forgotten device use other first sentences with the
// same NOTE part.
const QString NothingFound = QStringLiteral("No supported HART device was found.\r\rNOTE\rConnect a supported HART device to your HART Modem and\rthe HART Modem to the selected COM port.");

// The device thread's side of the search, answering the address-0 question
// with the choices given.
struct Worker : TSearchWorker
{
    // Choices is used front to back, one entry per address-0 question, so a test queues as many
    // choices as questions it expects. Texts and Questions record every call in order for later
    // comparison.
    explicit Worker(QList<int> choices = {}) : Choices(std::move(choices)) {}
    void SetStatusText(const QString& text) override { Texts << text; }
    int AskZeroRetry(const QString& content) override
    {
        Questions << content;
        // takeFirst removes the answer, so a second question within one search gets the next
        // queued choice.
        return Choices.takeFirst();
    }

    QList<int> Choices;
    QStringList Texts;
    QStringList Questions;
};

// Returns the progress texts for polling addresses 0 through last inclusive, one per poll:
// ProgressUpTo(15) yields 16 texts.
QStringList ProgressUpTo(int last)
{
    QStringList texts;
    for (int address = 0; address <= last; ++address)
        texts << QStringLiteral("Search HART device (Polling Address %1)").arg(address);
    return texts;
}

QByteArray Poll(int address)
{
    // Builds the command-0 short frame the search writes: byte 0x02, the address with bit 7 set,
    // command 0, byte count 0, then the XOR of those bytes. For address 0 that is 02 80 00 00 with
    // check byte 02^80 = 82. For address 5 it is 02 85 00 00 87.
    const QByteArray frame = QByteArray(1, char(0x02)) + char(0x80 | address) + char(0) + char(0);
    return Preambles + frame + XorOf(frame);
}

// The frames written by a search that polls every address from 0 through last without stopping.
QList<QByteArray> PollsUpTo(int last)
{
    QList<QByteArray> frames;
    for (int address = 0; address <= last; ++address)
        frames << Poll(address);
    return frames;
}

// A device without identity yet, as after construction.
struct Unidentified : Device
{
    // ForgetDevice is followed by zeroing family and universal revision, so checks on these fields
    // pass only if the call under test writes them.
    Unidentified()
    {
        hart->ForgetDevice();
        hart->DeviceFamily = 0;
        hart->UniversalRevision = 0;
    }
};

// Checks every identity field taken from the Calderos answer. The hardware byte 0x2C is 00101100,
// and its upper five bits, 00101, give revision 5. The bytes 0A 0B 0C form 0x0A0B0C. The long
// address prefix is the preambles, delimiter 0x82, manufacturer 0xE3 reduced to its low six bits
// with bit 7 set (0xA3), device type 0x81 and the three ID bytes.
void VerifyCalderosIdentity(const TComportHART& hart)
{
    QCOMPARE(hart.ManufacturerID, quint16(0xE3));
    QCOMPARE(hart.DeviceTypeCode, quint16(0x81));
    QCOMPARE(hart.DeviceFamily, quint8(2));
    QCOMPARE(hart.UniversalRevision, 6);
    QCOMPARE(hart.DeviceRevision, 2);
    QCOMPARE(hart.SoftwareRevision, 4);
    QCOMPARE(hart.HardwareRevision, 5);
    QCOMPARE(hart.DeviceID, 0x0A0B0C);
    QCOMPARE(hart.LongAddressPrefix, Preambles + Hex("82 A3 81 0A 0B 0C"));
}

} // namespace

class TestIdentification : public QObject
{
    Q_OBJECT

private slots:
    void deviceAtAddressZeroIsFoundWithoutQuestion()
    {
        Guarded([] {
            Unidentified device;
            Worker worker;
            device.port->QueueAnswer(ShortAnswer(0, Calderos));
            QVERIFY(device.hart->SearchDevice(&worker));

            // Only one poll goes out: an answer at address 0 ends the search before any question
            // or further address.
            QCOMPARE(device.port->Written, QList<QByteArray> { Hex("FF FF FF FF FF 02 80 00 00 82") });
            QVERIFY(worker.Questions.isEmpty());
            QCOMPARE(worker.Texts, ProgressUpTo(0));
            QCOMPARE(device.hart->PollingAddress, quint8(0));
            VerifyCalderosIdentity(*device.hart);
            // The search reports a single status event for the device it accepts.
            QCOMPARE(device.Events, QStringList { "status 0" });
            QCOMPARE(device.LastStatus().OperationName, QString("Search HART device (polling)"));
        });
    }

    // With CheckManufacturer not set, manufacturer 0x26 is accepted and its long address is used
    // by the next command. In the request, 0xA6 is 0x26 with bit 7 set, followed by type 0x80 and
    // ID 01 23 45. The answer's float bytes 41 20 00 00 are 10.0 in IEEE single precision.
    void foreignDeviceIsAcceptedWhileTheCheckIsOff()
    {
        Guarded([] {
            Unidentified device;
            device.port->QueueAnswer(ShortAnswer(0, Foreign));
            QVERIFY(device.hart->SearchDevice(nullptr));
            QCOMPARE(device.hart->ManufacturerID, quint16(0x26));
            QCOMPARE(device.hart->DeviceFamily, quint8(1));

            float value = 0;
            QString unit;
            device.port->QueueAnswer(Hex("FF FF FF FF FF 86 A6 80 01 23 45 01 07 00 00 2D 41 20 00 00 8D"));
            device.hart->ReadPrimaryValue(value, unit);
            QCOMPARE(Spaced(device.port->Written.last()), QString("FF FF FF FF FF 82 A6 80 01 23 45 01 00 C2"));
            QCOMPARE(value, 10.0f);
            QCOMPARE(unit, QString("meters"));
        });
    }

    void silenceAtZeroThenCancel()
    {
        Guarded([] {
            Unidentified device;
            Worker worker({ TSearchWorker::ZeroRetryCancel });
            // Nothing is queued, so address 0 stays silent. Cancelling at the question ends the
            // search with ENoDevice after that single poll.
            QCOMPARE(ErrorMessage<ENoDevice>([&] { device.hart->SearchDevice(&worker); }), NothingFound);
            QCOMPARE(worker.Questions, QStringList { ZeroQuestion });
            QCOMPARE(device.port->Written.size(), 1);
        });
    }

    // Closing the dialog answers neither button.
    void closedQuestionCancels()
    {
        Guarded([] {
            Unidentified device;
            // A value matching neither choice acts as cancel, so -1 stands for the closed dialog.
            Worker worker({ -1 });
            QCOMPARE(ErrorMessage<ENoDevice>([&] { device.hart->SearchDevice(&worker); }), NothingFound);
            QCOMPARE(device.port->Written.size(), 1);
        });
    }

    void silenceAtZeroThenRescan()
    {
        Guarded([] {
            Unidentified device;
            Worker worker({ TSearchWorker::ZeroRetryRescanZero });
            // The first poll of address 0 meets silence and the rescan's poll gets the answer, so
            // the address-0 progress text appears twice.
            device.port->QueueSilence();
            device.port->QueueAnswer(ShortAnswer(0, Calderos));
            QVERIFY(device.hart->SearchDevice(&worker));
            QCOMPARE(device.port->Written, (QList<QByteArray> { Poll(0), Poll(0) }));
            QCOMPARE(worker.Questions.size(), 1);
            QCOMPARE(worker.Texts, ProgressUpTo(0) + ProgressUpTo(0));
            QCOMPARE(device.hart->PollingAddress, quint8(0));
        });
    }

    // The answer at 5 comes late, yet within the one second of a poll.
    void silenceAtZeroThenScanSkipsTheForeignDevice()
    {
        Guarded([] {
            Unidentified device;
            // With the check on, the answer from manufacturer 0x26 at address 3 is passed over and
            // polling goes on to 4 and 5.
            device.hart->CheckManufacturer = true;
            Worker worker({ TSearchWorker::ZeroRetryScanOthers });
            device.port->QueueSilence();
            device.port->QueueSilence();
            device.port->QueueSilence();
            device.port->QueueAnswer(ShortAnswer(3, Foreign));
            device.port->QueueSilence();
            // The second argument delays the answer at address 5, which still arrives within the
            // wait of one poll.
            device.port->QueueAnswer(ShortAnswer(5, Calderos), 600);
            QVERIFY(device.hart->SearchDevice(&worker));

            // Addresses 0 through 5 and no further: the scan stops at the first accepted device.
            QCOMPARE(device.port->Written, PollsUpTo(5));
            QCOMPARE(Spaced(device.port->Written.last()), QString("FF FF FF FF FF 02 85 00 00 87"));
            QCOMPARE(worker.Texts, ProgressUpTo(5));
            QCOMPARE(worker.Questions.size(), 1);
            QCOMPARE(device.hart->PollingAddress, quint8(5));
            VerifyCalderosIdentity(*device.hart);
            QCOMPARE(device.Events, QStringList { "status 0" });     // the foreign device is not reported
        });
    }

    // Without a worker nobody is asked, so silence at 0 leads straight on to address 1.
    void withoutWorkerSilenceAtZeroGoesOn()
    {
        Guarded([] {
            Unidentified device;
            device.port->QueueSilence();
            device.port->QueueAnswer(ShortAnswer(1, Calderos));
            QVERIFY(device.hart->SearchDevice(nullptr));
            QCOMPARE(device.hart->PollingAddress, quint8(1));
        });
    }

    void nothingAnywhere()
    {
        Guarded([] {
            Unidentified device;
            Worker worker({ TSearchWorker::ZeroRetryScanOthers });
            QCOMPARE(ErrorMessage<ENoDevice>([&] { device.hart->SearchDevice(&worker); }), NothingFound);
            // All 16 addresses, 0 through 15, are polled before the search gives up and leaves the
            // object without a device.
            QCOMPARE(device.port->Written, PollsUpTo(15));
            QCOMPARE(worker.Texts, ProgressUpTo(15));
            QVERIFY(device.hart->HasNoDevice());
        });
    }

    // When devices answer but the manufacturer check rejects them all, the search ends with
    // EInconsistentException rather than ENoDevice, and no status is reported.
    void onlyForeignDevicesEndWithInconsistency()
    {
        Guarded([] {
            Unidentified device;
            device.hart->CheckManufacturer = true;
            Worker worker;
            for (int address = 0; address <= 15; ++address)
                device.port->QueueAnswer(ShortAnswer(address, Foreign));
            QCOMPARE(ErrorMessage<EInconsistentException>([&] { device.hart->SearchDevice(&worker); }),
                     QString("No supported HART device was found."));
            QCOMPARE(device.port->Written, PollsUpTo(15));
            QVERIFY(device.Events.isEmpty());
        });
    }

    void malformedIdentityEndsTheSearch()
    {
        Guarded([] {
            Unidentified device;
            // The third data byte is 0xFD instead of 0xFE. Such an answer stops the search at once
            // instead of moving to the next address.
            device.port->QueueAnswer(ShortAnswer(0, "00 00 FD E3 80 05 05 01 03 08 00 01 23 45"));
            QCOMPARE(ErrorMessage<EInconsistentException>([&] { device.hart->SearchDevice(nullptr); }),
                     QString("answer inconsistent"));
            QCOMPARE(device.port->Written.size(), 1);
        });
    }

    void identityAnswerMustFit_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Three ways an identity answer can fail: the wrong mark byte, 13 data bytes instead of
        // 14, or an answer to another command.
        QTest::newRow("mark not 254") << ShortAnswer(2, "00 00 FD E3 80 05 05 01 03 08 00 01 23 45");
        QTest::newRow("13 data bytes") << ShortAnswer(2, "00 00 FE E3 80 05 05 01 03 08 00 01 23");
        QByteArray command1 = ShortAnswer(2, Calderos);
        // In the built frame index 7 holds the command, so changing 0 to 1 flips bit 0.
        command1[7] = 1;                        // command byte
        // Flipping bit 0 of the XOR check byte keeps it consistent with the changed command byte.
        // The answer is then rejected for the command it answers, not for its check byte.
        command1[command1.size() - 1] = char(command1.back() ^ 1);
        QTest::newRow("answer to command 1") << command1;
    }

    void identityAnswerMustFit()
    {
        Guarded([] {
            QFETCH(QByteArray, answer);
            Unidentified device;
            device.port->QueueAnswer(answer);
            TDeviceIdentity identity;
            // ScanAddress raises "answer inconsistent" for every row and leaves the object without
            // a device.
            QCOMPARE(ErrorMessage<EInconsistentException>([&] { device.hart->ScanAddress(2, identity); }),
                     QString("answer inconsistent"));
            QVERIFY(device.hart->HasNoDevice());
        });
    }

    void deviceTypeAndFamily_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("deviceTypeCode");
        QTest::addColumn<int>("family");
        // The rows pin how universal revision and device type select DeviceTypeCode and
        // DeviceFamily. Revision 5 with type 0x80 gives family 1, revision 6 with 0x81 gives 2,
        // and revision 6 with 0x82 gives 0. Revision 7 combines manufacturer 0xE3 and type 0x80
        // into 0xE380, with family 0.
        QTest::newRow("revision 5, type 128") << "00 00 FE E3 80 05 05 01 03 08 00 01 23 45" << 0x80 << 1;
        QTest::newRow("revision 6, type 129") << "00 00 FE E3 81 05 06 01 03 08 00 01 23 45" << 0x81 << 2;
        QTest::newRow("revision 6, type 130") << "00 00 FE E3 82 05 06 01 03 08 00 01 23 45" << 0x82 << 0;
        QTest::newRow("revision 7, expanded type") << "00 00 FE E3 80 05 07 01 03 08 00 01 23 45" << 0xE380 << 0;
    }

    void deviceTypeAndFamily()
    {
        Guarded([] {
            QFETCH(QString, answer);
            QFETCH(int, deviceTypeCode);
            QFETCH(int, family);
            Unidentified device;
            // ConnectAtPollingAddress polls only the address already stored in PollingAddress,
            // here 4.
            device.hart->PollingAddress = 4;
            device.port->QueueAnswer(ShortAnswer(4, answer.toLatin1().constData()));
            QVERIFY(device.hart->ConnectAtPollingAddress(nullptr));
            QCOMPARE(int(device.hart->DeviceTypeCode), deviceTypeCode);
            QCOMPARE(int(device.hart->DeviceFamily), family);
            // The long address carries the low byte of the device type.
            QCOMPARE(device.hart->LongAddressPrefix, Preambles + Hex("82 A3") + char(deviceTypeCode & 0xFF) + Hex("01 23 45"));
        });
    }

    void connectAtPollingAddress()
    {
        Guarded([] {
            Unidentified device;
            device.hart->PollingAddress = 4;
            Worker worker;
            device.port->QueueAnswer(ShortAnswer(4, Calderos));
            QVERIFY(device.hart->ConnectAtPollingAddress(&worker));
            // 02 84 00 00 with check byte 02^84 = 86: a single poll at address 4.
            QCOMPARE(device.port->Written, QList<QByteArray> { Hex("FF FF FF FF FF 02 84 00 00 86") });
            QCOMPARE(worker.Texts, QStringList { "Search HART device (Polling Address 4)" });
            VerifyCalderosIdentity(*device.hart);
            QCOMPARE(device.LastStatus().OperationName, QString("Search HART device (polling)"));
        });
    }

    void connectAtPollingAddressFailures()
    {
        Guarded([] {
            Unidentified device;
            device.hart->PollingAddress = 4;
            // Silence at the stored address gives ENoDevice with "does not respond" wording,
            // unlike the search's message.
            QCOMPARE(ErrorMessage<ENoDevice>([&] { device.hart->ConnectAtPollingAddress(nullptr); }),
                     QStringLiteral("The HART device does not respond.\r\rNOTE\rConnect a supported HART device to your HART Modem and\rthe HART Modem to the selected COM port."));

            device.hart->CheckManufacturer = true;
            // With the check on, a foreign answer makes connecting end in EInconsistentException,
            // leaves no device and reports nothing.
            device.port->QueueAnswer(ShortAnswer(4, Foreign));
            QCOMPARE(ErrorMessage<EInconsistentException>([&] { device.hart->ConnectAtPollingAddress(nullptr); }),
                     QString("No supported HART device was found."));
            QVERIFY(device.hart->HasNoDevice());
            QVERIFY(device.Events.isEmpty());
        });
    }

    // The life list keeps the revisions in its row; the object takes only
    // what addresses the device, and nothing is reported.
    void scanAddressFillsTheRow()
    {
        Guarded([] {
            // Device starts identified, with manufacturer 0xE3, universal revision 5 and hardware
            // revision 0, as the checks below show. This tells what ScanAddress leaves alone.
            Device device;
            device.port->QueueAnswer(ShortAnswer(9, Calderos));
            TDeviceIdentity identity;
            device.hart->ScanAddress(9, identity);

            QCOMPARE(device.port->Written, QList<QByteArray> { Poll(9) });
            QCOMPARE(identity.ManufacturerID, quint16(0xE3));
            QCOMPARE(identity.DeviceTypeCode, quint16(0x81));
            QCOMPARE(identity.UniversalRevision, quint8(6));
            QCOMPARE(identity.DeviceRevision, quint8(2));
            QCOMPARE(identity.SoftwareRevision, quint8(4));
            QCOMPARE(identity.HardwareRevision, quint8(5));
            QCOMPARE(identity.DeviceID, 0x0A0B0C);

            // The object takes type, family, ID and long address, which are what it needs to
            // address the device. Universal and hardware revisions keep their earlier values 5 and
            // 0.
            QCOMPARE(device.hart->DeviceTypeCode, quint16(0x81));
            QCOMPARE(device.hart->DeviceFamily, quint8(2));
            QCOMPARE(device.hart->DeviceID, 0x0A0B0C);
            QCOMPARE(device.hart->LongAddressPrefix, Preambles + Hex("82 A3 81 0A 0B 0C"));
            QCOMPARE(device.hart->UniversalRevision, 5);
            QCOMPARE(device.hart->HardwareRevision, 0);
            QVERIFY(device.Events.isEmpty());
        });
    }

    void scanAddressIgnoresForeignDevices()
    {
        Guarded([] {
            Device device;
            device.hart->CheckManufacturer = true;
            device.port->QueueAnswer(ShortAnswer(9, Foreign));
            TDeviceIdentity identity;
            // 77 is a marker: a rejected device must not write into the row.
            identity.DeviceID = 77;
            QCOMPARE(ErrorMessage<ENoKORVALDeviceException>([&] { device.hart->ScanAddress(9, identity); }),
                     QString("Not a supported HART Device - Ignoring"));
            QCOMPARE(identity.DeviceID, 77);
            QCOMPARE(device.hart->ManufacturerID, quint16(0xE3));
            QCOMPARE(device.hart->UniversalRevision, 5);

            // Address 10 has nothing queued, so the scan raises ETimeoutException rather than a
            // no-device error.
            QCOMPARE(ErrorMessage<ETimeoutException>([&] { device.hart->ScanAddress(10, identity); }),
                     QString("Timeout: HART device does not respond"));
        });
    }

    // The jobs may have set the family; re-reading keeps it.
    void readUniqueIdentifierRefreshesTheIdentity()
    {
        Guarded([] {
            Device device;
            device.hart->DeviceFamily = 2;
            // Hardware byte 0x48 is 01001000, whose upper five bits give revision 9. The family
            // set before the call stays 2.
            device.Answers(0, "00 00 FE E3 80 05 06 03 07 48 00 01 23 45");
            device.hart->ReadUniqueIdentifier();
            QCOMPARE(device.port->Written, QList<QByteArray> { Request("00 00") });
            QCOMPARE(device.hart->UniversalRevision, 6);
            QCOMPARE(device.hart->DeviceRevision, 3);
            QCOMPARE(device.hart->SoftwareRevision, 7);
            QCOMPARE(device.hart->HardwareRevision, 9);
            QCOMPARE(device.hart->DeviceFamily, quint8(2));
            QCOMPARE(device.LastStatus().OperationName, QString("Read Unique Identifier"));

            device.hart->CheckManufacturer = true;
            device.Answers(0, Foreign);
            QCOMPARE(ErrorMessage<EInconsistentException>([&] { device.hart->ReadUniqueIdentifier(); }),
                     QString("No supported HART device was found."));
        });
    }

    void configChangeCounter()
    {
        Guarded([] {
            Device device;
            quint16 counter = 0;
            // This answer has 18 data bytes. The last two, 12 34, become the counter 0x1234, while
            // the revision 7 and type in the same answer do not replace the stored identity.
            device.Answers(0, "00 00 FE E3 80 05 07 09 09 48 00 01 23 45 00 00 12 34");
            device.hart->ReadConfigChangeCounter(counter);
            QCOMPARE(device.port->Written, QList<QByteArray> { Request("00 00") });
            QCOMPARE(counter, quint16(0x1234));
            QCOMPARE(device.hart->UniversalRevision, 5);          // the identity stays
            QCOMPARE(device.hart->DeviceTypeCode, quint16(0x80));
            QCOMPARE(device.LastStatus().OperationName, QString("Read Unique Identifier"));

            // A 14-byte answer has no counter, so the variable keeps 0x1234 from the first call.
            // Each call still adds an event, giving two.
            device.Answers(0, "00 00 FE E3 80 05 05 01 03 08 00 01 23 45");
            device.hart->ReadConfigChangeCounter(counter);
            QCOMPARE(counter, quint16(0x1234));
            QCOMPARE(device.Events.size(), 2);
        });
    }

    void forgottenDeviceIsNotAddressed()
    {
        Guarded([] {
            Device device;
            // After ForgetDevice, ReadPrimaryValue raises ENoDevice before any byte reaches the
            // port.
            device.hart->ForgetDevice();
            float value = 0;
            QString unit;
            QCOMPARE(ErrorMessage<ENoDevice>([&] { device.hart->ReadPrimaryValue(value, unit); }),
                     QStringLiteral("No HART device was found.\r\rNOTE\rConnect a supported HART device to your HART Modem and\rthe HART Modem to the selected COM port."));
            QVERIFY(device.port->Written.isEmpty());
        });
    }
};

QTEST_GUILESS_MAIN(TestIdentification)
#include "test_identification.moc"
