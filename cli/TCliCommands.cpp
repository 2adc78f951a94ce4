/*
 * Carries out the command of a parsed command line against the probe and turns the outcome into an
 * exit status. Run wraps runCommand and maps any escaping exception to a status and one stderr
 * line. For every command except ports, runCommand first checks the arguments, then opens a
 * TCliSession on the shared view. Except for scan, it also identifies the device before handing
 * off to one command method. The command methods drive worker jobs through session.Run and read
 * the results back from the view (its ResponseLog, life-list rows and field texts) and from the
 * thread's fields. Results go to stdout and refusals to stderr.
 */
#include "cli/TCliCommands.h"

#include "cli/TCliOptions.h"
#include "cli/TCliSession.h"
#include "cli/TReadReport.h"
#include "config/TConfigDryRun.h"
#include "link/LinkExceptions.h"
#include "link/TComPort.h"
#include "link/TComPortNames.h"
#include "link/TSerialPort.h"
#include "util/UPresentation.h"
#include "util/UUtilZahlensystem.h"
#include "worker/TConfigDeviceHART.h"
#include "worker/TConfigJobs.h"
#include "worker/TDemoMode.h"
#include "worker/TDirectCommandJob.h"
#include "worker/TDirectCommandRequest.h"
#include "worker/TLifeListJobs.h"
#include "worker/TMaintenanceJobs.h"
#include "worker/TTabJobs.h"
#include "worker/TThreadMeridal.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

// The COM numbers the port chooser offers.
constexpr int ChooserPorts = 20;

// Flushes after each line, so results reach a pipe at once and stay in order with the stderr
// lines.
void Print(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A message of the program's windows on one line: its paragraphs and line
// breaks become blanks.
QString OneLine(const QString& message)
{
    // simplified turns each run of whitespace, \r\n included, into one blank and trims the ends,
    // e.g. "Error upon opening the file:\r\n  a.ini" becomes "Error upon opening the file: a.ini".
    return message.simplified();
}

void PrintError(const QString& message)
{
    // Each error is exactly one stderr line, prefixed with the tool's name.
    std::fprintf(stderr, "meridal-cli: %s\n", qPrintable(OneLine(message)));
}

void PrintJson(const QJsonValue& value)
{
    // An array prints as a JSON array; any other value is printed as an object, so a value that is
    // not an object gives an empty object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
}

QString CodeText(quint16 code)
{
    // A zero code leaves its column empty; any other code is formatted by DecHex.
    return code != 0 ? DecHex(code, 2) : QString();
}

QStringList LifeListColumns(const TLifeListAnswer& row)
{
    // The eight columns must keep the order of LifeListHeader and LifeListKeys, because scan pairs
    // columns[i] with LifeListKeys[i] by index.
    return { QString::number(row.PollingAddress), row.Tag, CodeText(row.ManufacturerID), CodeText(row.DeviceTypeCode),
             QString::number(row.DeviceID), QStringLiteral("0x") + IntToDigits(row.Status.DeviceStatus, 16, 2), row.PVText,
             row.PercentText };
}

// Printed tab-separated as the first stdout line of a plain-text scan.
const QStringList LifeListHeader = { "Address", "Tag", "Man. ID", "Dev. Code", "Dev. ID", "Dev. Status", "PV Value",
                                     "% of Range" };
// The JSON key of each column, index for index with LifeListHeader and LifeListColumns.
const QStringList LifeListKeys = { "address", "tag", "manufacturerId", "deviceCode", "deviceId", "deviceStatus", "pv",
                                   "percentOfRange" };

// A current typed with a decimal point or a decimal comma.
float CurrentValue(const QString& text)
{
    bool ok = false;
    QString digits = text;
    // The comma is swapped for a point before parsing in the C locale, so "4,5" and "4.5" both
    // give 4.5; text that does not parse, or a non-finite result, is a usage error.
    const float current = QLocale::c().toFloat(digits.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || !qIsFinite(current))
        throw EUsage(QStringLiteral("Loop Test value is a invalid floating-point number (IEEE 754)."));
    return current;
}

void PrintRefused(const QStringList& lines, FILE* stream)
{
    // Each line gets the "refused: " prefix and is flattened, so one refusal never spans several
    // output lines.
    for (const QString& line : lines)
        std::fprintf(stream, "refused: %s\n", qPrintable(OneLine(line)));
    std::fflush(stream);
}

template <typename... Kinds>
bool IsOneOf(const std::exception& error)
{
    // A fold over the listed types: true when the error is, or derives from, any one of them.
    return (... || (dynamic_cast<const Kinds*>(&error) != nullptr));
}

// The status of the error or of the cause it carries.
TExitStatus StatusOf(const std::exception& error)
{
    if (IsOneOf<EUsage>(error))
        return ExitUsage;
    // Each listed link failure maps to status 3, e.g. an EPortLost or an ETimeoutException.
    if (IsOneOf<ECommunication, ENoDevice, ETimeoutException, EInconsistentException, EPortLost, EAlreadyOpen, EAccessDenied>(error))
        return ExitCommunication;
    // Any other error is searched through the exception it carries, if any. loadConfig wraps a
    // failure in an Exception that nests the cause, so a time-out during a load still gives 3
    // rather than 1.
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return StatusOf(cause);
    }
    // An error whose kind is found at no depth counts as a refusal, status 1.
    return ExitRefused;
}

