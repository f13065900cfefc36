#pragma once

#include <QString>
#include <functional>

class ovMTBase;
class QDialog;

// What the scenes, views and the display framework need of panels and managers that are built
// elsewhere: each owner installs its function once. An empty hook means the panel is not part
// of the program (the call is skipped), except for the modal and file hooks, whose defaults
// run the ordinary Qt dialogs; tests install answers there so nothing waits for a user.
namespace ovViewsHooks
{
// The MEASURE ribbon's current info-display settings applied to a new tool.
extern std::function<void(ovMTBase*)> applyInfoSettings;
// The tool arranger's reference tool for align, distribute and same-size (null allowed).
extern std::function<void(ovMTBase*)> setReferenceTool;
// The image-loading assistant for a folder after a drop.
extern std::function<void(const QString& folder)> showImageLoadingAssistant;

// Modal and file interaction.
QString saveFileName(const QString& caption, const QString& suggested, const QString& filter);
int execDialog(QDialog* dialog);
bool openFile(const QString& path);
extern std::function<QString(const QString&, const QString&, const QString&)> saveFileNameHook;
extern std::function<int(QDialog*)> execDialogHook;
extern std::function<bool(const QString&)> openFileHook;
} // namespace ovViewsHooks
