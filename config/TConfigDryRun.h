#pragma once

#include "config/TConfigDevice.h"

#include <functional>
#include <optional>

// A load that writes nothing: every write is reported as the line `planned`
// receives instead ("would write Tag: T1"), every read goes to the device
// unless the load has planned that value already, so that the load's checks,
// refusals and later writes are those of a real one.
class TConfigDryRun : public TConfigDevice
{
public:
    using TPlanned = std::function<void(const QString& line)>;

    TConfigDryRun(TConfigDevice& device, TPlanned planned);

    void CheckTerminated() override;
    void ShowStatus(const QString& text) override;
    void LogLine(const QString& text) override;

    void ChangePollingAddress(quint8 address) override;
    void ChangeLoopCurrentMode(bool mode) override;
    void WriteTagOrDescriptor(const QString& text, bool isTag) override;
    void WriteDate(const QDate& date) override;
    void WriteLongTag(const QString& text) override;
    void WriteMessage(const QString& text) override;
    void WriteFinalAssemblyNumber(qint32 number) override;
    TPVLimits ReadPVLimits() override;
    TPVRange ReadPVRange() override;
    void WritePVRange(const QString& unit, float upper, float lower) override;
    void WriteAlarmSelection(quint8 code) override;
    void WriteDeviceVariableEnable(int deviceVariable, bool enable) override;
    void WriteDeviceVariableUnits(int deviceVariable, const QString& unit) override;
    QString ReadOffsetUnit(int deviceVariable) override;
    void WriteOffset(int deviceVariable, const QString& unit, float offset) override;
    void WriteDampingValue(int deviceVariable, float damping) override;
    TAssignments ReadVariableAssignments() override;
    void WriteVariableAssignments(const TAssignments& assignments) override;
    void WriteProtectionMode(quint16 passcode, bool protect) override;

private:
    void plan(const QString& what, const QString& value);

    TConfigDevice& device;
    TPlanned planned;
    std::optional<TPVRange> plannedRange;
    std::optional<TAssignments> plannedAssignments;
};
