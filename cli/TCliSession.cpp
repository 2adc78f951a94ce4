/*
 * Sets up one session with the probe from the options and the INI file: service mode, the attempt
 * count, the port, the worker thread and, when tracing, a recorder fed by the device. The port is
 * a COM number, a device path or the demo's simulated port. Jobs go through Run, which first
 * checks whether a signal has terminated the thread. A termination signal runs the handler set
 * with WhenSignalled or, without one, terminates the thread and interrupts the device's wait.
 * SaveTrace writes the trace, or the destructor does when SaveTrace never ran.
 */
#include "cli/TCliSession.h"

#include "cli/TCliOptions.h"
#include "cli/TCliView.h"
#include "link/LinkExceptions.h"
#include "link/TComPortNames.h"
#include "link/UHartIpCapture.h"
#include "util/TIniFile.h"
#include "util/TTerminationSignals.h"
#include "util/UIniLocation.h"
#include "worker/TDemoMode.h"
#include "worker/TReadJobs.h"
#include "worker/TRegistryTool.h"
#include "worker/TThreadMeridal.h"

#include <QSaveFile>

namespace {

// A device path that no COM number names is reached under this one.
constexpr int PathComNumber = 256;
const QString SettingsKey = QStringLiteral("Settings");

// The program's own settings: the tool reads the port the program used
// last and never writes there.
int StoredComNumber()
{
    // The COM value from the program's Settings, -1 when none is stored; comNumberFor treats any
    // value below 1 as none.
    return TRegistryTool(QStringLiteral("\\Software\\KORVAL\\Meridal")).ReadIntSetting(SettingsKey, QStringLiteral("COM"), -1);
}

} // namespace

TCliSession::TCliSession(const TCliOptions& options, TCliView& view)
    : options(options)
{
    // Signals are connected before the port is opened, so one that arrives early is still noted in
    // signalled.
    QObject::connect(&terminationSignals, &TTerminationSignals::Received, [this] { takeSignal(); });
    const TIniFile ini(IniFilePath());
    serviceMode = ini.ReadString(QStringLiteral("KORVAL"), QStringLiteral("domain"), QString()) == QLatin1String("dev");
    // E.g. --attempts 5 gives 5. Without that option, the INI's NumberOfAttempts is used (3 when
    // absent), and an INI value below 1 also falls back to 3.
    int attempts = options.Attempts > 0 ? options.Attempts : ini.ReadInteger(SettingsKey, QStringLiteral("NumberOfAttempts"), 3);
    if (attempts < 1)
        attempts = 3;

    int comNumber = 0;
    if (options.Demo) {
        demo = std::make_unique<TDemoMode>();
        comNumber = TDemoMode::ComNumber;
    } else {
        comNumber = comNumberFor(options.Port);
    }
    try {
        // The factory opens the port, and any Exception becomes ECommunication, so the tool ends
        // with status 3.
        thread = std::make_unique<TThreadMeridal>([comNumber] { return std::make_unique<TComportHART>(comNumber); }, view);
    } catch (const Exception& e) {
        throw ECommunication(e.Message());
    }
    TComportHART& device = *thread->Device;
    // Only outside service mode does the device check the manufacturer.
    device.CheckManufacturer = !serviceMode;
    device.Attempts = quint32(attempts);
    thread->ConfigSeparator = ini.ReadString(SettingsKey, QStringLiteral("ConfigSeparator"), QStringLiteral(";"));
    thread->LifeListRowHandler = [](const TLifeListAnswer&) {};
    if (!options.TracePath.isEmpty())
        device.SetFrameSink([recorder = &frames](const TTracedFrame& frame) { recorder->Add(frame); });
}

TCliSession::~TCliSession()
{
    // The thread is destroyed before the trace is written.
    thread.reset();
    // Writes the trace when an exception skipped runCommand's SaveTrace; a failure here only
    // warns, because a destructor must not throw.
    if (!traceSaved && !options.TracePath.isEmpty()) {
        try {
            SaveTrace();
        } catch (const Exception& e) {
            qWarning("meridal-cli: %s", e.what());
        }
    }
}

int TCliSession::comNumberFor(const QString& port) const
{
    // E.g. "COM5" or "com 5" gives 5, a path that is COM3's device node gives 3, and any other
    // path is bound to 256.
    if (port.isEmpty()) {
        const int stored = StoredComNumber();
        if (stored < 1)
            throw EUsage(QStringLiteral("No COM port is stored yet: name one with --port."));
        return stored;
    }
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int number = port.mid(3).trimmed().toInt(&ok);
        if (!ok || number < 1)
            throw EUsage(QStringLiteral("\"%1\" is no COM port.").arg(port));
        return number;
    }
    for (int number = 1; number < PathComNumber; ++number) {
        if (TComPortNames::DevicePath(number) == port)
            return number;
    }
    // A path that no COM number names is registered under 256, and the port is then reached by
    // that number.
    TComPortNames::SetOverride(PathComNumber, port);
    return PathComNumber;
}

void TCliSession::Identify()
{
    Run([this] {
        // Address -1 means the polling search; a given address is selected directly and must
        // answer.
        if (options.Address < 0) {
            TReadJobs(*thread).JobIdentifySearch();
            return;
        }
        if (!thread->SelectDevice(options.Address))
            throw ENoDevice(QStringLiteral("No supported HART device answers at polling address %1.").arg(options.Address));
        TReadJobs(*thread).JobIdentifyAddressed();
    });
}

void TCliSession::Run(const std::function<void()>& job)
{
    // A signal taken between jobs stops the next job before it starts.
    thread->CheckTerminated();
    job();
}

void TCliSession::WhenSignalled(std::function<void()> handler)
{
    whenSignalled = std::move(handler);
}

void TCliSession::takeSignal()
{
    // signalled is set even when a handler takes over, so holdLoopCurrent can tell that a signal
    // came before its loop started.
    signalled = true;
    if (whenSignalled) {
        whenSignalled();
        return;
    }
    if (thread) {
        // Terminate marks the thread, and InterruptWait breaks off a wait on the device, so the
        // running job stops at its next step.
        thread->Terminate();
        thread->Device->InterruptWait();
    }
}

void TCliSession::SaveTrace()
{
    // Set before writing, so the destructor does not retry a save that failed.
    traceSaved = true;
    QSaveFile file(options.TracePath);
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial capture.
    if (file.open(QIODevice::WriteOnly) && file.write(HartIpCapture(frames.Frames())) >= 0 && file.commit())
        return;
    throw Exception(QStringLiteral("The trace was not written: %1\r\r%2").arg(options.TracePath, file.errorString()));
}
