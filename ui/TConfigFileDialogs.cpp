/*
 * Wraps the Qt file dialogs used for configuration files. Each Choose method opens a dialog in the
 * folder of the path last stored under its setting, then asks the user to confirm wherever the
 * choice would overwrite something, and finally stores the confirmed path under the "Forms" key.
 * Save and load keep separate settings. The compare choice writes the load setting, so loading and
 * comparing share one remembered folder. Every method returns an empty string for any cancel,
 * which callers treat as "do nothing".
 */
#include "ui/TConfigFileDialogs.h"

#include "ui/TMessageDialog.h"
#include "worker/TRegistryTool.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString FormsKey = QStringLiteral("Forms");
const QString SaveSetting = QStringLiteral("SaveConfigDialog.File");
const QString LoadSetting = QStringLiteral("LoadConfigDialog.File");
const QStringList Filters = { QStringLiteral("Configuration (*.csv)"), QStringLiteral("Textfile (*.txt)"),
                              QStringLiteral("All Files (*.*)") };

// The chosen file, or empty when the dialog was cancelled.
QString Chosen(QFileDialog& dialog)
{
    // Both checks are needed: a cancelled dialog returns Rejected, and an accepted one is still
    // guarded against an empty selection before first() is called.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

TConfigFileDialogs::TConfigFileDialogs(QWidget* parent, TRegistryTool& settings, const TMessageDialog& messages)
    : parent(parent)
    , settings(settings)
    , messages(messages)
{
}

QString TConfigFileDialogs::ChooseSaveFile(const QString& suggestedName)
{
    // The dialog opens in the folder of the last saved file; with no stored path, the empty
    // directory leaves the start folder to QFileDialog.
    QFileDialog dialog(parent, QString(), storedFolder(SaveSetting));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(Filters);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The program asks itself, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(suggestedName);
    const QString path = Chosen(dialog);
    if (path.isEmpty())
        return QString();
    // Only a file that already exists is asked about; answering No returns empty, so nothing is
    // stored and the caller saves nothing.
    if (QFileInfo::exists(path) && !messages.AskYesNo(QStringLiteral("File already exists.\r\rOverride?")))
        return QString();
    settings.WriteSetting(FormsKey, SaveSetting, path);
    return path;
}

QString TConfigFileDialogs::ChooseLoadFile()
{
    const QString path = chooseExistingFile();
    if (path.isEmpty())
        return QString();
    // Asked on every load, because loading overwrites the device's parameters rather than a file;
    // No returns empty and leaves the stored path unchanged.
    if (!messages.AskYesNo(QStringLiteral("HART device will be automatically adjusted by the selected configuration "
                                          "file.\r\rNOTE:\rThe current parameters of the connected HART device will be "
                                          "overwritten with the parameters of the selected configuration file!\r\r"
                                          "Do you want to continue?")))
        return QString();
    settings.WriteSetting(FormsKey, LoadSetting, path);
    return path;
}

QString TConfigFileDialogs::ChooseCompareFile()
{
    const QString path = chooseExistingFile();
    if (!path.isEmpty())
        settings.WriteSetting(FormsKey, LoadSetting, path);
    return path;
}

QString TConfigFileDialogs::chooseExistingFile()
{
    QFileDialog dialog(parent, QString(), storedFolder(LoadSetting));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(Filters);
    return Chosen(dialog);
}

QString TConfigFileDialogs::storedFolder(const QString& setting) const
{
    const QString stored = settings.ReadSetting(FormsKey, setting, QString());
    // Only the folder is kept: for a stored path such as C:/cfg/a.csv the dialog starts in C:/cfg.
    return stored.isEmpty() ? QString() : QFileInfo(stored).absolutePath();
}
