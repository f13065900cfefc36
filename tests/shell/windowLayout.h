// The main window laid out as a user finds it on the screens the workstation is used on: the
// window filling a laptop's 1366x768 screen or the line's 1600x900 or 1920x1080 screen, the docks a first start shows,
// the bottom (measurement tools) dock or the left (tool properties) dock opened, and what of it cannot be read or
// reached: a control narrower or lower than its text and frame ask, one not wholly in sight (cut by its parent or the
// screen's edge), a tool of the left column out of reach. Shared by the layout tests of the shell and the ribbons.
#pragma once

#include "ovTestSupport.h"

#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "ribbons/ovWidget_Measurements.h"
#include "shell/ovMainWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QToolButton>

namespace layout {
// A control's size hint holds the style's frame and padding around its text: a row lower than
// the hint by up to this still shows the text whole, a second line of text does not fit in it.
const int kHeightMargin = 10;

inline QString describe(QWidget* w)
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

// The widest text a spin box shows: any value of its range with its prefix and suffix (a
// learnt base area reaches thousands of pixels), or a date editor's text.
inline int widestSpinText(QAbstractSpinBox* spin)
{
    const QFontMetrics metrics = spin->fontMetrics();
    QStringList texts{spin->text()};
    // As the box writes a number: in its locale, without group separators unless it shows them.
    const auto number = [spin](const QString& text) {
        return spin->isGroupSeparatorShown() ? text : QString(text).remove(spin->locale().groupSeparator());
    };
    if (auto* whole = qobject_cast<QSpinBox*>(spin))
    {
        for (int value : {whole->minimum(), whole->maximum()})
        {
            QString text = whole->prefix() + number(whole->locale().toString(value)) + whole->suffix();
            texts << (whole->specialValueText().isEmpty() || value != whole->minimum() ? text
                                                                                       : whole->specialValueText());
        }
    }
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(spin))
    {
        for (double value : {real->minimum(), real->maximum()})
            texts << real->prefix() + number(real->locale().toString(value, 'f', real->decimals())) + real->suffix();
    }
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Why a spin box, combo box or line edit does not show its text whole (empty when it does): a
// spin box's field beside its arrows must take its widest value, a combo box every item beside
// its arrow, a line edit the text it holds.
inline QString textCut(QWidget* w)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
    {
        auto* edit = spin->findChild<QLineEdit*>();
        const int text = widestSpinText(spin);
        // The editor's own margins, 2 px at each side.
        if (edit && edit->width() < text + 4)
            return QStringLiteral("its field is %1 px wide, its widest value needs %2")
                .arg(edit->width())
                .arg(text + 4);
        return QString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
    {
        const QFontMetrics metrics = combo->fontMetrics();
        int text = 0;
        QString widest;
        for (int i = 0; i < combo->count(); ++i)
        {
            // Measured as the box measures its items.
            const int width = metrics.boundingRect(combo->itemText(i)).width() +
                              (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
            if (width > text)
            {
                text = width;
                widest = combo->itemText(i);
            }
        }
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QSize needed =
            combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), combo);
        if (combo->width() < needed.width())
            return QStringLiteral("%1 px wide, \"%2\" needs %3").arg(combo->width()).arg(widest).arg(needed.width());
        return QString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w))
    {
        if (edit->echoMode() != QLineEdit::Normal)
            return QString();
        const QMargins margins = edit->textMargins();
        const int frame =
            edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const int needed =
            edit->fontMetrics().horizontalAdvance(edit->text()) + 4 + frame + margins.left() + margins.right();
        if (edit->width() < needed)
            return QStringLiteral("%1 px wide, \"%2\" needs %3").arg(edit->width()).arg(edit->text()).arg(needed);
    }
    return QString();
}

