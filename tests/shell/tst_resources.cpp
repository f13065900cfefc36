/*
 * Scans the program's sources for resource paths and walks the live main window's buttons, so that
 * a missing picture fails a test. One half gathers the paths into a map from path to place of use,
 * then tries each against the resources compiled into the test. The other half passes ribbon pages
 * and graphics views to one shared helper, which returns a description of each blank button.
 * Failures are collected first and reported together, so one run names them all.
 */
#include "ovTestSupport.h"

#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "base/ovSidePrograms.h"
#include "views/ovGraphicsView.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QIcon>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// Every picture the code names must be compiled in, and nothing a user can press may be blank.
class tst_resources : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedResourceIsCompiledIn();
    void noBlankButtonInTheTabs();
    void noBlankButtonOnTheView();

private:
    static QStringList blankButtons(QWidget* root);
};

namespace {
// The resource paths written in the sources: string literals that begin with ":/" or "qrc:/"
// (style sheets name them inside url(...)).
QMap<QString, QString> namedResources()
{
    QMap<QString, QString> found;
    const QString sources = QDir(qEnvironmentVariable("ORVI_TEST_SOURCE_DIR")).absoluteFilePath("../Source");
    // The prefix "qrc" stays outside both groups, so "qrc:/a/b.png" and url(:/a/b.png) both give
    // the key ":/a/b.png". Group 1 holds a quoted path, group 2 one inside url().
    const QRegularExpression literal(QStringLiteral("\"(?:qrc)?(:/[^\"]*)\"|url\\((?:qrc)?(:/[^)]*)\\)"));
    QDirIterator it(sources, {"*.cpp", "*.h", "*.qss"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int line = 0;
        while (!file.atEnd())
        {
            const QString text = QString::fromUtf8(file.readLine());
            ++line;
            auto matches = literal.globalMatch(text);
            while (matches.hasNext())
            {
                const QRegularExpressionMatch m = matches.next();
                const QString path = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                // A path used in several places keeps one entry, with the place read last.
                found.insert(path, QDir(sources).relativeFilePath(file.fileName()) + QLatin1Char(':') +
                                       QString::number(line));
            }
        }
    }
    return found;
}
} // namespace

void tst_resources::everyNamedResourceIsCompiledIn()
{
    const QMap<QString, QString> named = namedResources();
    // With an empty map the loop below would check nothing and the test would pass.
    QVERIFY2(named.size() > 50, "the sources were not found");
    QStringList missing;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
    {
        const QString& path = it.key();
        // A path ending in a slash must be a folder with something in it. Any other path without
        // %1 must also load as a picture, because a file that exists but cannot be decoded gives a
        // null pixmap.
        bool ok = false;
        if (path.contains(QLatin1String("%1")))
        {
            // A name filled in at run time: at least one compiled file must fit it.
            const QFileInfo pattern(path);
            // ":/x/tab_%1.png" lists ":/x" with the filter "tab_*.png". Only the file name gets
            // the wildcard.
            ok = !QDir(pattern.path())
                      .entryList({pattern.fileName().replace(QLatin1String("%1"), QLatin1String("*"))})
                      .isEmpty();
        }
        else if (path.endsWith(QLatin1Char('/')))
            ok = QDir(path).exists() && !QDir(path).isEmpty();
        else
            ok = QFile::exists(path) && !QIcon(path).pixmap(16, 16).isNull();
        if (!ok)
            missing << path + QLatin1String("  (") + it.value() + QLatin1Char(')');
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QLatin1String("not compiled in or not readable:\n") + missing.join('\n')));
}

QStringList tst_resources::blankButtons(QWidget* root)
{
    QStringList blank;
    // The search goes through all levels below root and ignores visibility, so hidden buttons
    // count too.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
    {
        if (!qobject_cast<QToolButton*>(button) && !qobject_cast<QPushButton*>(button))
            continue;
        // A colour swatch shows its colour through its style sheet.
        const QString style = button->styleSheet();
        // A fill with zero alpha, such as rgba(10, 20, 30, 0), shows no colour, so that button
        // still needs text or an icon.
        if (style.contains(QLatin1String("background-color")) && !style.contains(QLatin1String("transparent")) &&
            !style.contains(QRegularExpression(QStringLiteral("rgba\\([^)]*,\\s*0\\s*\\)"))))
            continue;
        if (button->text().trimmed().isEmpty() && button->icon().isNull())
            blank << button->objectName() + QLatin1String(" in ") + button->parentWidget()->objectName() +
                         QLatin1String(" (") + button->toolTip().left(40) + QLatin1Char(')');
    }
    return blank;
}

void tst_resources::noBlankButtonInTheTabs()
{
    // This starter reports success without launching anything.
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow* window = ovMainWindow::instance();
    ovTopRibbon* ribbon = window->topRibbon();
    QVERIFY(ribbon);
    const QStringList tabs = ribbon->tabNames();
    QVERIFY(tabs.size() >= 5);
    QStringList blank;
    for (const QString& tab : tabs)
    {
        ribbon->switchToTab(tab);
        QWidget* page = ribbon->ribbonByName(tab);
        QVERIFY2(page, qPrintable(tab));
        for (const QString& b : blankButtons(page))
            blank << tab + QLatin1String(": ") + b;
    }
    QVERIFY2(blank.isEmpty(), qPrintable(QLatin1String("buttons without text or picture:\n") + blank.join('\n')));
}

void tst_resources::noBlankButtonOnTheView()
{
    ovMainWindow* window = ovMainWindow::instance();
    const QList<ovGraphicsView*> views = window->findChildren<ovGraphicsView*>();
    // Without a view there would be nothing to check, and the empty list would pass.
    QVERIFY(!views.isEmpty());
    QStringList blank;
    for (ovGraphicsView* view : views)
        blank << blankButtons(view);
    QVERIFY2(blank.isEmpty(), qPrintable(QLatin1String("buttons without text or picture:\n") + blank.join('\n')));
}

OV_TEST_MAIN(tst_resources)
#include "tst_resources.moc"
