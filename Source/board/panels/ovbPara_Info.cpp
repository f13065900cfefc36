/*
 * Shows the result of the selected robot as read-only text, and holds a second small panel with
 * just a caption. The information panel remembers its robot through a guarded pointer, so a
 * language change can build the text again by calling setRobot with the same object.
 */
#include "board/panels/ovbPara_Info.h"

#include "board/engine/ovbReportText.h"
#include "board/engine/ovbRobot.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

ovbPara_Info::ovbPara_Info(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovbPara_Info"));
    resize(400, 100);
    setMinimumHeight(100);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    textEdit->setStyleSheet(QStringLiteral("QTextEdit{border: 1px solid #404040}"));
    verticalLayout->addWidget(textEdit);
    retranslateUi();
}

void ovbPara_Info::retranslateUi()
{
    setWindowTitle(tr("Info"));
}

// Clears first, so a null object or one that is not an ovbRobot leaves the panel empty instead of
// showing the previous robot's report. The verdict replaces the text literally; append then adds
// paragraphs and treats text that looks like HTML as rich text.
void ovbPara_Info::setRobot(QObject* object)
{
    m_robot = object;
    textEdit->clear();
    auto* robot = qobject_cast<ovbRobot*>(object);
    if (!robot)
        return;
    // The verdict's words in the interface language; the robot keeps its stored ones.
    textEdit->setPlainText(ovbRobot::shownResultText(robot->resultText()));
    textEdit->append(ovbShownReportText(robot->infoText()));
    textEdit->append(ovbShownReportText(robot->property("TempInfo").toString()));
}

QString ovbPara_Info::text() const
{
    return textEdit->toPlainText();
}

void ovbPara_Info::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // If the robot has been deleted meanwhile, the QPointer yields null and the text is merely
        // cleared.
        retranslateUi();
        // The verdict and the report follow the language.
        setRobot(m_robot.data());
    }
    QWidget::changeEvent(event);
}

ovbPara_Alignment::ovbPara_Alignment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovbPara_Alignment"));
    resize(427, 140);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    retranslateUi();
}

void ovbPara_Alignment::retranslateUi()
{
    setWindowTitle(tr("Alignment"));
    label->setText(tr("Alignment Tool"));
}

// The caption is fixed text, so renewing it is all a language change needs here.
void ovbPara_Alignment::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
