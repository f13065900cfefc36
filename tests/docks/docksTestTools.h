// Shared fixture of the dock tests: a template folder with templates on disk, peers that
// answer every modal question from a script and record what was asked, and the rights of
// the template library.
#pragma once

#include "core/ovCore_ImageManager.h"
#include "base/ovUserDatabase.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovDock_TemplatesPeers.h"
#include "docks/ovModel_DockTemplate.h"
#include "docks/ovSortModel_DockTemplate.h"
#include "docks/ovTemplateNames.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "base/ovSettings.h"

#include "ovTestSupport.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItem>

#include <opencv2/imgcodecs.hpp>

#include <functional>

namespace dockTest {
inline const QString kPassword = QStringLiteral("docks-pass");

inline void preparePasswordStore()
{
    ovUserDatabase::setHashIterations(1000);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                    QStringLiteral("ORVI_UserDatabase"));
    store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(kPassword, 1000));
    store.sync();
}

inline void logIn()
{
    QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
}

inline void logOut()
{
    ovUserDatabase::instance()->logOut();
}

// A grey picture with a bright square whose place depends on the seed, so thumbnails differ.
inline cv::Mat picture(int seed, int rows = 60, int cols = 80)
{
    cv::Mat mat(rows, cols, CV_8UC1, cv::Scalar(40 + 10 * (seed % 5)));
    const int x = 5 + (seed * 7) % (cols - 25);
    mat(cv::Rect(x, 10, 20, 20)).setTo(cv::Scalar(230));
    return mat;
}

// A template on disk as the image manager writes it: name.xml with its picture beside it.
inline bool writeTemplate(const QString& folder, const QString& name, int seed = 1)
{
    ovImage image(picture(seed), name);
    return ovCore_ImageManager::instance()->writeTemplateFile(&image, folder, name, true);
}

// Answers the dock's questions without a nested event loop and records them.
class TestPeers : public ovDock_TemplatesPeers
{
public:
    // Which button answers the next boxes (by text, "&" removed); empty answers the default.
    QStringList answers;
    QStringList boxTexts;
    QStringList boxTitles;
    int dialogs = 0;
    std::function<int(QDialog*)> dialogAnswer;
    bool logInAnswer = false;
    int logIns = 0;
    QStringList filesToOpen;
    QString folderToChoose;
    QStringList revealed;
    QStringList applied;
    QList<QStringList> deleted;

    QAbstractButton* runMessageBox(QMessageBox& box) override
    {
        boxTexts << box.text();
        boxTitles << box.windowTitle();
        const QString wanted = answers.isEmpty() ? QString() : answers.takeFirst();
        for (QAbstractButton* button : box.buttons())
        {
            if (!wanted.isEmpty() && button->text().remove(QLatin1Char('&')) == wanted)
                return button;
        }
        return box.defaultButton();
    }
    int execDialog(QDialog* dialog) override
    {
        ++dialogs;
        return dialogAnswer ? dialogAnswer(dialog) : QDialog::Rejected;
    }
    bool runLogIn() override
    {
        ++logIns;
        if (logInAnswer)
            ovUserDatabase::instance()->logIn(kPassword);
        return logInAnswer;
    }
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return filesToOpen; }
    QString existingDirectory(const QString&, const QString&) override { return folderToChoose; }
    void revealFile(const QString& path) override { revealed << path; }
    void applyTemplate(const QString& name) override { applied << name; }
    QStringList deleteTemplates(const QStringList& names) override
    {
        deleted << names;
        return ovDock_TemplatesPeers::deleteTemplates(names);
    }
};

// Makes a dock on the current template folder with scripted peers and runs its first build.
inline ovDock_Templates* makeDock(TestPeers** peersOut = nullptr)
{
    auto* dock = new ovDock_Templates;
    auto* peers = new TestPeers;
    dock->setPeers(peers);
    if (peersOut)
        *peersOut = peers;
    // The first build is scheduled with a zero delay; run it now.
    for (int i = 0; i < 20 && !dock->index(); ++i)
        QCoreApplication::processEvents();
    return dock;
}

inline QStringList childNames(QStandardItem* group)
{
    QStringList names;
    for (int row = 0; group && row < group->rowCount(); ++row)
        names << group->child(row)->text();
    return names;
}

inline QStringList groupNames(ovDock_Templates* dock)
{
    QStringList names;
    for (int row = 0; row < dock->model()->rowCount(); ++row)
        names << dock->model()->item(row)->text();
    return names;
}

// The names the proxy shows at the top level and under a group, in view order.
inline QStringList shownGroups(ovDock_Templates* dock)
{
    QStringList names;
    for (int row = 0; row < dock->proxy()->rowCount(); ++row)
        names << dock->proxy()->index(row, 0).data().toString();
    return names;
}

inline QStringList shownChildren(ovDock_Templates* dock, const QString& group)
{
    QStringList names;
    for (int row = 0; row < dock->proxy()->rowCount(); ++row)
    {
        const QModelIndex g = dock->proxy()->index(row, 0);
        if (g.data().toString() != group)
            continue;
        for (int c = 0; c < dock->proxy()->rowCount(g); ++c)
            names << dock->proxy()->index(c, 0, g).data().toString();
    }
    return names;
}

inline void selectItems(ovDock_Templates* dock, const QList<QStandardItem*>& items)
{
    QItemSelectionModel* selection = dock->treeView()->selectionModel();
    selection->clearSelection();
    for (QStandardItem* item : items)
        selection->select(dock->proxy()->mapFromSource(item->index()),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline QStringList loadedTemplateNames()
{
    QStringList names;
    for (ovImage* templ : ovCore_ImageManager::instance()->templates())
        names << templ->name();
    return names;
}

// A fresh template folder as the current one, with no templates loaded.
inline QString freshTemplateFolder(const QString& prefix = QStringLiteral("templates"))
{
    ovCore_ImageManager::instance()->clearAllTemplates();
    const QString folder = ovTest::makeTempFolder(prefix);
    ovSettings::instance()->setTemplateDir(folder);
    ovSettings::instance()->setValue(QStringLiteral("RecentTemplateGroupList"), QStringList());
    return folder;
}
} // namespace dockTest
