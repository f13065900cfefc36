#include "ribbons/ovRibbon_Tutorials.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSet>
#include <QSpacerItem>

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "platform/ovTrace.h"
#include "views/ovCore_DisplayFramework.h"

namespace {
// The tutorial list's group a button opens.
const char* const kTutorialGroup = "ovTutorialGroup";

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// A name read from the list that must stay inside its folder: no separators, no "..".
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String("..") && name != QLatin1String(".");
}

// A folder below the tutorials folder, or empty when the list names one outside it.
QString folderInside(const QString& root, const QString& relative)
{
    const QString rootPath = QDir(root).canonicalPath();
    const QString path = QDir(QDir(root).filePath(relative)).canonicalPath();
    if (rootPath.isEmpty() || path.isEmpty() || !(path + QLatin1Char('/')).startsWith(rootPath + QLatin1Char('/')))
        return QString();
    return path;
}

// A template file shipped with a tutorial joins the template library as a template of its own:
// written into the template folder under its name, with an identity key of its own (the shipped
// file has none, and the library's thumbnails and records are keyed by it), and listed from
// there. Its edits then go to that file and it is listed after a restart. The loaded template of
// that name, or the one the folder holds already, is taken as it is: edits made to it earlier
// stay. Null when it can be neither read nor written.
ovImage* addToTemplateLibrary(ovCore_ImageManager* manager, const QString& xmlPath)
{
    const QString name = QFileInfo(xmlPath).completeBaseName();
    if (!ovCore_TemplateFile::isSafeName(name))
        return nullptr;
    for (ovImage* templ : manager->templates())
    {
        if (templ->name() == name)
            return templ;
    }
    const QString folder = ovSettings::instance()->templateDir();
    const QString inFolder = ovCore_TemplateFile::xmlPath(folder, name);
    if (QFileInfo::exists(inFolder))
        return manager->loadTemplate(inFolder);

    ovImage* templ = manager->readTemplateFile(xmlPath);
    if (!templ)
        return nullptr;
    templ->markAsTemplate();
    templ->setId(manager->uuidForPath(QString()));
    QDir().mkpath(folder);
    // Without its files in the folder its edits would have nowhere to go; it is not offered.
    if (!manager->writeTemplateFile(templ, folder, name, true))
    {
        delete templ;
        return nullptr;
    }
    manager->registerTemplate(templ);
    manager->addImage(templ, true);
    return templ;
}
} // namespace

void ovRibbon_Tutorials::setTutorialsFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString ovRibbon_Tutorials::tutorialsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Looked up beside the program only, never from the working folder.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials"));
}

