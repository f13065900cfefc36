/*
 * Lets the user choose what to export and where, then copies pictures, templates or both into a
 * newly made folder. Showing the dialog or choosing a folder proposes a time-stamped subfolder.
 * Accepting creates it, stores the choice in the settings and then copies, in that order, because
 * the copying step reads the stored choice and not the radio buttons. The same stored fields are
 * what Cancel and closing go back to. Existing files are not overwritten; copies that fail are
 * collected and listed in the closing message.
 */
#include "board/batch/ovbDialog_Export.h"
#include "platform/ovSaveFile.h"

#include "board/batch/ovbBatchConfig.h"
#include "platform/ovIniFile.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// A name from a template file is used as a file name only when it stays inside the folder.
bool isSingleComponent(const QString& name)
{
    // Refuses the empty name, "." and "..", which name no file of their own, and both kinds of
    // slash on every platform: "a/b" and "a\b" are turned down alike.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Copies source to target unless the target exists. A target this export already wrote from
// the same source is no failure (a template shared by several pictures).
void copyOnce(const QString& source, const QString& target, QHash<QString, QString>& written, QStringList& failed)
{
    // Nothing is overwritten. If two pictures use one template, the second call finds the target
    // written from the same source and stays silent. If x/1.bmp and y/1.bmp are both exported, the
    // second is reported, and so is a target that this export did not write, for which the lookup
    // gives an empty string.
    if (QFileInfo::exists(target))
    {
        if (written.value(target) != QFileInfo(source).absoluteFilePath())
            failed << QStringLiteral("%1 -> %2").arg(source, target);
        return;
    }
    if (source.isEmpty() || !QFile::copy(source, target))
    {
        failed << QStringLiteral("%1 -> %2").arg(source, target);
        return;
    }
    // Noted after a successful copy, so a target that was not written by this export is not
    // excused later.
    written.insert(target, QFileInfo(source).absoluteFilePath());
}

// A template is two files, its picture and an xml beside it. The picture keeps its file name,
// while the xml is renamed after the template: T1.bmp with the name "Board" gives T1.bmp and
// Board.xml. A name that is no plain file name, such as "a/b", falls back to T1.xml.
void copyTemplate(const ovImage* t, const QDir& d, QHash<QString, QString>& written, QStringList& failed)
{
    copyOnce(t->fullPath(), d.filePath(QFileInfo(t->fullPath()).fileName()), written, failed);
    const QString xml = ovbDialog_Export::templateXmlPath(t);
    const QString target =
        isSingleComponent(t->name()) ? t->name() + QStringLiteral(".xml") : QFileInfo(xml).fileName();
    copyOnce(xml, d.filePath(target), written, failed);
}
} // namespace

ovbDialog_Export::ovbDialog_Export(QWidget* parent) : QDialog(parent)
{
    setupUi();
    resize(711, 485);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("Export Settings"));
    pushButtonChoosePath->hide();
    connect(pushButtonChoosePath, &QPushButton::clicked, this, &ovbDialog_Export::slotChooseExportPath);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ovbDialog_Export::slotAccept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ovbDialog_Export::slotReject);
    // The default for when no choice is stored; loadSettings has to come after it to replace it.
    radioButtonOrgImgsWithTmpls->setChecked(true);
    settings = ovSettings::instance();
    // Also supplies lastExportPath, which the folder tree below starts from.
    loadSettings();

    dirModel = new QFileSystemModel(this);
    dirModel->setFilter(QDir::Dirs | QDir::Drives | QDir::AllDirs | QDir::NoDotAndDotDot);
    dirModel->setRootPath(lastExportPath);
    dirSelection = new QItemSelectionModel(dirModel, this);
    treeViewDir->setModel(dirModel);
    // Comes after setModel, which gives the view a selection model of its own that would otherwise
    // replace this one.
    treeViewDir->setSelectionModel(dirSelection);
    treeViewDir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeViewDir->setColumnWidth(0, 230);
    treeViewDir->setHeaderHidden(true);
    treeViewDir->setStyleSheet(ovStyles::treeListStyle());
    if (!lastExportPath.isEmpty())
    {
        // Opens the last export folder and then its parents one by one, until cdUp fails at the
        // root.
        for (QDir d(lastExportPath);;)
        {
            treeViewDir->expand(dirModel->index(d.absolutePath()));
            if (!d.cdUp())
                break;
        }
    }
    // Connected at the end, so that nothing done while the tree is set up can replace the path
    // loaded from the settings.
    connect(dirSelection, &QItemSelectionModel::selectionChanged, this, &ovbDialog_Export::slotDirSelectionChanged);
}

