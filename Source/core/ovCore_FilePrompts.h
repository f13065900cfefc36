// The questions that saving images and scenes and the template library ask the user: save
// and folder dialogs, the same-name question and the rename box. They run modally without a
// parent. Tests install a subclass that answers without a nested event loop.
#pragma once

#include <QString>

class ovCore_FilePrompts
{
public:
    // The installed prompts (the built-in dialogs until something else is installed).
    static ovCore_FilePrompts* instance();
    // Takes ownership; null puts the built-in dialogs back.
    static void setInstance(ovCore_FilePrompts* prompts);

    virtual ~ovCore_FilePrompts() = default;

    // A file name from a save dialog; empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& startPath, const QString& filter);
    // A folder from a folder dialog (directories only, symbolic links not resolved); empty
    // when cancelled.
    virtual QString existingDirectory(const QString& caption, const QString& startFolder);
    // A warning box with "Continue" (the default) and "Cancel"; true for "Continue".
    virtual bool askContinue(const QString& title, const QString& text);
    // A text input box; false when cancelled.
    virtual bool textInput(const QString& title, const QString& label, const QString& initial, QString* text);
};
