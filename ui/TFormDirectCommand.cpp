/*
 * Lets the user send a hand-built frame to the device and inspect the answer. The request fields,
 * together with the identification fields of the main window, form a TDirectCommandRequest
 * whenever one is needed. That request both previews its checksum as the user types and builds the
 * frame that Send hands to the device thread. The answer controls are named after TField values,
 * so they can be found by field through the main form's window list. Text changes recolour the
 * response code and device status, and selecting answer bytes shows them as a float and as an
 * unsigned integer.
 */
#include "ui/TFormDirectCommand.h"

#include "ui/TFormDeviceStatus.h"
#include "ui/TFormMainControls.h"
#include "ui/TMessageDialog.h"
#include "ui/UControlColors.h"
#include "ui/UControlFactory.h"
#include "ui/UFormPosition.h"
#include "ui/UStatusColors.h"
#include "util/Exceptions.h"
#include "util/UConversions.h"
#include "util/UPresentation.h"
#include "util/UStringTokenizer.h"
#include "util/UUtilZahlensystem.h"
#include "worker/TDirectCommandJob.h"
#include "worker/TDirectCommandRequest.h"
#include "worker/TFieldTable.h"
#include "worker/TThreadMeridal.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString FormName = QStringLiteral("FormDirectCommand");
const QString InputTitle = QStringLiteral("Meridal");
const QString SelectionError = QStringLiteral("Error");

// A byte list as typed or shown: blanks between, in a fixed-width font so
// that the bytes line up.
QPlainTextEdit* Memo(const QString& name, bool readOnly)
{
    auto* memo = Named(new QPlainTextEdit, name);
    memo->setReadOnly(readOnly);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for three lines plus both frames and a margin: with a 16-pixel line spacing and 1-pixel
    // frames that is 48 + 2 + 8 = 58 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 2 * memo->frameWidth() + 8);
    return memo;
}

QLineEdit* WithHint(QLineEdit* edit, const QString& hint)
{
    edit->setToolTip(hint);
    return edit;
}

// Each token is read as hex and only its low byte is kept, so "1FF" becomes 0xFF; the conversion
// error of a token that is no hex number reaches the caller, which catches EConvertError.
QByteArray SelectedBytes(const TStringTokenizer& tokens)
{
    QByteArray bytes;
    for (const QString& token : tokens)
        bytes.append(char(HexToUInt32(token)));
    return bytes;
}

// Exactly four bytes, the first the most significant, as an IEEE single.
QString SelectionAsFloat(const TStringTokenizer& tokens)
{
    // A selection of any other count, including none, shows "Error" instead of a number.
    if (tokens.size() != 4)
        return SelectionError;
    try {
        return FormatFixed(BytesToSingle(SelectedBytes(tokens)), 3);
    } catch (const EConvertError&) {
        return SelectionError;
    }
}

// Up to four bytes as one unsigned big-endian number.
QString SelectionAsInteger(const TStringTokenizer& tokens)
{
    // Joining the tokens concatenates their hex digits: "01 02" becomes "0102", which is 258.
    if (tokens.size() > 4)
        return SelectionError;
    try {
        return QString::number(HexToUInt32(tokens.join(QString())));
    } catch (const EConvertError&) {
        return SelectionError;
    }
}

} // namespace

TFormDirectCommand::TFormDirectCommand(const TFormMainControls& mainControls, TFormDeviceStatus& deviceStatus,
                                       TRegistryTool& settings, TMessageDialog& messages, QWidget* parent)
    : QDialog(parent)
    , mainControls(mainControls)
    , deviceStatus(deviceStatus)
    , settings(settings)
    , messages(messages)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Direct Command"));
    // Modal to the main window only: the trace console beside it stays usable.
    setWindowModality(Qt::WindowModal);

    auto* close = Button(QStringLiteral("ButtonClose"), QStringLiteral("Close"));
    // Close is not an auto-default button either, so Enter never closes the window through it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildRequestGroup());
    layout->addWidget(buildAnswerGroup());
    layout->addLayout(buttons);
}