bool Stopped(const std::exception& error)
{
    // Tests only the outer error; for a stop nested inside its wrapper, loadConfig writes
    // "Stopped." into the wrapper's text itself.
    return dynamic_cast<const ETerminateException*>(&error) != nullptr;
}

// The file a command reads, before anything is sent.
void RequireReadable(const QString& path)
{
    QFile file(path);
    // Only the open is tested here; nothing is read, and the file closes when it leaves scope.
    if (!file.open(QIODevice::ReadOnly))
        throw EUsage(QStringLiteral("Error upon opening the file:\r\n  ") + path);
}

// Where the trace goes, before anything is sent.
void RequireWritableFolder(const QString& path)
{
    // Tests the folder the trace would be written to, not the file, so a trace file that does not
    // exist yet passes; a relative "t.pcap" tests the current working folder.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw EUsage(QStringLiteral("The trace cannot be written to %1: the folder is missing or not writable.").arg(path));
}

} // namespace

// Only a reference to the options is kept, so the caller must keep them alive as long as this
// object.
TCliCommands::TCliCommands(const TCliOptions& options)
    : options(options)
{
}

TExitStatus TCliCommands::Run()
{
    try {
        return runCommand();
    } catch (const std::exception& error) {
        const TExitStatus status = StatusOf(error);
        // A stop prints "Stopped." in place of its own text.
        PrintError(Stopped(error) ? QStringLiteral("Stopped.") : QString::fromUtf8(error.what()));
        // Only a usage error adds the usage line, as a second stderr line.
        if (status == ExitUsage)
            std::fprintf(stderr, "%s\n", qPrintable(TCliOptions::UsageLine()));
        return status;
    }
}

TExitStatus TCliCommands::runCommand()
{
    // ports opens no port, so it needs neither the argument checks nor a session.
    if (options.Command == QLatin1String("ports"))
        return ports();
    // The checks run before the session exists, so a bad file, a missing --yes or an unwritable
    // trace folder fails before the port is opened or any frame is sent.
    checkArguments();
    // Constructing the session opens the port. The view is shared with it, so the jobs write their
    // results into the view that the methods below read.
    TCliSession session(options, view);
    // The direct command is refused before Identify, so outside service mode no request goes out
    // at all.
    if (options.Command == QLatin1String("command") && !session.ServiceMode())
        throw EUsage(QStringLiteral("The direct command is for service staff only (KORVALMeridal.ini: domain=dev)."));
    TExitStatus status = ExitSuccess;
    const QString& c = options.Command;
    if (c == QLatin1String("scan")) {
        // scan polls the addresses itself and needs no prior identification; every other command
        // first identifies the device, which also fills the Identification tab.
        status = scan(session);
    } else {
        session.Identify();
        if (c == QLatin1String("identify"))
            status = read(session, { TPage::Identification });
        else if (c == QLatin1String("read"))
            status = read(session, { TPage::Identification, TPage::AnalogOutput, TPage::DeviceVariables, TPage::Others,
                                     TPage::Diagnostics });
        else if (c == QLatin1String("save-config"))
            status = saveConfig(session);
        else if (c == QLatin1String("load-config"))
            status = loadConfig(session);
        else if (c == QLatin1String("compare"))
            status = compare(session);
        else if (c == QLatin1String("loop-test"))
            status = loopTest(session);
        else
            status = command(session);
    }
    // The trace is written here only when the command returned; when it throws, the session's
    // destructor writes the trace instead.
    if (!options.TracePath.isEmpty())
        session.SaveTrace();
    return status;
}

