// The ribbon tabs of the real main window on the screens the workstation is used on (1600x900
// and 1920x1080), in English and Korean: each tab opened from its button shows every control
// whole - no button, label, check box or combo box narrower or lower than it asks to be, none
// running past the ribbon's edge, and no group title wider than its group.
#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// A control's size hint holds the style's frame and padding around its text: a ribbon row
// lower than the hint by up to this still shows the text whole, a second line of text does not
// fit in it.
const int kHeightMargin = 10;

QString describe(QWidget* w)
{
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        text = combo->currentText();
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        text = box->title();
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), text.simplified());
}

// What is cut in the open ribbon: each finding names the control and how it is cut.
QStringList cutControls(QWidget* ribbon)
{
    QStringList cut;
    const QRect area = ribbon->rect();
    QList<QWidget*> controls = ribbon->findChildren<QWidget*>();
    for (QWidget* w : qAsConst(controls))
    {
        if (!w->isVisible())
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w);
        if (!control)
            continue;
        const QSize wanted = w->sizeHint();
        const QRect at(w->mapTo(ribbon, QPoint(0, 0)), w->size());
        if (auto* box = qobject_cast<QGroupBox*>(w))
        {
            const int title = box->fontMetrics().horizontalAdvance(box->title());
            if (title > box->width())
                cut << QStringLiteral("%1: title %2 px in a group %3 px wide")
                           .arg(describe(w))
                           .arg(title)
                           .arg(box->width());
        }
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
        {
            // A wrapping label asks for one line; it may take the width it is given.
        }
        else if (w->width() < wanted.width() || w->height() + kHeightMargin < wanted.height())
        {
            cut << QStringLiteral("%1: %2x%3, needs %4x%5")
                       .arg(describe(w))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(wanted.width())
                       .arg(wanted.height());
        }
        if (!area.contains(at))
            cut << QStringLiteral("%1: at %2,%3 %4x%5 outside the ribbon %6x%7")
                       .arg(describe(w))
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(area.width())
                       .arg(area.height());
    }
    return cut;
}
} // namespace

class tst_ribbonlayout : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControlWhole_data();
    void everyControlWhole();
};

void tst_ribbonlayout::initTestCase()
{
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    m_window = ovMainWindow::instance();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // An image in the view and a template with a long name, as a working session has them.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("images"));
    QImage image(60, 40, QImage::Format_Grayscale8);
    image.fill(90);
    const QString path = folder + QStringLiteral("/board_with_a_rather_long_file_name_from_the_line.png");
    QVERIFY(image.save(path));
    QCOMPARE(ovCore_ImageManager::instance()->importImageFiles({path}).size(), 1);
    QCoreApplication::processEvents();
}

void tst_ribbonlayout::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

void tst_ribbonlayout::everyControlWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const char* language : {"English", "Korean"})
        for (const QSize& size : {QSize(1600, 900), QSize(1920, 1080)})
            QTest::addRow("%s %dx%d", language, size.width(), size.height()) << QString::fromLatin1(language) << size;
}

void tst_ribbonlayout::everyControlWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    ovTopRibbon* ribbon = m_window->topRibbon();
    QAction* choice = ribbon->languageAction(language);
    QVERIFY(choice);
    if (!choice->isChecked())
        choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    m_window->setGeometry(QRect(QPoint(0, 0), screen));
    QTRY_COMPARE(m_window->width(), screen.width());

    // The void inspection tab is laid out by its own tests.
    QWidget* voids = m_window->ribbonTabs().value(QStringLiteral("VOID INSPECTION"));
    QStringList cut;
    for (const QString& tab : ribbon->tabNames())
    {
        QWidget* shown = ribbon->ribbonByName(tab);
        QPushButton* button = ribbon->tabButton(tab);
        QVERIFY(shown && button);
        if (shown == voids)
            continue;
        if (!button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(shown->isVisible());
        QCoreApplication::processEvents();
        if (shown->width() > m_window->width())
            cut << QStringLiteral("%1: the ribbon is %2 px wide in a window of %3")
                       .arg(tab)
                       .arg(shown->width())
                       .arg(m_window->width());
        for (const QString& c : cutControls(shown))
            cut << tab + QStringLiteral(": ") + c;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

OV_TEST_MAIN(tst_ribbonlayout)
#include "tst_ribbonlayout.moc"
