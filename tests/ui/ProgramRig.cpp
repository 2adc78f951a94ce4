/*
 * Builds a throwaway setup for driving the whole program against a simulated bus. A temporary
 * directory holds the settings path, the ini file and the bus's link, and ComNumber is mapped onto
 * that link. Start brings the bus up, builds the program and lets its port chooser see only
 * PresentPorts. StartWith adds one device, stores the COM number and waits until the device thread
 * reports it identified. Teardown releases the program before stopping the bus.
 */
#include "ProgramRig.h"

#include "link/TComPortNames.h"
#include "ui/TFormCOMPortChooser.h"
#include "worker/TRegistryTool.h"
#include "worker/TThreadMeridal.h"

#include <QLineEdit>
#include <QSettings>
#include <QtTest>

namespace {

QString LinkIn(const QTemporaryDir& directory)
{
    return directory.filePath(QStringLiteral("ttyHART"));
}

} // namespace

// directory is read in bus's initializer, so the header must declare it before bus.
ProgramRig::ProgramRig(const QByteArray& ini)
    : bus(LinkIn(directory))
{
    // QSettings applies a path only to objects created afterwards, so this runs before the program
    // or the rig open any settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.filePath(QStringLiteral("settings")));
    QFile iniFile(directory.filePath(QStringLiteral("KORVALMeridal.ini")));
    iniFile.open(QIODevice::WriteOnly);
    iniFile.write(ini);
    iniFile.close();
    // Requests for ComNumber are sent to the bus's link file in the temporary directory.
    TComPortNames::SetOverride(ComNumber, bus.LinkPath());
}

ProgramRig::~ProgramRig()
{
    // The program is destroyed while the bus still serves the link, then the bus stops.
    program.reset();
    bus.Stop();
}

void ProgramRig::Store(const QString& subkey, const QString& valueName, const QString& text)
{
    TRegistryTool(TFormMain::TPlaces().RegistryBasePath).WriteSetting(subkey, valueName, text);
}

QString ProgramRig::Stored(const QString& subkey, const QString& valueName)
{
    return TRegistryTool(TFormMain::TPlaces().RegistryBasePath).ReadSetting(subkey, valueName, QStringLiteral("<none>"));
}

void ProgramRig::Start()
{
    bus.Start();
    TMeridalProgram::TOptions options;
    options.Places.IniPath = directory.filePath(QStringLiteral("KORVALMeridal.ini"));
    program = std::make_unique<TMeridalProgram>(options);
    const QList<int> present = PresentPorts;
    // present is a copy taken at Start, so later changes to PresentPorts do not reach the chooser.
    program->FormCOMPortChooser().SetPortTest([present](int comNumber) { return present.contains(comNumber); });
    program->FormMain().show();
}

bool ProgramRig::StartWith(const TSimDeviceState& probe)
{
    bus.AddDevice(probe);
    Store(QStringLiteral("Settings"), QStringLiteral("COM"), QString::number(ComNumber));
    Start();
    return WaitUntilIdentified();
}

bool ProgramRig::WaitUntilIdentified()
{
    // Identified is the thread's own field: read it only while the thread is parked.
    return QTest::qWaitFor([] { return DeviceThread && DeviceThread->Suspended() && DeviceThread->Identified; }, 30000);
}

bool ProgramRig::WaitUntilIdle()
{
    // Returns false if the device thread is not parked within 30000 ms.
    return QTest::qWaitFor([] { return DeviceThread && DeviceThread->Suspended(); }, 30000);
}
