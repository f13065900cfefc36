/*
 * Shows the modal file, folder, confirmation and text dialogs behind one replaceable object.
 * Callers fetch it through instance() and call its virtual methods, so a subclass given to
 * setInstance answers the later questions. The object is held by a function-local static, created
 * on first use and not left null by setInstance.
 */
#include "core/ovCore_FilePrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {
std::unique_ptr<ovCore_FilePrompts>& installed()
{
    static std::unique_ptr<ovCore_FilePrompts> prompts(new ovCore_FilePrompts);
    return prompts;
}
} // namespace

ovCore_FilePrompts* ovCore_FilePrompts::instance()
{
    return installed().get();
}

void ovCore_FilePrompts::setInstance(ovCore_FilePrompts* prompts)
{
    // reset deletes the former object, so a pointer obtained earlier from instance() must not be
    // used after this.
    installed().reset(prompts ? prompts : new ovCore_FilePrompts);
}

QString ovCore_FilePrompts::saveFileName(const QString& caption, const QString& startPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, startPath, filter);
}

QString ovCore_FilePrompts::existingDirectory(const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

bool ovCore_FilePrompts::askContinue(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text);
    QPushButton* go = box.addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(go);
    box.exec();
    return box.clickedButton() == go;
}

bool ovCore_FilePrompts::textInput(const QString& title, const QString& label, const QString& initial, QString* text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, initial, &ok);
    // A cancelled box leaves the caller's text as it was; a null pointer is allowed and drops the
    // answer.
    if (ok && text)
        *text = answer;
    return ok;
}