// What the command line says is checked before the probe is reached.
void TCliCommands::checkArguments() const
{
    const QString& c = options.Command;
    if (c == QLatin1String("load-config") || c == QLatin1String("compare"))
        RequireReadable(options.Arguments.first());
    if (c == QLatin1String("loop-test")) {
        // The loop test fixes the loop current, so it runs only with --yes; the warning and the
        // hint together form the usage message.
        if (!options.Yes)
            throw EUsage(TMaintenanceJobs::LoopTestWarning() + QStringLiteral(" Add --yes to go on."));
        // Parsed here only to reject a bad value early; loopTest parses it again.
        CurrentValue(options.Arguments.first());
    }
    if (!options.TracePath.isEmpty())
        RequireWritableFolder(options.TracePath);
}

TExitStatus TCliCommands::ports()
{
    // With --demo, a TDemoMode exists while the ports are tested and is destroyed on return.
    std::unique_ptr<TDemoMode> demo;
    if (options.Demo)
        demo = std::make_unique<TDemoMode>();
    // Tests COM1 to COM20 in turn and prints the display name of each one present.
    for (int comNumber = 1; comNumber <= ChooserPorts; ++comNumber) {
        if (TSerialPort::IsPresent(comNumber))
            Print(TComPortNames::DisplayName(comNumber));
    }
    return ExitSuccess;
}

TExitStatus TCliCommands::scan(TCliSession& session)
{
    // Filled by the row callback while the scan job runs, and printed once the scan is done.
    QJsonArray rows;
    if (!options.Json)
        Print(LifeListHeader.join(QLatin1Char('\t')));
    // Progress goes to stderr only when stderr is a terminal, so redirected error output holds no
    // progress text.
    view.ShowProgress = ::isatty(STDERR_FILENO);
    // Called for each row as the scan delivers it; in plain mode each row is printed at once.
    view.RowFound = [&](const TLifeListAnswer& row) {
        // Rows with manufacturer ID 0 are left out of the output.
        if (row.ManufacturerID == 0)
            return;
        const QStringList columns = LifeListColumns(row);
        if (!options.Json) {
            Print(columns.join(QLatin1Char('\t')));
            return;
        }
        QJsonObject object;
        for (int i = 0; i < columns.size(); ++i)
            object.insert(LifeListKeys[i], columns[i]);
        rows.append(object);
    };
    session.Run([&] { TLifeListJobs(session.Thread()).JobLifeListScan(); });
    // The JSON array is printed before the no-device check, so a scan that finds nothing still
    // prints an empty array and then fails.
    if (options.Json)
        PrintJson(rows);
    // Decided from the view's own rows, where a found device is a row with a non-zero manufacturer
    // ID; without such a row, ENoDevice ends the tool with status 3.
    const bool found = std::any_of(view.LifeListRows.begin(), view.LifeListRows.end(),
                                   [](const TLifeListAnswer& row) { return row.ManufacturerID != 0; });
    if (!found)
        throw ENoDevice(QStringLiteral("No HART device was found."));
    return ExitSuccess;
}

// A value the device refused to report shows the window's placeholder: the
// refusals follow on standard error, and the status says so.
TExitStatus TCliCommands::read(TCliSession& session, const QList<TPage>& pages)
{
    // The Diagnostics page is read only when the view shows and enables its tab; otherwise it is
    // also left out of the report.
    const bool diagnostics = view.Visible(TField::TabDiagnostics) && view.Enabled(TField::TabDiagnostics);
    QList<TPage> shown;
    for (const TPage page : pages) {
        if (page == TPage::Diagnostics && !diagnostics)
            continue;
        shown << page;
        // Identify in runCommand has already filled Identification, so that page is reported
        // without a new read.
        if (page == TPage::Identification)
            continue;
        // ShownPage is set before the page's read job runs.
        view.ShownPage = page;
        session.Run([&] { TabJobs(page).Read(session.Thread()); });
    }
    const TReadReport report(view);
    if (options.Json)
        PrintJson(report.Json(shown));
    else
        std::fputs(qPrintable(report.Text(shown)), stdout);
    std::fflush(stdout);
    // Refusals follow the whole report. Any line in ResponseLog makes the status 1, including a
    // line logged during Identify.
    PrintRefused(view.ResponseLog, stderr);
    return view.ResponseLog.isEmpty() ? ExitSuccess : ExitRefused;
}

