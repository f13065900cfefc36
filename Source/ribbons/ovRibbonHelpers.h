#pragma once

#include <QList>

class ovImage;
class ovMTBase;
class QToolButton;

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
// Gives a tool button with a menu the width its text needs beside the menu arrow (a split
// button's arrow column, or the small arrow a pop-up button draws in its lower right corner,
// level with a text under the icon), so the text is neither cut nor overlapped. Called again
// whenever the text changes: the width is worked out anew, so a longer text of another
// language leaves nothing behind.
void fitMenuButton(QToolButton* button);
} // namespace ovRibbonHelpers
