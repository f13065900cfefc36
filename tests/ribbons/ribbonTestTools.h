// Fixtures of the ribbon tests: image-manager peers that answer every modal question
// without a nested event loop and record what was asked, and a ribbon that counts the
// container's calls.
#pragma once

#include <QAbstractButton>
#include <QMessageBox>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/ovCore_FilePrompts.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovDialog_NewImage.h"
#include "ribbons/ovRibbonBase.h"
#include "ovLogCatcher.h"
#include "base/ovLog.h"

namespace ribbonTest {
class RecordingPeers : public ovCore_ImageManagerPeers
{
public:
    struct FileQuestion
    {
        QString caption;
        QString folder;
        QString filter;
    };
    QList<FileQuestion> fileQuestions;
    QStringList filesToOpen;
    QStringList dialogs; // class names of the dialogs the manager ran
    QStringList assistantFolders;

    QStringList boxes; // message boxes the manager ran: "text|button texts joined by ,"

    int execDialog(QDialog* dialog) override
    {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
        {
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            boxes << box->text() + QLatin1Char('|') + buttons.join(QLatin1Char(','));
        }
        return QDialog::Rejected;
    }
    void warningBox(const QString&, const QString&) override {}
    QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter) override
    {
        fileQuestions.append({caption, folder, filter});
        return filesToOpen;
    }
    void showImageLoadingAssistant(const QString& folder) override { assistantFolders << folder; }
    int processMemoryKB() const override { return 1000; }
};

// A tab that counts how often the container saved and restored its settings.
class CountingRibbon : public ovRibbonBase
{
    Q_OBJECT
public:
    using ovRibbonBase::ovRibbonBase;
    int saved = 0;
    int restored = 0;
    void saveSettings() override { ++saved; }
    void restoreSettings() override { ++restored; }
};

// Save and folder prompts answered from queues (empty: cancelled), recording what was asked.
class ScriptedPrompts : public ovCore_FilePrompts
{
public:
    QStringList saveNames;
    QStringList folders;
    QStringList asked;
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter) override
    {
        asked << QStringLiteral("%1|%2|%3").arg(caption, startPath, filter);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString existingDirectory(const QString& caption, const QString& startFolder) override
    {
        asked << QStringLiteral("%1|%2").arg(caption, startFolder);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool askContinue(const QString&, const QString&) override { return true; }
};

// Collects what reaches the log hub.
using LogCatcher = ovLogCatcher;
} // namespace ribbonTest