// The image report panel shown by the report command of the FILE tab (found by the command,
// under whatever name the language gives the tab), the tab opened by its button first. The
// command's button, which hides the panel again; null when there is none or no panel showed.
inline QToolButton* showReportPanel(ovMainWindow* window)
{
    ovTopRibbon* ribbon = window->topRibbon();
    QString file;
    for (const QString& tab : ribbon->tabNames())
        if (ribbon->ribbonByName(tab)->findChild<QToolButton*>(QStringLiteral("tb_report")))
            file = tab;
    if (file.isEmpty())
        return nullptr;
    QTest::mouseClick(ribbon->tabButton(file), Qt::LeftButton);
    auto* report = ribbon->ribbonByName(file)->findChild<QToolButton*>(QStringLiteral("tb_report"));
    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("ovWidget_ImageReport"));
    if (!panel || !panel->isVisible())
        QTest::mouseClick(report, Qt::LeftButton);
    panel = window->findChild<QWidget*>(QStringLiteral("ovWidget_ImageReport"));
    if (!panel || !QTest::qWaitFor([panel] { return panel->isVisible(); }, 30000))
        return nullptr;
    return report;
}

// The tokens of a shown text that a reader takes for words of the language, markup left out.
// What holds a dot, slash, underscore or digit (file names, paths, numbers, units, codes such
// as 8-Bit) is the user's data or the same in every language, and so is a tag in brackets that
// names the part of the program a log line comes from ("[IM:setProcessingImage]").
inline QStringList wordTokens(const QString& shown)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QString text = shown;
    text.remove(tags);
    QStringList tokens;
    for (const QString& token : text.split(space, Qt::SkipEmptyParts))
    {
        if (token.contains(QLatin1Char('.')) || token.contains(QLatin1Char('/')) || token.contains(QLatin1Char('_')) ||
            token.contains(digit))
            continue;
        if (token.startsWith(QLatin1Char('[')) && token.endsWith(QLatin1Char(']')))
            continue;
        tokens << token;
    }
    return tokens;
}

