#include "core/ovCore_ImageManagerPeers.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "core/ovCore_ImageManager.h"
#include "image/ovMemoryManager.h"

int ovCore_ImageManagerPeers::execDialog(QDialog* dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

void ovCore_ImageManagerPeers::warningBox(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box.setButtonText(QMessageBox::Ok, QStringLiteral("Ok"));
    box.exec();
}

QStringList ovCore_ImageManagerPeers::openFileNames(const QString& caption, const QString& folder,
                                                    const QString& filter)
{
    return QFileDialog::getOpenFileNames(nullptr, caption, folder, filter);
}

int ovCore_ImageManagerPeers::processMemoryKB() const
{
    return ovMemoryManager::processMemoryKB();
}

bool ovCore_ImageManagerPeers::selectTemplateInDock(const QString& name)
{
    auto* dock = dynamic_cast<ovCore_TemplateLibraryView*>(ovCore_ImageManager::instance()->templateDock());
    return dock ? dock->selectTemplate(name) : false;
}
