#pragma once

#include <QList>

class ovImage;
class ovMTBase;

// What the tool and image tabs share: the template lock, the selected tools, the repaint of
// the active view and the template file following an edit.
namespace ovRibbonHelpers {
// True when an administrator is logged in.
bool isAdministrator();
// True when the image is a template and no administrator is logged in: its tools and display
// must not change.
bool isLockedTemplate(const ovImage* image);
// The tools the image manager reports as selected at this moment.
QList<ovMTBase*> selectedTools();
// Repaints the whole scene of the active view, when there is one.
void repaintActiveScene();
// Repaints the whole scene of the main view, when there is one.
void repaintMainScene();
// When the image is a template, its file follows the edit just made.
void followTemplate(ovImage* image);
} // namespace ovRibbonHelpers
