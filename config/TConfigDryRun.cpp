#include "config/TConfigDryRun.h"

#include "commands/UUnits.h"
#include "config/UConfigValues.h"
#include "util/UPresentation.h"

namespace {

// Every planned number shows three decimals, the same precision the comparison of settings uses to
// judge numbers.
QString Number(float value)
{
    return FormatFixed(value, 3);
}

} // namespace

// `device` is held by reference and must outlive the dry run; the callback is moved in.
TConfigDryRun::TConfigDryRun(TConfigDevice& device, TPlanned planned)
    : device(device)
    , planned(std::move(planned))
{
}

// The single sink for all writes: ("Tag", "T1") becomes "would write Tag: T1".
void TConfigDryRun::plan(const QString& what, const QString& value)
{
    planned(QStringLiteral("would write %1: %2").arg(what, value));
}

// These three pass straight through, so interruption, status and log behave as in a real load.
void TConfigDryRun::CheckTerminated() { device.CheckTerminated(); }
void TConfigDryRun::ShowStatus(const QString& text) { device.ShowStatus(text); }
void TConfigDryRun::LogLine(const QString& text) { device.LogLine(text); }

void TConfigDryRun::ChangePollingAddress(quint8 address)
{
    plan(QStringLiteral("Polling Address"), QString::number(address));
}

void TConfigDryRun::ChangeLoopCurrentMode(bool mode)
{
    plan(QStringLiteral("Loop Current Mode"), BoolText(mode));
}

void TConfigDryRun::WriteTagOrDescriptor(const QString& text, bool isTag)
{
    plan(isTag ? QStringLiteral("Tag") : QStringLiteral("Descriptor"), text);
}

void TConfigDryRun::WriteDate(const QDate& date)
{
    plan(QStringLiteral("Date"), DateText(date));
}

void TConfigDryRun::WriteLongTag(const QString& text)
{
    plan(QStringLiteral("Long Tag"), text);
}

void TConfigDryRun::WriteMessage(const QString& text)
{
    plan(QStringLiteral("Message"), text);
}

void TConfigDryRun::WriteFinalAssemblyNumber(qint32 number)
{
    plan(QStringLiteral("Final Assem. No."), QString::number(number));
}

// No write plans limits, so they always come from the device.
TConfigDevice::TPVLimits TConfigDryRun::ReadPVLimits() { return device.ReadPVLimits(); }
TConfigDevice::TPVRange TConfigDryRun::ReadPVRange()
{
    // Once WritePVRange has run in this dry run, reads return that planned range instead of asking
    // the device.
    return plannedRange ? *plannedRange : device.ReadPVRange();
}

void TConfigDryRun::WritePVRange(const QString& unit, float upper, float lower)
{
    // The result is left unused; only the call's effect on the unit counts here.
    UnitCode(unit);
    plannedRange = TPVRange { unit, upper, lower };
    // The lower bound comes first although it is the last argument: lower 0, upper 3 and unit
    // "meters" give "<0> meters to <3> meters" with each number at three decimals.
    plan(QStringLiteral("PV Range"), QStringLiteral("%1 %3 to %2 %3").arg(Number(lower), Number(upper), unit));
}

void TConfigDryRun::WriteAlarmSelection(quint8 code)
{
    plan(QStringLiteral("PV Alarm Selection"), AlarmSelectionText(code));
}

void TConfigDryRun::WriteDeviceVariableEnable(int deviceVariable, bool enable)
{
    plan(QStringLiteral("DV%1 enabled").arg(deviceVariable), BoolText(enable));
}

void TConfigDryRun::WriteDeviceVariableUnits(int deviceVariable, const QString& unit)
{
    UnitCode(unit);
    plan(QStringLiteral("DV%1 Unit").arg(deviceVariable), unit);
}

// Offsets keep no planned state, so this reads the device even after a planned offset.
QString TConfigDryRun::ReadOffsetUnit(int deviceVariable) { return device.ReadOffsetUnit(deviceVariable); }

void TConfigDryRun::WriteOffset(int deviceVariable, const QString& unit, float offset)
{
    UnitCode(unit);
    plan(QStringLiteral("DV%1 Offset").arg(deviceVariable), Number(offset) + QLatin1Char(' ') + unit);
}

void TConfigDryRun::WriteDampingValue(int deviceVariable, float damping)
{
    plan(QStringLiteral("DV%1 Damping").arg(deviceVariable), DampingText(damping));
}

TConfigDevice::TAssignments TConfigDryRun::ReadVariableAssignments()
{
    // Like the range: planned assignments win over the device once written.
    return plannedAssignments ? *plannedAssignments : device.ReadVariableAssignments();
}

void TConfigDryRun::WriteVariableAssignments(const TAssignments& assignments)
{
    plannedAssignments = assignments;
    // The first four entries are reported as PV, SV, TV and QV in that order.
    plan(QStringLiteral("PV, SV, TV, QV"), QStringLiteral("codes %1, %2, %3, %4")
                                               .arg(assignments[0])
                                               .arg(assignments[1])
                                               .arg(assignments[2])
                                               .arg(assignments[3]));
}

// Only the protect flag appears in the line; the passcode is not shown.
void TConfigDryRun::WriteProtectionMode(quint16, bool protect)
{
    plan(QStringLiteral("Protection Mode"), BoolText(protect));
}
