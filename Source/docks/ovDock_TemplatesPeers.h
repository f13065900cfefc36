#pragma once

#include <QString>
#include <QStringList>

class ovImage;
class QAbstractButton;
class QDialog;
class QFileInfo;
class QMessageBox;
class QWidget;

// What the template library dock needs around it: the image manager's template operations
// (reading, unloading, renaming and deleting template files, applying a template) and the
// modal interaction with the user. The dock owns one; tests install a subclass so that no
// nested event loop waits for a user.
class ovDock_TemplatesPeers
{
public:
    virtual ~ovDock_TemplatesPeers() = default;

    // --- image manager
    // Lists a template file and registers it (the manager then announces it through
    // sigAddVImages); its tools and pixels are read when it is first used. Null when the file is
    // no readable template.
    virtual ovImage* loadTemplate(const QFileInfo& file);
    // Reads a template file without registering it; the caller owns the result.
    virtual ovImage* readTemplate(const QFileInfo& file);
    // Registers a template read with readTemplate and announces it (sigAddVImages).
    virtual void addTemplate(ovImage* templ);
    virtual void clearAllTemplates();
    // Deletes a loaded template's files from the template folder and unloads it; false when
    // refused.
    virtual bool removeTemplate(ovImage* templ);
    // Renames the files of the loaded template `oldName`; false when nothing was renamed.
    virtual bool renameTemplateFiles(const QString& oldName, const QString& newName);
    // Deletes the files of the named templates from the template folder, loaded or not, and
    // unloads the loaded ones. The names whose files could not be deleted are returned.
    virtual QStringList deleteTemplates(const QStringList& names);
    virtual void applyTemplate(const QString& name);
    virtual void applyAlignmentScript(ovImage* image, ovImage* templ);
    // Writes a loaded template's XML file and picture into the template folder.
    virtual void writeTemplateFiles(ovImage* templ);
    virtual void newTemplates();
    virtual void newTemplateFromCurrent();

    // --- user interaction
    // Runs the box and returns the button that closed it (null when none).
    virtual QAbstractButton* runMessageBox(QMessageBox& box);
    virtual int execDialog(QDialog* dialog);
    // The administrator log-in dialog; true when the user logged in.
    virtual bool runLogIn();
    virtual QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter);
    virtual QString existingDirectory(const QString& caption, const QString& folder);
    // Shows the folder of a file in the desktop's file manager.
    virtual void revealFile(const QString& path);
};