ovbDialog_Export::~ovbDialog_Export()
{
    saveSettings();
}

void ovbDialog_Export::setupUi()
{
    setObjectName(QStringLiteral("ovbDialog_Export"));
    auto* grid = new QGridLayout(this);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QGridLayout(groupBox);
    groupBox_2 = new QGroupBox(groupBox);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* radios = new QVBoxLayout(groupBox_2);
    radioButtonOrgImgs = new QRadioButton(groupBox_2);
    radioButtonOrgImgs->setObjectName(QStringLiteral("radioButtonOrgImgs"));
    radioButtonOrgImgsWithTmpls = new QRadioButton(groupBox_2);
    radioButtonOrgImgsWithTmpls->setObjectName(QStringLiteral("radioButtonOrgImgsWithTmpls"));
    radioButtonAllTmpls = new QRadioButton(groupBox_2);
    radioButtonAllTmpls->setObjectName(QStringLiteral("radioButtonAllTmpls"));
    radios->addWidget(radioButtonOrgImgs);
    radios->addWidget(radioButtonOrgImgsWithTmpls);
    radios->addWidget(radioButtonAllTmpls);
    inner->addWidget(groupBox_2, 0, 0);
    groupBox_5 = new QGroupBox(groupBox);
    groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
    auto* pathGrid = new QGridLayout(groupBox_5);
    treeViewDir = new QTreeView(groupBox_5);
    treeViewDir->setObjectName(QStringLiteral("treeViewDir"));
    lineEditPath = new QLineEdit(groupBox_5);
    lineEditPath->setObjectName(QStringLiteral("lineEditPath"));
    pushButtonChoosePath = new QPushButton(groupBox_5);
    pushButtonChoosePath->setObjectName(QStringLiteral("pushButtonChoosePath"));
    pathGrid->addWidget(treeViewDir, 0, 0, 1, 2);
    pathGrid->addWidget(lineEditPath, 1, 0);
    pathGrid->addWidget(pushButtonChoosePath, 1, 1);
    inner->addWidget(groupBox_5, 1, 0);
    grid->addWidget(groupBox, 0, 0);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    grid->addWidget(buttonBox, 1, 0);
    // Comes last because it sets texts on widgets created above; changeEvent calls it again when
    // the language changes.
    retranslateUi();
}

void ovbDialog_Export::retranslateUi()
{
    setWindowTitle(tr("Export"));
    groupBox->setTitle(tr("Export Settings"));
    radioButtonOrgImgs->setText(tr("Original Images"));
    radioButtonOrgImgsWithTmpls->setText(tr("Original Images with Templates"));
    radioButtonAllTmpls->setText(tr("All Templates"));
    pushButtonChoosePath->setText(tr("Choose"));
}

void ovbDialog_Export::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ovbDialog_Export::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Cancel: edits to the choice and the path are undone.
    restoreChoice();
    QDialog::closeEvent(event);
}

QString ovbDialog_Export::destination() const
{
    return lineEditPath->text();
}

void ovbDialog_Export::setDestination(const QString& path)
{
    lineEditPath->setText(path);
}

ovbDialog_Export::Choice ovbDialog_Export::choice() const
{
    if (radioButtonOrgImgs->isChecked())
        return Images;
    if (radioButtonAllTmpls->isChecked())
        return AllTemplates;
    // Also the answer when no button is checked, in line with the default set in the constructor.
    return ImagesWithTemplates;
}

void ovbDialog_Export::setChoice(Choice c)
{
    (c == Images         ? radioButtonOrgImgs
     : c == AllTemplates ? radioButtonAllTmpls
                         : radioButtonOrgImgsWithTmpls)
        ->setChecked(true);
}

// Builds the path of a new folder below base. The stamp goes down to the second, so proposals made
// at different times differ, and it has no colons, which Windows forbids in file names. "/data"
// gives "/data/" and the stamp; a root such as "/" already ends in a slash, so none is added.
QString ovbDialog_Export::proposal(const QString& base, const QDateTime& when)
{
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    return QDir(base).isRoot() ? QDir(base).absolutePath() + stamp : base + QLatin1Char('/') + stamp;
}

