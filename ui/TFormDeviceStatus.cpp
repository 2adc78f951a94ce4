/*
 * Builds the device status dialog once. Every check box is made through statusBox, which names it
 * after its field and records it with that field, so ShowStatus can later set all boxes from one
 * answer without knowing the layout. The device status bits sit in a two-column grid. The
 * additional flags sit in a TCheckBoxGroupBox built around the "More Status Available" box. Close
 * only hides the window, so the boxes and their last state survive between showings.
 */
#include "ui/TFormDeviceStatus.h"

#include "commands/TDeviceStatus.h"
#include "ui/TCheckBoxGroupBox.h"
#include "worker/TFieldTable.h"
#include "worker/TStatusFlags.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void KeepSpaceWhenHidden(QWidget* widget)
{
    // Retaining the size when hidden keeps the layout from closing the gap, so showing one box of
    // a shared cell neither moves the others nor changes the fixed-size window.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

TFormDeviceStatus::TFormDeviceStatus(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Device Status"));

    auto* deviceStatus = new QGroupBox(QStringLiteral(" Device Status "), this);
    deviceStatus->setObjectName(QStringLiteral("GroupBoxDeviceStatus"));
    auto* deviceGrid = new QGridLayout(deviceStatus);
    deviceGrid->addWidget(statusBox(TField::CheckBoxSuccess, "Success"), 0, 0);
    deviceGrid->addWidget(statusBox(TField::CheckBoxColdStart, "Cold Start"), 1, 0);
    deviceGrid->addWidget(statusBox(TField::CheckBoxConfigurationChanged, "Configuration Changed"), 2, 0);
    deviceGrid->addWidget(statusBox(TField::CheckBoxDeviceMalfunction, "Device Malfunction"), 3, 0);
    deviceGrid->addWidget(statusBox(TField::CheckBoxPriVarOutOfLimit, "Primary Variable Out of Limits"),
                          0, 1);
    deviceGrid->addWidget(statusBox(TField::CheckBoxNonPriVarOutOfLimit, "Non-Primary Variable Out of Limits"), 1, 1);
    deviceGrid->addWidget(statusBox(TField::CheckBoxLoopCurrentFixed, "Loop Current Fixed"), 2, 1);
    deviceGrid->addWidget(statusBox(TField::CheckBoxLoopCurrentSaturated, "Loop Current Saturated"), 3, 1);

    auto* moreStatus = new TCheckBoxGroupBox(
        statusBox(TField::CheckBoxMoreStatusAvailable, "More Status Available"), this);
    moreStatus->setObjectName(QStringLiteral("GroupBoxMoreStatus"));
    moreStatus->AddWidget(statusBox(TField::CheckBoxHARTParaError, "HART Parameter Error"), 0, 0);
    moreStatus->AddWidget(statusBox(TField::CheckBoxTransParaError, "Transmitter Parameter Error"), 1, 0);
    QCheckBox* lowVoltage = statusBox(TField::CheckBoxLowVoltageError, "Low Voltage Error");
    QCheckBox* dryWarning = statusBox(TField::CheckBoxDryWarning, "Dry Warning");
    moreStatus->AddWidget(lowVoltage, 2, 0);
    // QGridLayout accepts two widgets in one cell and draws them over each other, which is why
    // only one of the two may be visible at a time.
    moreStatus->AddWidget(dryWarning, 2, 0);
    QCheckBox* errorCounter = statusBox(TField::CheckBoxErrorCountError, "Error Counter Error");
    QCheckBox* measurement = statusBox(TField::CheckBoxMeasureError, "Measuremant Error");
    moreStatus->AddWidget(errorCounter, 0, 1);
    moreStatus->AddWidget(measurement, 1, 1);
    for (QCheckBox* familyBox : {lowVoltage, dryWarning, errorCounter, measurement})
        KeepSpaceWhenHidden(familyBox);
    dryWarning->hide();

    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("ButtonClose"));
    // Hiding, rather than closing or rejecting, keeps the dialog and the status it last showed for
    // the next time it is shown.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    // A fixed size constraint sizes the window to its layout and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(deviceStatus);
    layout->addWidget(moreStatus);
    layout->addLayout(buttonRow);
}

void TFormDeviceStatus::ShowStatus(const TDeviceStatus& status)
{
    // Every box created by statusBox is in boxes, so each one is set, hidden ones included;
    // StatusFlagSet decides each state from the box's field and the answer.
    for (const auto& [box, field] : boxes)
        box->setChecked(StatusFlagSet(field, status));
}

// A box the user can read but not change: mouse clicks pass through it and
// it never takes the keyboard focus.
QCheckBox* TFormDeviceStatus::statusBox(TField field, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(FieldName(field));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    boxes.emplace_back(box, field);
    return box;
}