TExitStatus TCliCommands::saveConfig(TCliSession& session)
{
    // The job takes its target file from the thread's ConfigFileName.
    session.Thread().ConfigFileName = options.Arguments.first();
    session.Run([&] { TConfigJobs(session.Thread()).JobSaveConfig(); });
    Print(QStringLiteral("File saved: %1").arg(options.Arguments.first()));
    return ExitSuccess;
}

// Every line the device or the load refused is printed as it happens. A
// load that cannot go on says that the probe holds part of the file.
TExitStatus TCliCommands::loadConfig(TCliSession& session)
{
    TThreadMeridal& thread = session.Thread();
    thread.ConfigFileName = options.Arguments.first();
    // Counts the lines already logged, e.g. during Identify, so that only refusals from the load
    // decide the status.
    const int logged = int(view.ResponseLog.size());
    // Each refusal goes to stdout the moment it is logged, among the load's other output.
    view.LineLogged = [](const QString& line) { PrintRefused({ line }, stdout); };
    bool loaded = false;
    try {
        session.Run([&] {
            TConfigDeviceHART device(thread);
            // Only a real load sets loaded. A dry run hands the loader a TConfigDryRun over the
            // device that prints through Print, so "File loaded" is never printed for it.
            if (!options.DryRun) {
                loaded = TConfigJobs(thread).LoadConfig(device);
                return;
            }
            TConfigDryRun dryRun(device, Print);
            TConfigJobs(thread).LoadConfig(dryRun);
        });
    } catch (const std::exception& e) {
        // A dry run writes nothing, so its errors pass through unchanged.
        if (options.DryRun)
            throw;
        const QString cause = Stopped(e) ? QStringLiteral("Stopped.") : QString::fromUtf8(e.what());
        // Nests the original error, so StatusOf still maps the cause (a time-out still gives 3),
        // while the message adds that the probe holds part of the file.
        std::throw_with_nested(Exception(cause + QStringLiteral(" The load ended before the end of the file: the probe holds part of it.")));
    }
    if (loaded)
        Print(QStringLiteral("File loaded: %1").arg(thread.ConfigFileName));
    // Status 1 when the load logged any refusal, even if it reached the end of the file.
    return view.ResponseLog.size() == logged ? ExitSuccess : ExitRefused;
}

TExitStatus TCliCommands::compare(TCliSession& session)
{
    TThreadMeridal& thread = session.Thread();
    thread.ConfigFileName = options.Arguments.first();
    session.Run([&] { TConfigJobs(thread).JobCompareConfig(); });
    // The job fills thread.Comparison, which decides between the single word equal and a
    // tab-separated table of the differing settings.
    if (!AnyDiffers(thread.Comparison)) {
        Print(QStringLiteral("equal"));
        return ExitSuccess;
    }
    Print(QStringLiteral("Key\tFile\tProbe"));
    for (const TConfigSetting& setting : thread.Comparison) {
        if (setting.Differs)
            Print(QStringList { setting.Key, setting.FileValue, setting.ProbeValue }.join(QLatin1Char('\t')));
    }
    // Differences end with status 1, as a refusal does.
    return ExitRefused;
}

