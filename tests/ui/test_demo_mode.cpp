// Demo mode: the program against the simulator program, with settings of its own.
#include "ui/TFormCOMPortChooser.h"
#include "ui/TMeridalProgram.h"
#include "worker/TRegistryTool.h"
#include "worker/TThreadMeridal.h"

#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The process whose command line names this link: the simulator serving it.
qint64 SimulatorServing(const QString& link)
{
    // Each numeric /proc entry is a process whose cmdline holds its arguments split by NUL bytes,
    // so the link must equal one whole argument. Entries that can't be opened are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(QFile::encodeName(link)))
            return entry.toLongLong();
    }
    // 0 means no process names the link; the caller checks for a positive id.
    return 0;
}

bool Running(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": a zombie has ended, only nobody collected it.
    const QByteArray line = status.readAll();
    // The state letter sits two bytes after the last ')', past the space: for "42 (sim) S 1 ..."
    // that is "S". The last ')' is used because the bracketed name may hold one. An unreadable
    // stat file, as after the process is collected, counts as not running.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class TestDemoMode : public QObject
{
    Q_OBJECT

private slots:
    void demoFindsASimulatedTivernProbeAndLeavesTheUsersSettingsAlone()
    {
        TMeridalProgram::SetUpApplication();
        QTemporaryDir settings;
        // Points the user-scope native store at the temporary directory before any store is
        // opened, so no real settings are read or written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        TRegistryTool users(TFormMain::TPlaces().RegistryBasePath);
        users.WriteSetting(QStringLiteral("Settings"), QStringLiteral("COM"), QStringLiteral("7"));

        {
            // The inner scope ends the program before the stores are read, so what it writes on
            // the way out is there for the checks.
            TMeridalProgram::TOptions options;
            options.Demo = true;
            options.SimulatorProgram = QStringLiteral(MERIDAL_SIM_PROGRAM);
            options.Places.IniPath = settings.filePath(QStringLiteral("none.ini"));
            TMeridalProgram program(options);
            program.FormMain().show();
            // Waits up to 30 s for the device thread to exist, be suspended and have identified
            // the simulated probe.
            QTRY_VERIFY_WITH_TIMEOUT(DeviceThread && DeviceThread->Suspended() && DeviceThread->Identified, 30000);
            QCOMPARE(program.FormMain().Controls().EditDeviceCode->text(), QString("128 (0x80)"));
            // Nobody takes the simulated probe for a real one.
            QCOMPARE(program.FormMain().windowTitle(), QStringLiteral("KORVAL Meridal V" MERIDAL_VERSION " [Demo: simulated probe]"));
            program.FormMain().close();
        }
        QCOMPARE(users.ReadSetting(QStringLiteral("Settings"), QStringLiteral("COM"), QString()), QString("7"));
        // The form position must go to the demo store only, so the user's store still returns the
        // default "none".
        QCOMPARE(users.ReadSetting(QStringLiteral("Forms"), QStringLiteral("FormMain.Top"), QStringLiteral("none")), QString("none"));
        TRegistryTool demo(QStringLiteral("\\Software\\KORVAL\\Meridal Demo"));
        QCOMPARE(demo.ReadSetting(QStringLiteral("Settings"), QStringLiteral("COM"), QString()), QString("1"));
        QVERIFY(demo.ReadSetting(QStringLiteral("Forms"), QStringLiteral("FormMain.Top"), QString()) != QString());
    }

    void simulatorEndsWithAKilledProgram()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child's settings land in the temporary home, and the offscreen platform lets it
        // start without a display.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(MERIDAL_PROGRAM), { QStringLiteral("--demo") });
        QVERIFY(program.waitForStarted());
        const QString link = QDir::temp().filePath(QStringLiteral("meridal-demo-%1").arg(program.processId()));
        // The program names its link after its own process id; the test waits up to 20 s for it to
        // appear.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(link), 20000);
        const qint64 simulator = SimulatorServing(link);
        QVERIFY(simulator > 0);

        // Killed outright: no destructor, no handler of the program runs.
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(10000));
        // The simulator gets up to 10 s to notice its program is gone; a zombie counts as ended.
        const bool ended = QTest::qWaitFor([simulator] { return !Running(simulator); }, 10000);
        // Ended here so a failing run leaves no simulator behind; QVERIFY comes after because it
        // returns from the slot.
        if (!ended)
            ::kill(pid_t(simulator), SIGTERM);
        QVERIFY(ended);
    }
};

QTEST_MAIN(TestDemoMode)
#include "test_demo_mode.moc"
