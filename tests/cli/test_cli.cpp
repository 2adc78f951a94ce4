// meridal-cli as a script or a production line runs it: command lines
// against a simulated probe, their exit status, what they print, and what
// reached the probe.
#include "TSimBus.h"
#include "support/FileBytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// MERIDAL_CLI and MERIDAL_FIXTURES must be defined by the build.
const QString Cli = QStringLiteral(MERIDAL_CLI);
const QString DemoProbeFile = QStringLiteral(MERIDAL_FIXTURES "/demo-probe.csv");
// writesSent counts any logged exchange with one of these command numbers; all others count as
// reads.
const QList<int> WriteCommands = { 6, 17, 18, 19, 22, 35, 40, 44, 51, 53, 55, 122, 200, 202, 204, 205, 209 };

struct Result
{
    // Stays -1 when the tool does not finish in time or does not exit normally.
    int Status = -1;
    QStringList Out;
    QString Err;
};

// A file's lines without the moment of saving.
QList<QByteArray> WithoutSaveDate(const QByteArray& content)
{
    // A trailing newline leaves an empty last piece; both sides split the same way, so the
    // comparison holds.
    QList<QByteArray> lines = content.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("SaveDate;"); });
    return lines;
}

// Numbers are typed, shown and saved with a decimal comma there.
const QString DecimalComma = QStringLiteral("de_DE.UTF-8");

// The checked-in save of the demo probe as the window writes it under a
// locale with a decimal comma.
QByteArray DemoProbeWithDecimalComma()
{
    // Only a digit, a point, exactly three digits and a space change: "1.250 meters" becomes
    // "1,250 meters".
    static const QRegularExpression number(QStringLiteral("(\\d)\\.(\\d{3}) "));
    return QString::fromLatin1(Content(DemoProbeFile)).replace(number, QStringLiteral("\\1,\\2 ")).toLatin1();
}