TExitStatus TCliCommands::loopTest(TCliSession& session)
{
    TThreadMeridal& thread = session.Thread();
    // The current goes into the loop-test field, formatted by FormatFixed with 3, before the job
    // runs.
    view.SetText(TField::ComboBoxLoopTest, FormatFixed(CurrentValue(options.Arguments.first()), 3));
    // Counts the earlier log lines, so only the job's refusals are printed and decide the outcome.
    const int logged = int(view.ResponseLog.size());
    session.Run([&] { TMaintenanceJobs(thread).JobLoopTestSet(); });
    if (view.ResponseLog.size() > logged) {
        PrintRefused(view.ResponseLog.mid(logged), stderr);
        // After a refusal the device is asked whether the current is fixed; if so, it is released
        // before the method returns 1.
        if (thread.Device->CurrentFixed())
            TMaintenanceJobs(thread).JobLoopTestExit();
        return ExitRefused;
    }
    // Prints the value the job put into EditFixedAt, not the typed one.
    Print(QStringLiteral("Loop current fixed at %1 mA").arg(view.Text(TField::EditFixedAt)));
    holdLoopCurrent(session);
    // Clears the hold's signal handler, so a later signal goes back to stopping the thread.
    session.WhenSignalled({});
    // The release runs even when a signal ended the hold, because the hold's handler only quit the
    // loop and did not terminate the thread.
    TMaintenanceJobs(thread).JobLoopTestExit();
    // The device is asked again; a current still fixed after the release ends as an error with
    // status 1.
    if (thread.Device->CurrentFixed())
        throw Exception(TMaintenanceJobs::StillFixedText());
    Print(QStringLiteral("Loop current released"));
    return ExitSuccess;
}

void TCliCommands::holdLoopCurrent(TCliSession& session)
{
    QEventLoop hold;
    // A signal quits the hold instead of stopping the thread, so loopTest can still release the
    // current.
    session.WhenSignalled([&hold] { hold.quit(); });
    QTimer timer;
    QSocketNotifier enter(STDIN_FILENO, QSocketNotifier::Read);
    // A hold time replaces Enter: stdin is ignored and a single-shot timer ends the hold, e.g.
    // --hold 2.5 gives 2500 ms.
    if (options.HoldSeconds >= 0) {
        enter.setEnabled(false);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &hold, &QEventLoop::quit);
        timer.start(int(options.HoldSeconds * 1000));
    } else {
        Print(QStringLiteral("Press Enter to release it."));
        // A line, or the end of the input, releases the current.
        QObject::connect(&enter, &QSocketNotifier::activated, &hold, [&hold] {
            // fgets reads at most 255 characters, so a longer line leaves no newline in the buffer
            // and the hold goes on until the rest of the line arrives.
            char line[256];
            // End of input, where fgets returns null, also releases the current, so a closed stdin
            // cannot hold it forever.
            if (!std::fgets(line, sizeof line, stdin) || std::strchr(line, '\n'))
                hold.quit();
        });
    }
    // A signal that came before this point has already called quit with no loop running, so the
    // loop is not entered at all.
    if (!session.Signalled())
        hold.exec();
}

TExitStatus TCliCommands::command(TCliSession& session)
{
    TDirectCommandRequest request;
    // The device's identity comes from the Identification fields that Identify filled; only the
    // command number and the data come from the command line.
    request.ManufacturerID = view.Text(TField::EditManufacturerID);
    request.DeviceCode = view.Text(TField::EditDeviceCode);
    request.DeviceID = view.Text(TField::EditDeviceID);
    request.Command = options.Arguments.first();
    // The remaining arguments become the data, joined with blanks, e.g. "command 3" alone leaves
    // Data empty.
    request.Data = options.Arguments.mid(1).join(QLatin1Char(' '));
    request.Preambles = QStringLiteral("5");
    TThreadMeridal& thread = session.Thread();
    // A request that cannot be framed is a usage error, status 2, raised before anything is sent.
    try {
        thread.DirectCommandRequest = request.Frame();
    } catch (const Exception& e) {
        throw EUsage(e.Message());
    }
    session.Run([&] { TDirectCommandJob(thread).JobDirectCommand(); });
    // The caption and field of each answer line, printed in this order.
    const struct
    {
        const char* Caption;
        TField Field;
    } answer[] = {
        { "Command", TField::EditAnswerCommand },   { "Address", TField::EditAnswerAddress },
        { "Response Code", TField::EditResponseCode }, { "Device Status", TField::EditDeviceStatus },
        { "CheckSum", TField::EditAnswerCheckSum }, { "Data", TField::MemoAnswerData },
    };
    // Shows the framed request's bytes as the job sent them.
    Print(QStringLiteral("Request: %1").arg(HexByteList(thread.DirectCommandRequest).trimmed()));
    for (const auto& field : answer)
        Print(QStringLiteral("%1: %2").arg(QLatin1String(field.Caption), view.Text(field.Field).trimmed()));
    // Only a response code of exactly 00 counts as success; any other code gives 1.
    return view.Text(TField::EditResponseCode) == QLatin1String("00") ? ExitSuccess : ExitRefused;
}