void ovbDialog_Export::loadSettings()
{
    exportImages = settings->value(QStringLiteral("Is_Export_Images"), false).toBool();
    exportImagesWithTemplates = settings->value(QStringLiteral("Is_Export_Imgs_With_Tmpls"), false).toBool();
    exportAllTemplates = settings->value(QStringLiteral("Is_Export_All_Tmpls"), false).toBool();
    lastExportPath = settings->value(QStringLiteral("Last_Export_Path"), QString()).toString();
    // If none of the three is stored as true, the button checked before stays. The buttons share a
    // parent and exclude one another, so if several were true the last one checked here would win.
    if (exportImages)
        radioButtonOrgImgs->setChecked(true);
    if (exportImagesWithTemplates)
        radioButtonOrgImgsWithTmpls->setChecked(true);
    if (exportAllTemplates)
        radioButtonAllTmpls->setChecked(true);
    lineEditPath->setText(lastExportPath);
}

void ovbDialog_Export::saveSettings()
{
    exportImages = radioButtonOrgImgs->isChecked();
    exportImagesWithTemplates = radioButtonOrgImgsWithTmpls->isChecked();
    exportAllTemplates = radioButtonAllTmpls->isChecked();
    const QString path = lineEditPath->text();
    // An empty path keeps the folder remembered before.
    if (!path.isEmpty())
    {
        QDir d(path);
        // The path names the folder made for one export, so its parent is remembered:
        // "/data/out/stamp" stores "/data/out", and the next proposal lies beside this one instead
        // of inside it. Where there is no parent to go to, the path itself is kept.
        lastExportPath = d.cdUp() ? d.absolutePath() : QDir(path).absolutePath();
    }
    settings->setValue(QStringLiteral("Is_Export_Images"), exportImages);
    settings->setValue(QStringLiteral("Is_Export_Imgs_With_Tmpls"), exportImagesWithTemplates);
    settings->setValue(QStringLiteral("Is_Export_All_Tmpls"), exportAllTemplates);
    settings->setValue(QStringLiteral("Last_Export_Path"), lastExportPath);
}

void ovbDialog_Export::restoreChoice()
{
    // The fields still hold what was last loaded or saved, as clicking the buttons does not touch
    // them.
    if (exportImages)
        radioButtonOrgImgs->setChecked(true);
    else if (exportAllTemplates)
        radioButtonAllTmpls->setChecked(true);
    else
        radioButtonOrgImgsWithTmpls->setChecked(true);
    lineEditPath->setText(lastExportPath);
}

void ovbDialog_Export::showDialog()
{
    // As long as no choice has been stored, the path field is left as it is.
    if (exportImages || exportImagesWithTemplates || exportAllTemplates)
    {
        // A remembered folder that has since been removed is replaced by one in the home
        // directory. That one need not exist yet, since slotAccept creates missing parents.
        const QString base = !lastExportPath.isEmpty() && QDir(lastExportPath).exists()
                                 ? lastExportPath
                                 : QDir::homePath() + QStringLiteral("/ORVI_Exported_Data");
        lineEditPath->setText(proposal(base, QDateTime::currentDateTime()));
    }
    show();
}

void ovbDialog_Export::slotDirSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = dirSelection->selectedRows(0);
    // With no folder or several selected there is no single base, and the path stays as it was.
    if (rows.size() == 1)
        lineEditPath->setText(
            proposal(dirModel->fileInfo(rows.first()).absoluteFilePath(), QDateTime::currentDateTime()));
}

void ovbDialog_Export::slotChooseExportPath()
{
    const QString start = settings->value(QStringLiteral("Last_Export_Path"), QString()).toString();
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), start,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    // Cancelling the folder dialog returns an empty string and changes nothing.
    if (!chosen.isEmpty())
        lineEditPath->setText(proposal(chosen, QDateTime::currentDateTime()));
}

