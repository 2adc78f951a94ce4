/*
 * Pairs every status flag with the check box that shows it and a test of a decoded device status.
 * StatusFlagSet finds a box's entry by linear search and applies its test.
 */
#include "worker/TStatusFlags.h"

#include "commands/TDeviceStatus.h"
#include "util/Exceptions.h"

namespace {

template <int Bit>
bool FieldDeviceBit(const TDeviceStatus& status)
{
    // Bit 5, for example, tests the mask 0x20 of the device status byte.
    return (status.DeviceStatus & (1u << Bit)) != 0;
}

} // namespace

// Entries follow the configuration file's order, not bit order; "Success" holds only when the
// whole device status is zero, and the last six test separate error fields.
const TStatusFlag StatusFlags[15] = {
    { "Success", TField::CheckBoxSuccess, [](const TDeviceStatus& s) { return s.DeviceStatus == 0; } },
    { "Cold Start", TField::CheckBoxColdStart, FieldDeviceBit<5> },
    { "Configuration Changed", TField::CheckBoxConfigurationChanged, FieldDeviceBit<6> },
    { "Device Malfunction", TField::CheckBoxDeviceMalfunction, FieldDeviceBit<7> },
    { "Primary Variable Out Of Limits", TField::CheckBoxPriVarOutOfLimit, FieldDeviceBit<0> },
    { "Non-Primary Variable Out Of Limits", TField::CheckBoxNonPriVarOutOfLimit, FieldDeviceBit<1> },
    { "Loop Current Fixed", TField::CheckBoxLoopCurrentFixed, FieldDeviceBit<3> },
    { "Loop Current Saturated", TField::CheckBoxLoopCurrentSaturated, FieldDeviceBit<2> },
    { "More Status Available", TField::CheckBoxMoreStatusAvailable, FieldDeviceBit<4> },
    { "HART Parameter Error", TField::CheckBoxHARTParaError, [](const TDeviceStatus& s) { return s.HARTParameterError; } },
    { "Measurement Error", TField::CheckBoxMeasureError, [](const TDeviceStatus& s) { return s.MeasurementError; } },
    { "Transmitter Parameter Error", TField::CheckBoxTransParaError,
      [](const TDeviceStatus& s) { return s.TransmitterParameterError; } },
    { "Error Counter Error", TField::CheckBoxErrorCountError, [](const TDeviceStatus& s) { return s.ErrorCounterError; } },
    { "Low Voltage Error", TField::CheckBoxLowVoltageError, [](const TDeviceStatus& s) { return s.LowVoltageError; } },
    { "Dry Warning", TField::CheckBoxDryWarning, [](const TDeviceStatus& s) { return s.DryWarning; } },
};

bool StatusFlagSet(TField box, const TDeviceStatus& status)
{
    // The first entry naming the box decides; a box that is in no entry throws, with the field's
    // integer value in the message.
    for (const TStatusFlag& flag : StatusFlags) {
        if (flag.Box == box)
            return flag.IsSet(status);
    }
    throw Exception(QStringLiteral("%1 shows no status flag.").arg(int(box)));
}