QString ovRibbon_Tutorials::tutorialListFile(const QString& languageCode)
{
    const QDir dir(tutorialsFolder());
    for (const QString& code : {languageCode, QStringLiteral("en")})
    {
        if (!isPlainName(code))
            continue;
        const QString file = dir.filePath(QStringLiteral("tutorials-%1.ini").arg(code));
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

ovRibbon_Tutorials::ovRibbon_Tutorials(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    loadTutorials();
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    connect(cb_mouse, QOverload<int>::of(&QComboBox::activated), framework,
            &ovCore_DisplayFramework::slotSwitchMouseWheelBehavior);
    connect(framework, &ovCore_DisplayFramework::sigMouseWheelSwitchImages, cb_mouse, &QComboBox::setCurrentIndex);
}

ovRibbon_Tutorials::~ovRibbon_Tutorials() = default;

void ovRibbon_Tutorials::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_Tutorials"));
    resize(881, 100);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(11, 0, 11, 0);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    layout = new QHBoxLayout(frame);
    layout->setObjectName(QStringLiteral("layout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    horizontalLayout->addWidget(frame);
    groupBox_5 = new QGroupBox(this);
    groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
    gridLayout_4 = new QGridLayout(groupBox_5);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setSpacing(6);
    gridLayout_4->setContentsMargins(11, 11, 11, 11);
    cb_mouse = new QComboBox(groupBox_5);
    cb_mouse->setObjectName(QStringLiteral("cb_mouse"));
    // Measured again when its choices are named in another language.
    cb_mouse->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gridLayout_4->addWidget(cb_mouse, 0, 0);
    horizontalLayout->addWidget(groupBox_5);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    retranslateUi();
}

void ovRibbon_Tutorials::retranslateUi()
{
    setWindowTitle(tr("Tutorials"));
    groupBox_5->setTitle(tr("Mouse"));
    cb_mouse->clear();
    cb_mouse->addItem(tr("Zoom Images"));
    cb_mouse->addItem(tr("Switch Images"));
}

void ovRibbon_Tutorials::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        loadTutorials();
    }
    ovRibbonBase::changeEvent(event);
}

void ovRibbon_Tutorials::loadTutorials()
{
    for (QWidget* button : qAsConst(m_buttons))
    {
        layout->removeWidget(button);
        delete button;
    }
    m_buttons.clear();
    m_list.reset();
    const QString code =
        ovSettings::instance()->value(QStringLiteral("SoftwareLanguageShort"), QStringLiteral("en")).toString();
    const QString file = tutorialListFile(code);
    if (file.isEmpty())
    {
        qCDebug(ovTrace) << "file doesn't exists";
        return;
    }
    m_list = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // The lists of the other languages name the tutorials in their own script.
    m_list->setIniCodec("UTF-8");
    m_list->beginGroup(QStringLiteral("Global"));
    const QStringList groups = m_list->value(QStringLiteral("Groups")).toStringList();
    m_list->endGroup();
    for (const QString& group : groups)
    {
        m_list->beginGroup(group);
        const QString name = m_list->value(QStringLiteral("Name")).toString();
        m_list->endGroup();
        if (name.contains(QLatin1String("Void Inspection")) || name.contains(QLatin1String("BGA Detection")))
            continue;
        auto* button = new QCommandLinkButton(name, frame);
        // The list's key stays out of what a screen reader announces: the button is named by
        // the tutorial's name in the interface language.
        button->setProperty(kTutorialGroup, group);
        button->setAccessibleName(name);
        // The group's key is the list's own; the pointer names the tutorial in the interface
        // language, whole where the ribbon is too narrow for the button's text.
        button->setToolTip(name);
        connect(button, &QCommandLinkButton::clicked, this, &ovRibbon_Tutorials::slotLoadTutorials);
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

QSet<QString> ovRibbon_Tutorials::guidePages(const QString& exceptGroup) const
{
    // Every tutorial of the list opens its guide page first.
    QSet<QString> pages;
    if (!m_list)
        return pages;
    m_list->beginGroup(QStringLiteral("Global"));
    const QStringList groups = m_list->value(QStringLiteral("Groups")).toStringList();
    m_list->endGroup();
    for (const QString& group : groups)
    {
        if (group == exceptGroup)
            continue;
        m_list->beginGroup(group);
        const QString folder = folderInside(tutorialsFolder(), m_list->value(QStringLiteral("Dir")).toString());
        const QString guide = m_list->value(QStringLiteral("Files")).toStringList().value(0);
        m_list->endGroup();
        if (folder.isEmpty() || !isPlainName(guide))
            continue;
        const QString page = QFileInfo(QDir(folder).filePath(guide)).canonicalFilePath();
        if (!page.isEmpty())
            pages.insert(page);
    }
    return pages;
}

void ovRibbon_Tutorials::slotLoadTutorials()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!m_list || !button)
        return;
    m_list->beginGroup(button->property(kTutorialGroup).toString());
    const QString folder = folderInside(tutorialsFolder(), m_list->value(QStringLiteral("Dir")).toString());
    const QStringList names = m_list->value(QStringLiteral("Files")).toStringList();
    const QString templateFile = m_list->value(QStringLiteral("Template")).toString();
    m_list->endGroup();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // A tutorial that works with a template brings its own, made from its sample board. It joins
    // the template library like any template (its file in the template folder, where its edits
    // are saved), unless the library holds it already.
    if (isPlainName(templateFile))
    {
        const QString path = QDir(folder).filePath(templateFile);
        if (QFileInfo(path).isFile())
            addToTemplateLibrary(manager, path);
    }
    // One guide page in the list at a time: the page of the tutorial opened now takes the place
    // of another tutorial's, which would otherwise stand in the list under the same name.
    const QString ownGroup = button->property(kTutorialGroup).toString();
    QSet<QString> otherGuides = guidePages(ownGroup);
    otherGuides.remove(QFileInfo(QDir(folder).filePath(names.value(0))).canonicalFilePath());
    for (ovImage* image : manager->allImages())
    {
        if (!image->isTemplate() && otherGuides.contains(QFileInfo(image->fullPath()).canonicalFilePath()))
            manager->slotRemoveVImage(image);
    }
    // Opening a tutorial again shows the images it opened before instead of listing them twice.
    QStringList paths;
    ovImage* first = nullptr;
    for (const QString& name : names)
    {
        if (!isPlainName(name))
            continue;
        const QString path = QDir(folder).filePath(name);
        ovImage* open = nullptr;
        for (ovImage* image : manager->allImages())
            if (!image->isTemplate() && QFileInfo(image->fullPath()) == QFileInfo(path))
                open = image;
        if (!open)
            paths << path;
        else if (!first && paths.isEmpty())
            first = open;
    }
    // A guide page opens fitted to the view, whatever its size and however narrow the view is
    // with the docks open, so that no line is cut at either edge.
    const QList<ovImage*> images = paths.isEmpty() ? QList<ovImage*>() : manager->importImageFiles(paths, false, true);
    if (!first && !images.isEmpty())
        first = images.first();
    if (first)
        manager->setProcessingImage(first);
}