QWidget* TFormDirectCommand::buildRequestGroup()
{
    command = NumericEdit(QStringLiteral("EditCommand"), QStringLiteral("1"));
    data = Memo(QStringLiteral("MemoData"), false);
    preambles = NumericEdit(QStringLiteral("EditPreambles"), QStringLiteral("5"));
    secondaryMaster = Check(QStringLiteral("CheckBoxSecondaryMaster"), QStringLiteral("Secondary Master"));
    QLineEdit* delimiter = ReadOnlyEdit(QStringLiteral("EditDelimiter"));
    // The delimiter is the same for every direct command, so it is shown once here in hex and
    // never updated.
    delimiter->setText(BytesToHex(QByteArray(1, char(TDirectCommandRequest::Delimiter))));
    checksum = ReadOnlyEdit(QStringLiteral("EditCheckSum"));

    auto* send = Button(QStringLiteral("ButtonSend"), QStringLiteral("Send"));
    auto* getFloat = Button(QStringLiteral("ButtonGetIEEE754"), QStringLiteral("Get IEEE 754"));
    auto* getInteger = Button(QStringLiteral("ButtonGetUnsignedInt"), QStringLiteral("Get Unsigned Int"));
    // Enter sends from the command edit only; it never presses a button.
    for (QPushButton* button : { send, getFloat, getInteger })
        button->setAutoDefault(false);
    connect(send, &QPushButton::clicked, this, &TFormDirectCommand::ButtonSendClick);
    connect(getFloat, &QPushButton::clicked, this, &TFormDirectCommand::ButtonGetIEEE754Click);
    connect(getInteger, &QPushButton::clicked, this, &TFormDirectCommand::ButtonGetUnsignedIntClick);
    // Enter in the command edit sends at once, taking the same path as the Send button.
    connect(command, &QLineEdit::returnPressed, this, &TFormDirectCommand::ButtonSendClick);
    // Any change to a part of the request recomputes the checksum preview, so the preview matches
    // what Send would frame.
    for (QLineEdit* edit : { command, preambles })
        connect(edit, &QLineEdit::textChanged, this, &TFormDirectCommand::updateChecksum);
    connect(data, &QPlainTextEdit::textChanged, this, &TFormDirectCommand::updateChecksum);
    // clicked, not toggled: only the user changes this box, and each click refreshes the preview.
    connect(secondaryMaster, &QCheckBox::clicked, this, &TFormDirectCommand::updateChecksum);
    // The memo stays one line.
    data->installEventFilter(this);

    auto* group = Group(QStringLiteral("GroupBoxRequest"), QStringLiteral("Request"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(Caption(QStringLiteral("Command")), 0, 0);
    grid->addWidget(command, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Preambles")), 0, 2);
    grid->addWidget(preambles, 0, 3);
    grid->addWidget(secondaryMaster, 0, 4, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Data")), 1, 0);
    grid->addWidget(data, 1, 1, 1, 5);
    grid->addWidget(getFloat, 2, 1);
    grid->addWidget(getInteger, 2, 2, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Delimiter")), 3, 0);
    grid->addWidget(delimiter, 3, 1);
    grid->addWidget(Caption(QStringLiteral("CheckSum")), 3, 2);
    grid->addWidget(checksum, 3, 3);
    grid->addWidget(send, 3, 5);
    return group;
}

QWidget* TFormDirectCommand::buildAnswerGroup()
{
    // These three are filled only through their field names; the form keeps no pointer to them.
    QLineEdit* answerCommand = ReadOnlyEdit(FieldName(TField::EditAnswerCommand));
    QLineEdit* address = ReadOnlyEdit(FieldName(TField::EditAnswerAddress));
    QLineEdit* answerChecksum = ReadOnlyEdit(FieldName(TField::EditAnswerCheckSum));
    answerData = Memo(FieldName(TField::MemoAnswerData), true);
    // Bytes are picked with the mouse or with Shift and the arrow keys.
    answerData->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    responseCode = WithHint(ReadOnlyEdit(FieldName(TField::EditResponseCode)), QStringLiteral("Response Code"));
    deviceStatusCode = WithHint(ReadOnlyEdit(FieldName(TField::EditDeviceStatus)),
                                QStringLiteral("Device Status - double click for more information"));
    selectionAsFloat = WithHint(ReadOnlyEdit(QStringLiteral("EditIEEE754")), QStringLiteral("floating-point number (IEEE 754)"));
    selectionAsInteger = WithHint(ReadOnlyEdit(QStringLiteral("EditUnsignedInt")), QStringLiteral("Unsigned Integer"));

    // The colour follows the text whenever it changes, however it was set.
    connect(responseCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        SetControlColor(responseCode, ResponseCodeColor(text));
    });
    connect(deviceStatusCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        try {
            // The device status is shown in hex; any text that fails to convert gets a white
            // background instead of a status colour.
            SetControlColor(deviceStatusCode, DeviceStatusColor(quint8(HexToUInt32(text))));
        } catch (const EConvertError&) {
            SetControlColor(deviceStatusCode, Qt::white);
        }
    });
    // Selecting answer bytes recomputes both interpretations at once.
    connect(answerData, &QPlainTextEdit::selectionChanged, this, &TFormDirectCommand::interpretSelection);
    // The filter catches double clicks here to open the device status window.
    deviceStatusCode->installEventFilter(this);

    auto* group = Group(QStringLiteral("GroupBoxAnswer"), QStringLiteral("Answer"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(Caption(QStringLiteral("Command")), 0, 0);
    grid->addWidget(answerCommand, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Address")), 0, 2);
    grid->addWidget(address, 0, 3, 1, 3);
    grid->addWidget(Caption(QStringLiteral("Response Code")), 1, 0);
    grid->addWidget(responseCode, 1, 1);
    grid->addWidget(Caption(QStringLiteral("Device Status")), 1, 2);
    grid->addWidget(deviceStatusCode, 1, 3);
    grid->addWidget(Caption(QStringLiteral("CheckSum")), 1, 4);
    grid->addWidget(answerChecksum, 1, 5);
    grid->addWidget(Caption(QStringLiteral("Data")), 2, 0);
    grid->addWidget(answerData, 2, 1, 1, 5);
    grid->addWidget(Caption(QStringLiteral("IEEE 754")), 3, 0);
    grid->addWidget(selectionAsFloat, 3, 1);
    grid->addWidget(Caption(QStringLiteral("Unsigned Int")), 3, 2);
    grid->addWidget(selectionAsInteger, 3, 3);
    return group;
}

// The preview is built from the device identified now, which may be
// another than when the window was last shown, or none at its creation.
void TFormDirectCommand::showEvent(QShowEvent* event)
{
    updateChecksum();
    // The status window is hidden while this dialog opens; a double click on the device status
    // field shows it again.
    deviceStatus.hide();
    // The position is stored under the form's name; QPoint(150, 100) is used when none is stored.
    RestoreFormPosition(*this, settings, FormName, QPoint(150, 100));
    QDialog::showEvent(event);
    // Focus goes to the command edit after the base class has shown the window, so the user can
    // type a command and press Enter.
    command->setFocus(Qt::OtherFocusReason);
}

void TFormDirectCommand::done(int result)
{
    // done is the common exit for Close, Escape and the window's close button, so the position is
    // stored on every one of them.
    StoreFormPosition(*this, settings, FormName);
    QDialog::done(result);
}

bool TFormDirectCommand::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the data memo is swallowed; every other key passes through.
    if (watched == data && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Returning true consumes the double click, so the edit does not also select a word.
    if (watched == deviceStatusCode && event->type() == QEvent::MouseButtonDblClick) {
        deviceStatus.show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TDirectCommandRequest TFormDirectCommand::request() const
{
    TDirectCommandRequest request;
    // The address is taken from the main window's identification fields at the time of the call,
    // so each request targets the device shown there now.
    request.ManufacturerID = mainControls.EditManufacturerID->text();
    request.DeviceCode = mainControls.EditDeviceCode->text();
    request.DeviceID = mainControls.EditDeviceID->text();
    request.Command = command->text();
    request.Data = data->toPlainText();
    request.Preambles = preambles->text();
    request.SecondaryMaster = secondaryMaster->isChecked();
    return request;
}

void TFormDirectCommand::updateChecksum()
{
    // Called on every change of a request field and on each show, so the preview never lags behind
    // the fields.
    checksum->setText(request().ChecksumText());
}

void TFormDirectCommand::ButtonSendClick()
{
    // DeviceThread is the pointer the main window sets and clears; it is null while no device
    // thread exists.
    TThreadMeridal* thread = DeviceThread;
    if (!thread) {
        messages.ShowInfo(QStringLiteral("Thread not assigned."));
        return;
    }
    // A thread that is not suspended is still running a job, so no second job is started on top of
    // it.
    if (!thread->Suspended()) {
        messages.ShowInfo(QStringLiteral("Thread not ready."));
        return;
    }
    // The preview is brought up to date before framing, so the shown checksum belongs to the frame
    // being sent.
    updateChecksum();
    try {
        // Frame throws for request texts it cannot build; the error is shown and no job starts.
        thread->DirectCommandRequest = request().Frame();
    } catch (const Exception& e) {
        messages.ShowError(e.Message());
        return;
    }
    // The job runs on the device thread and reads DirectCommandRequest there; the thread is
    // captured by pointer, so it must outlive the job.
    thread->StartJob([thread] { TDirectCommandJob(*thread).JobDirectCommand(); });
}

void TFormDirectCommand::ButtonGetIEEE754Click()
{
    // SingleToBytes turns the typed float into its four bytes, which are appended to the data.
    appendTypedNumber(QStringLiteral("Enter floating-point number"), QString(),
                      [](const QString& text) { return SingleToBytes(StrToFloat(text)); });
}

void TFormDirectCommand::ButtonGetUnsignedIntClick()
{
    appendTypedNumber(QStringLiteral("Enter unsigned integer number"), QStringLiteral("0"), [](const QString& text) {
        // StrToInt throws for a text that is no integer; negatives are refused here, so only 0 and
        // up reach IntToBytes, which is asked for four bytes.
        const int value = StrToInt(text);
        if (value < 0)
            throw Exception(QStringLiteral("Input less than 0."));
        return IntToBytes(value, 4);
    });
}

// Asks for a number; Cancel changes nothing, a text that is no such number
// is shown in the error box.
void TFormDirectCommand::appendTypedNumber(const QString& prompt, const QString& preset,
                                           const std::function<QByteArray(const QString&)>& bytesOf)
{
    // Cancel leaves ok false, and the method returns before any conversion.
    bool ok = false;
    const QString text = QInputDialog::getText(this, InputTitle, prompt, QLineEdit::Normal, preset, &ok);
    if (!ok)
        return;
    try {
        // Both the conversion and the append run inside the try, so any Exception from bytesOf
        // reaches the error box.
        appendDataBytes(bytesOf(text));
    } catch (const Exception& e) {
        messages.ShowError(e.Message());
    }
}

void TFormDirectCommand::appendDataBytes(const QByteArray& bytes)
{
    // split always yields at least one element, even for an empty memo, so lines[0] exists; only
    // the first line gets the bytes, and any further lines, such as pasted ones, are kept as they
    // are.
    QStringList lines = data->toPlainText().split(QLatin1Char('\n'));
    lines[0] += HexByteList(bytes);
    data->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormDirectCommand::interpretSelection()
{
    // Tokens are the blank-separated bytes of the selection: selecting "3F 80 00 00" gives four
    // tokens and shows 1.000 as the float and 1065353216 as the integer.
    const TStringTokenizer tokens(answerData->textCursor().selectedText(), QStringLiteral(" "));
    selectionAsFloat->setText(SelectionAsFloat(tokens));
    selectionAsInteger->setText(SelectionAsInteger(tokens));
}
