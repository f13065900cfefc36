/*
 * Holds the hook variables and wraps the modal and file calls: each wrapper asks its hook first
 * and turns to Qt only when that hook is empty.
 */
#include "views/ovViewsHooks.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QUrl>

namespace ovViewsHooks
{
std::function<void(ovMTBase*)> applyInfoSettings;
std::function<void(ovMTBase*)> setReferenceTool;
std::function<void(const QString&)> showImageLoadingAssistant;
std::function<QString(const QString&, const QString&, const QString&)> saveFileNameHook;
std::function<int(QDialog*)> execDialogHook;
std::function<bool(const QString&)> openFileHook;

QString saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    if (saveFileNameHook)
        return saveFileNameHook(caption, suggested, filter);
    // A cancelled Qt dialog returns a null string, so an empty result means that no file was
    // chosen.
    return QFileDialog::getSaveFileName(nullptr, caption, suggested, filter);
}

int execDialog(QDialog* dialog)
{
    // Checked before the hook, so an installed hook is not handed a null dialog; the caller sees
    // an ordinary rejection.
    if (!dialog)
        return QDialog::Rejected;
    if (execDialogHook)
        return execDialogHook(dialog);
    return dialog->exec();
}

bool openFile(const QString& path)
{
    if (openFileHook)
        return openFileHook(path);
    // A bare path is no URL on this platform.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
} // namespace ovViewsHooks