void ovbDialog_Export::slotAccept()
{
    ovCore_ImageManagerPeers* peers = ovCore_ImageManager::instance()->peers();
    const QString d = lineEditPath->text().trimmed();
    // The folder must be new: copyOnce reports targets it finds already there, and in a fresh
    // folder those can come from this export. On either warning the dialog stays open with the
    // path still in it.
    if (d.isEmpty() || QFileInfo::exists(d))
    {
        peers->warningBox(tr("Export"), tr("Directory already exists, Please choose another directory."));
        return;
    }
    if (!QDir().mkpath(d))
    {
        peers->warningBox(tr("Export"), tr("Wrong directory format, Please choose another directory."));
        return;
    }
    // Must precede exportNow, which takes the choice from the fields set here. The dialog is
    // closed before the copying, but its path field keeps the text that exportNow reads.
    saveSettings();
    accept();
    exportNow();
}

void ovbDialog_Export::slotReject()
{
    restoreChoice();
    reject();
}

QString ovbDialog_Export::templateXmlPath(const ovImage* templ)
{
    const QFileInfo picture(templ->fullPath());
    // Cuts off the last suffix alone, together with its dot: "a.b.bmp" becomes "a.b.xml". A name
    // without a suffix simply gets ".xml" added.
    const QString suffix = picture.suffix();
    const QString name =
        suffix.isEmpty() ? picture.fileName() : picture.fileName().left(picture.fileName().size() - suffix.size() - 1);
    return picture.dir().filePath(name + QStringLiteral(".xml"));
}

// Works from its arguments alone, not from the buttons or the stored settings. It carries on after
// a failure and returns the files that were not written; an empty list means success.
QStringList ovbDialog_Export::exportFiles(Choice choice, const QString& destination, const QList<ovImage*>& images,
                                          const QList<ovImage*>& templates)
{
    const QDir d(destination);
    QStringList failed;
    // Shared by the copies of the whole export, so that copyOnce recognises a template met again
    // with a later picture.
    QHash<QString, QString> written;
    if (choice == ImagesWithTemplates)
    {
        // The configuration that the batch tool looks for in a folder, with one group per picture
        // named after its file.
        QSettings zoo(d.filePath(QLatin1String(ovbBatch::ConfigFileName)), ovIniFile::savedFormat());
        for (const ovImage* image : images)
        {
            const QString file = QFileInfo(image->fullPath()).fileName();
            copyOnce(image->fullPath(), d.filePath(file), written, failed);
            const QString using_ = image->templateState().usingTemplate;
            for (const ovImage* t : templates)
            {
                // A picture without a template, or with one that is not among those given, is
                // copied but gets no group. The empty test keeps it from matching a template whose
                // own name is empty.
                if (using_.isEmpty() || t->name() != using_)
                    continue;
                copyTemplate(t, d, written, failed);
                zoo.beginGroup(file);
                zoo.setValue(QStringLiteral("Template"), t->name());
                zoo.setValue(QStringLiteral("Path"), QString());
                zoo.setValue(QStringLiteral("Chips"), QString());
                zoo.endGroup();
            }
        }
        // Writes the file now, so that status() can tell of an error; left to the destructor, the
        // failure would come after the list was returned.
        zoo.sync();
        if (zoo.status() != QSettings::NoError)
            failed << zoo.fileName();
        // Created without content: it is opened and committed with nothing written in between.
        QSaveFile index(d.filePath(QStringLiteral("TemplateManagement.ini")));
        if (!index.open(QIODevice::WriteOnly) || !ovCommitSaveFile(index))
            failed << index.fileName();
    }
    else if (choice == Images)
    {
        for (const ovImage* image : images)
            copyOnce(image->fullPath(), d.filePath(QFileInfo(image->fullPath()).fileName()), written, failed);
    }
    else
    {
        for (const ovImage* t : templates)
            copyTemplate(t, d, written, failed);
    }
    return failed;
}

void ovbDialog_Export::exportNow()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Trimmed just as in slotAccept, so that both mean the folder created there.
    const QString d = lineEditPath->text().trimmed();
    // Stands when neither of the other two fields is set.
    Choice c = AllTemplates;
    if (exportImagesWithTemplates)
        c = ImagesWithTemplates;
    else if (exportImages)
        c = Images;
    const QStringList failed = exportFiles(c, d, manager->allImages(), manager->templates());
    // The user is told in either case, with the failed files one to a line below the folder's
    // name.
    if (failed.isEmpty())
        manager->peers()->warningBox(tr("Export"), tr("Files have been exported to ") + d);
    else
        manager->peers()->warningBox(
            tr("Export"), tr("Files have been exported to %1, except:\n%2").arg(d, failed.join(QLatin1Char('\n'))));
}