inline bool isControl(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

// The scroll area under `root` whose content holds `w`, if any: what lies in it may be out of
// sight as long as the area can scroll to it.
inline QScrollArea* scrollingParent(QWidget* w, QWidget* root)
{
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            return area;
    return nullptr;
}

// The scroll area that scrolls `w`, under `root` or around it (a ribbon too wide for a small
// screen scrolls sideways inside the ribbon container).
inline QScrollArea* anyScrollingParent(QWidget* w, QWidget* root)
{
    if (QScrollArea* inner = scrollingParent(w, root))
        return inner;
    for (QWidget* p = root; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            return area;
    return nullptr;
}

// Why a text box is too low to be typed into (empty when it is not): a line edit lower than one
// line of its text with its frame, a box for a text of several lines that shows fewer than three.
inline QString heightCut(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
    {
        const int needed = edit->minimumSizeHint().height();
        if (edit->height() < needed)
            return QStringLiteral("%1 px high, a line of its text needs %2").arg(edit->height()).arg(needed);
    }
    else if (auto* text = qobject_cast<QTextEdit*>(w); text && !text->isReadOnly())
    {
        const int needed = 3 * text->fontMetrics().lineSpacing() + 2 * text->frameWidth();
        if (text->height() < needed)
            return QStringLiteral("%1 px high, three lines of its text need %2").arg(text->height()).arg(needed);
    }
    return QString();
}

// What of `w` inside a scroll area's content cannot be brought into sight: parts clipped by its
// parents below the content, or lying where the scroll bars cannot reach (a bar switched off, or
// a range too short). Empty when every part can be scrolled to.
inline QString outOfReach(QWidget* w, QScrollArea* area)
{
    QWidget* content = area->widget();
    // The scrolled content itself (a group scrolled as a whole) is read a control at a time.
    if (!content || content == w)
        return QString();
    QRect seen(w->mapTo(content, QPoint(0, 0)), w->size());
    const QRect whole = seen;
    for (QWidget* p = w->parentWidget(); p && p != content; p = p->parentWidget())
        seen &= QRect(p->mapTo(content, QPoint(0, 0)), p->size());
    seen &= content->rect();
    if (seen != whole)
        return QStringLiteral("only %1x%2 of %3x%4 in the scrolled content")
            .arg(seen.width())
            .arg(seen.height())
            .arg(whole.width())
            .arg(whole.height());
    const QSize port = area->viewport()->size();
    const int hRange = area->horizontalScrollBar()->isVisible() ? area->horizontalScrollBar()->maximum() : 0;
    const int vRange = area->verticalScrollBar()->isVisible() ? area->verticalScrollBar()->maximum() : 0;
    // Wider or higher than the viewport: scrolled to, it still shows only a part.
    // (A group, or a scroll area within the scroll area, is read a control at a time.)
    const bool tooBig = !qobject_cast<QGroupBox*>(w) && !qobject_cast<QScrollArea*>(w) &&
                        (whole.width() > port.width() || whole.height() > port.height());
    if (tooBig || whole.right() + 1 - port.width() > hRange || whole.bottom() + 1 - port.height() > vRange)
        return QStringLiteral("at %1,%2 %3x%4 of a content %5x%6, the scroll area shows %7x%8 and scrolls %9,%10")
            .arg(whole.x())
            .arg(whole.y())
            .arg(whole.width())
            .arg(whole.height())
            .arg(content->width())
            .arg(content->height())
            .arg(port.width())
            .arg(port.height())
            .arg(hRange)
            .arg(vRange);
    return QString();
}

// What is cut under `root` (itself shown): each finding names the control and how it is cut.
// A control counts as cut when it is narrower (or much lower) than its size hint, when a group's
// title is wider than the group, when part of it lies outside `root` or outside the screen that
// `window` fills, or when its parents hide part of it. A control inside a scroll area counts as
// whole when the area can scroll to all of it, and the area itself must then be in sight.
inline QStringList cutControls(QWidget* root, QWidget* window)
{
    QStringList cut;
    const QRect area = root->rect();
    const QRect screen = window->rect();
    const QList<QWidget*> controls = root->findChildren<QWidget*>();
    for (QWidget* w : controls)
    {
        if (!w->isVisible())
            continue;
        if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scrollingParent(scroll, root))
        {
            const QString reach = outOfReach(scroll, scrollingParent(scroll, root));
            if (!reach.isEmpty())
                cut << QStringLiteral("scroll area %1: ").arg(scroll->objectName()) + reach;
        }
        else if (scroll)
        {
            const QRect at(scroll->mapTo(root, QPoint(0, 0)), scroll->size());
            const QRect onScreen(scroll->mapTo(window, QPoint(0, 0)), scroll->size());
            if (!area.contains(at) || !screen.contains(onScreen))
                cut << QStringLiteral("scroll area %1: at %2,%3 %4x%5, %6x%7 in sight")
                           .arg(scroll->objectName())
                           .arg(onScreen.x())
                           .arg(onScreen.y())
                           .arg(onScreen.width())
                           .arg(onScreen.height())
                           .arg(scroll->visibleRegion().boundingRect().width())
                           .arg(scroll->visibleRegion().boundingRect().height());
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w);
            edit && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
        {
            // A line edit shows the text it holds from its start to its end, a whole line high.
            if (const QString text = textCut(edit); !text.isEmpty())
                cut << QStringLiteral("line edit %1: ").arg(edit->objectName()) + text;
            if (const QString text = heightCut(edit); !text.isEmpty())
                cut << QStringLiteral("line edit %1: ").arg(edit->objectName()) + text;
            continue;
        }
        if (auto* text = qobject_cast<QTextEdit*>(w))
        {
            if (const QString low = heightCut(text); !low.isEmpty())
                cut << QStringLiteral("text box %1: ").arg(text->objectName()) + low;
            continue;
        }
        if (!isControl(w))
            continue;
        // The editor inside a spin box or combo box is the box's own business.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QSize wanted = w->sizeHint();
        const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
        const QRect onScreen(w->mapTo(window, QPoint(0, 0)), w->size());
        if (auto* box = qobject_cast<QGroupBox*>(w))
        {
            const int title = box->fontMetrics().horizontalAdvance(box->title());
            if (title > box->width())
                cut << QStringLiteral("%1: title %2 px in a group %3 px wide")
                           .arg(describe(w))
                           .arg(title)
                           .arg(box->width());
        }
        else if (auto* label = qobject_cast<QLabel*>(w); label && (label->wordWrap() || label->text().isEmpty()))
        {
            // A wrapping label asks for one line; it may take the width it is given.
        }
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button &&
                                                                   button->minimumWidth() == button->maximumWidth() &&
                                                                   !button->text().contains(QLatin1Char('\n')))
        {
            // A button held at a fixed width (an icon or one letter) must show its icon and text.
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                               (button->icon().isNull() ? 0 : button->iconSize().width());
            if (button->width() < needed)
                cut << QStringLiteral("%1: %2 px wide, its icon and text need %3")
                           .arg(describe(w))
                           .arg(w->width())
                           .arg(needed);
        }
        else if (w->objectName().startsWith(QLatin1String("qt_dockwidget_")))
        {
            // A dock's float and close buttons are drawn by the style at its title bar's size.
        }
        else if (const QString text = textCut(w); !text.isEmpty())
        {
            // A size hint can be stale (a combo box measures its items once, in the language
            // it was first shown in): the texts themselves are measured.
            cut << QStringLiteral("%1: ").arg(describe(w)) + text;
        }
        else if (!qobject_cast<QAbstractSpinBox*>(w) && wanted.isValid() &&
                 (w->width() < wanted.width() || w->height() + kHeightMargin < wanted.height()))
        {
            cut << QStringLiteral("%1: %2x%3, needs %4x%5")
                       .arg(describe(w))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(wanted.width())
                       .arg(wanted.height());
        }
        if (auto* tool = qobject_cast<QToolButton*>(w);
            tool && tool->menu() && !tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
        {
            // A button with a menu draws its arrow in a column of its own (a split button) or in
            // its lower right corner, level with a text under the icon: the text must clear it.
            int text = 0;
            for (const QString& line : tool->text().split(QLatin1Char('\n')))
                text = qMax(text, tool->fontMetrics().horizontalAdvance(line));
            const int arrow = tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
            int needed = text + (tool->popupMode() == QToolButton::MenuButtonPopup ? arrow : 2 * qMax(0, arrow - 6));
            if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                needed += tool->iconSize().width();
            if (tool->width() < needed)
                cut << QStringLiteral("%1: %2 px wide, its text and menu arrow need %3")
                           .arg(describe(w))
                           .arg(tool->width())
                           .arg(needed);
        }
        if (QScrollArea* scroll = anyScrollingParent(w, root))
        {
            const QString reach = outOfReach(w, scroll);
            if (!reach.isEmpty())
                cut << describe(w) + QStringLiteral(": ") + reach;
        }
        else if (!area.contains(at) || !screen.contains(onScreen))
            cut << QStringLiteral("%1: at %2,%3 %4x%5 outside %6 %7x%8 or the screen %9x%10")
                       .arg(describe(w))
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(root->objectName())
                       .arg(area.width())
                       .arg(area.height())
                       .arg(screen.width())
                       .arg(screen.height());
        else if (w->visibleRegion().boundingRect() != w->rect())
            cut << QStringLiteral("%1: only %2x%3 of %4x%5 in sight")
                       .arg(describe(w))
                       .arg(w->visibleRegion().boundingRect().width())
                       .arg(w->visibleRegion().boundingRect().height())
                       .arg(w->width())
                       .arg(w->height());
    }
    return cut;
}

// Controls under `root` that lie over one another: two shown controls of one parent whose
// rectangles share more than a frame's line.
inline QStringList overlappedControls(QWidget* root)
{
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && isControl(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
            !qobject_cast<QComboBox*>(w->parentWidget()))
            shown << w;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
        {
            QWidget* a = shown.at(i);
            QWidget* b = shown.at(j);
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QRect common = a->geometry() & b->geometry();
            if (common.width() > 2 && common.height() > 2)
                out << QStringLiteral("%1 and %2 overlap by %3x%4")
                           .arg(describe(a), describe(b))
                           .arg(common.width())
                           .arg(common.height());
        }
    return out;
}

// The tools of the column left of the view that a user cannot click: each button must be wholly
// in sight inside the window (the column has no scroll bar).
inline QStringList unreachableTools(ovMainWindow* window)
{
    QStringList out;
    auto* panel = window->findChild<ovWidget_Measurements*>();
    if (!panel || !panel->isVisible())
        return {QStringLiteral("the measurement tools' column is not shown")};
    const QRect screen = window->rect();
    for (QToolButton* button : panel->buttons())
    {
        const QRect onScreen(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!button->isVisible() || button->visibleRegion().boundingRect() != button->rect() ||
            !screen.contains(onScreen))
            out << QStringLiteral("tool %1 (%2): at %3,%4, %5x%6 in sight")
                       .arg(button->objectName())
                       .arg(button->property("Name").toString())
                       .arg(onScreen.x())
                       .arg(onScreen.y())
                       .arg(button->visibleRegion().boundingRect().width())
                       .arg(button->visibleRegion().boundingRect().height());
    }
    return out;
}

// Opens or closes a dock by its check box on the VIEW tab, as a user does (a box can read
// ticked while its dock is hidden: a second click then shows it). The tab that was open before
// is opened again.
inline bool setDockShown(ovMainWindow* window, const char* box, const char* dock, bool shown)
{
    ovTopRibbon* ribbon = window->topRibbon();
    QWidget* view = ribbon->ribbonByName(QStringLiteral("VIEW"));
    auto* check = view ? view->findChild<QCheckBox*>(QLatin1String(box)) : nullptr;
    auto* panel = window->findChild<QDockWidget*>(QLatin1String(dock));
    if (!check || !panel)
        return false;
    QString before;
    for (const QString& name : ribbon->tabNames())
        if (ribbon->ribbonByName(name)->isVisible())
            before = name;
    for (const QString& name : ribbon->tabNames())
        if (ribbon->ribbonByName(name) == view)
            QTest::mouseClick(ribbon->tabButton(name), Qt::LeftButton);
    for (int i = 0; i < 2 && panel->isVisible() != shown; ++i)
    {
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
        (void)QTest::qWaitFor([panel, shown] { return panel->isVisible() == shown; }, 1000);
    }
    if (!before.isEmpty() && ribbon->tabButton(before))
        QTest::mouseClick(ribbon->tabButton(before), Qt::LeftButton);
    QApplication::processEvents();
    return panel->isVisible() == shown;
}

// What of `root` is cut once the window has settled. A panel just opened gets its room in steps
// (the ribbon takes its new height, the docks it replaces go, the splitter shares out the rest),
// each at a later turn of the event loop, and a busy machine takes long over them: the check is
// repeated until it holds, and what it finds at the end of a generous time is a real fault.
inline QStringList settledCut(QWidget* root, QWidget* window)
{
    QStringList cut;
    (void)QTest::qWaitFor(
        [&] {
            cut = cutControls(root, window);
            return cut.isEmpty();
        },
        60000);
    return cut;
}

// Gives the window the whole screen, as it is on a laptop's 1366x768 and the line's 1600x900 and
// 1920x1080 screens.
inline bool fillScreen(ovMainWindow* window, const QSize& screen)
{
    window->setGeometry(QRect(QPoint(0, 0), screen));
    return QTest::qWaitFor([&] { return window->size() == screen; }, 2000);
}
} // namespace layout
