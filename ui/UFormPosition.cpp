/*
 * Saves and restores the top-left corner of a window under the "Forms" settings key, as
 * "<name>.Left" and "<name>.Top" entries. Restoring keeps the window's size and replaces any
 * stored coordinate that lies at or beyond the screen's right or bottom edge with the default.
 */
#include "ui/UFormPosition.h"

#include "worker/TRegistryTool.h"

#include <QScreen>
#include <QWidget>

namespace {

const QString FormsKey = QStringLiteral("Forms");

int StoredCoordinate(const TRegistryTool& settings, const QString& name, int screenExtent, int fallback)
{
    const int stored = settings.ReadIntSetting(FormsKey, name, fallback);
    // On a 1920-pixel-wide screen a stored Left of 1920 falls back to the default x, while 1919 is
    // kept; negative values are always kept.
    return stored >= screenExtent ? fallback : stored;
}

} // namespace

QPoint WindowPlace(const QWidget& window)
{
    return window.geometry().topLeft();
}

void PlaceWindow(QWidget& window, const QPoint& place)
{
    window.setGeometry(QRect(place, window.size()));
}

void RestoreFormPosition(QWidget& form, const TRegistryTool& settings, const QString& formName, const QPoint& defaultPlace)
{
    // When the form has no screen, 1024 by 768 serves as the screen extent.
    const QSize screen = form.screen() ? form.screen()->geometry().size() : QSize(1024, 768);
    PlaceWindow(form, QPoint(StoredCoordinate(settings, formName + QStringLiteral(".Left"), screen.width(), defaultPlace.x()),
                             StoredCoordinate(settings, formName + QStringLiteral(".Top"), screen.height(), defaultPlace.y())));
}

void StoreFormPosition(const QWidget& form, TRegistryTool& settings, const QString& formName)
{
    const QPoint place = WindowPlace(form);
    settings.WriteIntSetting(FormsKey, formName + QStringLiteral(".Top"), place.y());
    settings.WriteIntSetting(FormsKey, formName + QStringLiteral(".Left"), place.x());
}