bool ContainsMatch(const QStringList& lines, const QString& pattern)
{
    // The pattern may match anywhere in a line unless it is anchored with ^ or $.
    return !lines.filter(QRegularExpression(pattern)).isEmpty();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test case, holding the simulated link and every written file.
    QTemporaryDir folder;
    // The bus lives across all tests; init resets it before each one.
    std::unique_ptr<TSimBus> bus;

    QString path(const QString& name) const { return folder.filePath(name); }

    QStringList onProbe(const QStringList& arguments) const
    {
        // --port comes before the command's own arguments.
        return QStringList { "--port", bus->LinkPath() } + arguments;
    }

    // Runs the tool to its end under the locale; `program` is the built one unless given.
    static Result run(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"),
                      const QString& program = Cli)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the tool's decimal separator follows
        // `locale`.
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // The tool gets end of input at once, so a prompt reading standard input does not wait for
        // the test.
        process.closeWriteChannel();
        Result result;
        // After 60 seconds the result keeps Status -1 and no output.
        if (!process.waitForFinished(60000))
            return result;
        result.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Blank lines are dropped, so expected lists hold only non-empty lines.
        result.Out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.Err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QList<int> writesSent() const
    {
        QList<int> writes;
        for (const TSimExchange& exchange : bus->Log()) {
            if (WriteCommands.contains(exchange.Command))
                writes << exchange.Command;
        }
        return writes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // The simulated link is created inside the temporary folder.
        bus = std::make_unique<TSimBus>(path("link"));
        bus->AddDevice(TSimDeviceState::Tivern());
        bus->Start();
    }

    void init()
    {
        bus->ClearFaults();
        // Restoring the probe's starting state keeps a write in one test from reaching the next.
        bus->ModifyDevice(0, [](TSimDeviceState& probe) { probe = TSimDeviceState::Tivern(); });
        bus->ClearLog();
    }

    // One command line each, on a probe that refuses one command (response
    // code 32 "Busy") or none: its status, lines it must print (patterns) and
    // a text its error output must hold.
    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("refusedCommand");
        QTest::addColumn<bool>("onProbe");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");

        // Accepts either decimal separator in the scan line.
        const QString number = QStringLiteral("[.,]");
        QTest::newRow("identify") << QStringList { "identify" } << 0 << true << 0
                                  << QStringList { "^Identification$", "^  Tag: TIVERN  $", "^  Device ID: 658188$",
                                                   "^  Manufacturer ID: 227 \\(0xE3\\)$" }
                                  << QString();
        // One attempt: the silent addresses cost a time-out each.
        QTest::newRow("scan") << QStringList { "--attempts", "1", "scan" } << 0 << true << 0
                              << QStringList { "^Address\tTag\t", "^0\tTIVERN  \t227 \\(0xE3\\)\t128 \\(0x80\\)\t658188\t0x00\t1"
                                                                      + number + "250 meters\t" }
                              << QString();
        // --demo needs no port, so this row runs without the probe.
        QTest::newRow("ports, demo") << QStringList { "--demo", "ports" } << 0 << false << 0
                                     << QStringList { "^COM1 \\(.*meridal-demo-\\d+\\)$" } << QString();
        QTest::newRow("loop test unconfirmed") << QStringList { "loop-test", "12" } << 0 << true << 2 << QStringList()
                                               << "It is strongly recommended to remove the HART device from automatic "
                                                  "process control when doing the Loop Test!";
        QTest::newRow("command outside dev") << QStringList { "command", "1" } << 0 << true << 2 << QStringList()
                                             << "(KORVALMeridal.ini: domain=dev)";
        QTest::newRow("unknown command") << QStringList { "bogus" } << 0 << false << 2 << QStringList()
                                         << "meridal-cli: Unknown command \"bogus\".\nUsage: meridal-cli [--port PORT]";
        QTest::newRow("address out of range") << QStringList { "--address", "16", "identify" } << 0 << false << 2
                                              << QStringList() << "--address takes a number from 0 to 15";
        QTest::newRow("identify, a read refused") << QStringList { "identify" } << 13 << true << 1
                                                  << QStringList { "^  Tag: $" } << "refused: Cmd: 13: ";
        QTest::newRow("loop test refused") << QStringList { "loop-test", "50", "--yes", "--hold", "0" } << 40 << true << 1
                                           << QStringList() << "refused: Cmd: 40: ";
        QTest::newRow("option of another command") << QStringList { "--dry-run", "loop-test", "4", "--yes" } << 0 << true
                                                    << 2 << QStringList() << "--dry-run applies to load-config only.";
        QTest::newRow("compare with an empty file") << QStringList { "compare", "/dev/null" } << 0 << true << 1
                                                    << QStringList() << "The file holds no setting to compare: /dev/null";
        QTest::newRow("absent port") << QStringList { "--port", "/nonexistent/ttyHART", "identify" } << 0 << false << 3
                                     << QStringList() << "meridal-cli: Cannot open COM256 (/nonexistent/ttyHART):";
    }

    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, refusedCommand);
        QFETCH(bool, onProbe);
        // 0 means no refusal; otherwise the probe answers that command with response code 32.
        if (refusedCommand != 0)
            bus->AddFault(TSimFault(TSimFault::TKind::ResponseCode).OnCommand(refusedCommand).WithValue(32));
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        // The local `onProbe` hides the member function, hence `this->`.
        const Result result = run(onProbe ? this->onProbe(arguments) : arguments);
        QVERIFY2(result.Status == status, qPrintable(QStringLiteral("status %1: %2").arg(result.Status).arg(result.Err)));
        for (const QString& line : lines)
            QVERIFY2(ContainsMatch(result.Out, line), qPrintable(line + QStringLiteral(" in\n") + result.Out.join('\n')));
        if (error.isEmpty())
            QCOMPARE(result.Err, QString());
        else
            QVERIFY2(result.Err.contains(error), qPrintable(result.Err));
        // Error output has no line without an error, two for status 2 (message plus usage line, as
        // in "Unknown command" then "Usage:") and one otherwise.
        QCOMPARE(result.Err.count(QLatin1Char('\n')), error.isEmpty() ? 0 : status == 2 ? 2 : 1);
    }

    void readAsJson()
    {
        // JSON numbers have a decimal point whatever the locale.
        const Result result = run(onProbe({ "--json", "read" }), DecimalComma);
        QCOMPARE(result.Status, 0);
        // Output lines are rejoined, since blank lines were dropped when splitting.
        const QJsonObject read = QJsonDocument::fromJson(result.Out.join('\n').toUtf8()).object();
        // QJsonObject returns its keys sorted.
        QCOMPARE(read.keys(), QStringList({ "analogOutput", "deviceVariables", "diagnostics", "identification", "others" }));
        QCOMPARE(read["identification"]["deviceId"].toDouble(), 658188.0);
        QCOMPARE(read["identification"]["tag"].toString(), QString("TIVERN  "));
        QCOMPARE(read["analogOutput"]["pvUpperRange"].toDouble(), 3.0);
        QCOMPARE(read["analogOutput"]["pvUpperRangeUnit"].toString(), QString("meters"));
        QCOMPARE(read["deviceVariables"]["dv0Damping"].toDouble(), 1.0);
        QCOMPARE(read["analogOutput"]["primaryVariable"].toDouble(), 1.25);
        // The UTF-8 bytes of the degree sign followed by C.
        QCOMPARE(read["deviceVariables"]["dv2Unit"].toString(), QString::fromUtf8("\xc2\xb0" "C"));
        QCOMPARE(read["others"]["protectionMode"].toBool(), false);
        QCOMPARE(read["diagnostics"]["firmwareVersion"].toString(), QString("3.1.0"));
    }

    // The file equals the window's save of the demo probe but for the
    // moment; the trace holds the session's frames.
    void saveConfigWritesTheWindowsFile()
    {
        const QString file = path("saved.csv");
        const QString trace = path("saved.pcap");
        const Result result = run(onProbe({ "--trace", trace, "save-config", file }), DecimalComma);
        QVERIFY2(result.Status == 0, qPrintable(result.Err));
        QCOMPARE(result.Out, QStringList { "File saved: " + file });
        QCOMPARE(WithoutSaveDate(Content(file)), WithoutSaveDate(DemoProbeWithDecimalComma()));
        // The pcap file header's magic in little-endian byte order.
        QVERIFY(Content(trace).startsWith(QByteArray::fromHex("d4c3b2a1")));
        // A 24-byte file header plus a 16-byte record header per logged exchange; more than that
        // means the records carry data.
        QVERIFY(Content(trace).size() > 24 + 16 * bus->Log().size());
    }

    // A golden file into a probe that differs, then the comparison; one
    // line changed afterwards is named. Numbers with a decimal comma.
    void loadThenCompare()
    {
        const QString golden = path("golden.csv");
        // The golden file changes the tag and writes a range value in short form, "0,5 meters".
        const QByteArray content = DemoProbeWithDecimalComma().replace("Tag;TIVERN  ", "Tag;LINE-7").replace("0,000 meters", "0,5 meters");
        Write(golden, content);
        Result result = run(onProbe({ "load-config", golden }), DecimalComma);
        QVERIFY2(result.Status == 0, qPrintable(result.Err + result.Out.join('\n')));
        QCOMPARE(result.Out, QStringList { "File loaded: " + golden });
        // The probe holds the tag padded with spaces to eight characters.
        QCOMPARE(bus->Device(0).Configuration.Tag, QByteArray("LINE-7  "));
        result = run(onProbe({ "compare", golden }), DecimalComma);
        // "0,5 meters" equals the probe's "0,500 meters" because numbers are compared at three
        // decimals.
        QCOMPARE(result.Out, QStringList { "equal" });
        QCOMPARE(result.Status, 0);

        Write(golden, QByteArray(content).replace("DV1 Damping;1,000 seconds", "DV1 Damping;2,5 seconds"));
        result = run(onProbe({ "compare", golden }), DecimalComma);
        // Only the header and the differing row are printed, and the status is then 1.
        QCOMPARE(result.Out, QStringList({ "Key\tFile\tProbe", "DV1 Damping\t2,5 seconds\t1,000 seconds" }));
        QCOMPARE(result.Status, 1);
    }

    void dryRunWritesNothing()
    {
        const QString golden = path("dry.csv");
        // Polling address 16 lies outside 0 to 15.
        Write(golden, Content(DemoProbeFile).replace("Tag;TIVERN  ", "Tag;DRY").replace("Polling Address;0", "Polling Address;16"));
        const Result result = run(onProbe({ "load-config", golden, "--dry-run" }));
        // The refusal gives status 1, yet the Tag line is still planned; reads reach the probe but
        // no write command does.
        QCOMPARE(result.Status, 1);
        QVERIFY(result.Out.contains("would write Tag: DRY"));
        QVERIFY(result.Out.contains("refused: Polling Address greater than 15"));
        QVERIFY(!ContainsMatch(result.Out, "would write Polling Address"));
        QVERIFY(!bus->Log().isEmpty());
        QCOMPARE(writesSent(), QList<int>());
    }

    void sigtermReleasesTheLoopCurrent()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), DecimalComma);
        process.setProcessEnvironment(environment);
        process.start(Cli, onProbe({ "loop-test", "12,5", "--yes" }));
        // Waits up to 20 seconds for the prompt, while the loop current is held.
        QVERIFY(QTest::qWaitFor([&] { return process.readAllStandardOutput().contains("Press Enter"); }, 20000));
        QVERIFY(bus->Device(0).FixedCurrentMode);
        // "12,5" under the decimal-comma locale reaches the probe as 12.5.
        QCOMPARE(bus->Device(0).FixedCurrent, 12.5f);
        // On Unix this sends SIGTERM; the tool must leave fixed-current mode before exiting with
        // status 0.
        process.terminate();
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!bus->Device(0).FixedCurrentMode);
    }

    void directCommandInServiceMode()
    {
        QTemporaryDir service;
        // The ini sits next to the copied program; with domain=dev the command subcommand runs,
        // which the built tool refuses with status 2.
        const QString program = service.filePath("meridal-cli");
        QVERIFY(QFile::copy(Cli, program));
        Write(service.filePath("KORVALMeridal.ini"), "[KORVAL]\ndomain=dev\n");
        const Result result = run(onProbe({ "command", "13" }), QStringLiteral("C.UTF-8"), program);
        QVERIFY2(result.Status == 0, qPrintable(result.Err));
        QVERIFY(result.Out.contains("Command: 13"));
        QVERIFY(result.Out.contains("Response Code: 00"));
        QVERIFY2(result.Out.contains("Request: FF FF FF FF FF 82 A3 80 0A 0B 0C 0D 00 A1"), qPrintable(result.Out.join('\n')));
    }

    // A port someone holds, and a probe that stays silent: the status of a
    // communication failure and the program's message.
    void communicationFailures()
    {
        {
            // Holding the port keeps the tool from opening it; the scope ends before the second
            // case, releasing it.
            QSerialPort holder(bus->LinkPath());
            QVERIFY(holder.open(QIODevice::ReadWrite));
            const Result result = run(onProbe({ "identify" }));
            QCOMPARE(result.Status, 3);
            QVERIFY2(result.Err.endsWith(") is already open.\n"), qPrintable(result.Err));
        }
        bus->AddFault(TSimFault(TSimFault::TKind::NoAnswer));
        // With one attempt, a single time-out ends the identify.
        const Result result = run(onProbe({ "--address", "0", "--attempts", "1", "identify" }));
        QCOMPARE(result.Status, 3);
        QVERIFY2(result.Err.startsWith("meridal-cli: The HART device does not respond."), qPrintable(result.Err));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
