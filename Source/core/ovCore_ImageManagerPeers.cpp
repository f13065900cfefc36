/*
 * Default answers to the image manager's requests that need a dialog, a box, a memory reading or
 * the template dock. The calls are passed to Qt, ovMemoryManager or the dock, and the one state
 * kept between calls is the notice box still on screen.
 */
#include "core/ovCore_ImageManagerPeers.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include "core/ovCore_ImageManager.h"
#include "image/ovMemoryManager.h"

// A null dialog counts as cancelled, so callers need test only the result.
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

void ovCore_ImageManagerPeers::noticeBox(const QString& title, const QString& text)
{
    // WA_DeleteOnClose deletes the box when it closes and QPointer then reads null, so the next
    // notice builds a new one.
    static QPointer<QMessageBox> open;
    if (!open)
    {
        open = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
        open->setButtonText(QMessageBox::Ok, QStringLiteral("Ok"));
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setWindowModality(Qt::NonModal);
    }
    open->setWindowTitle(title);
    open->setText(text);
    open->show();
    open->raise();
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
    // A null dock, or one that does not implement the view, fails the cast and gives false.
    auto* dock = dynamic_cast<ovCore_TemplateLibraryView*>(ovCore_ImageManager::instance()->templateDock());
    return dock ? dock->selectTemplate(name) : false;
}
