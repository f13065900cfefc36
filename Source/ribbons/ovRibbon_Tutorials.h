#pragma once

#include <QList>
#include <QSet>
#include <QSettings>
#include <memory>

#include "ribbons/ovRibbonBase.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;

// The TUTORIAL tab: one button per tutorial of the list in the interface language, which loads
// that tutorial's example images, and the choice of what the mouse wheel does in the main view.
// The tutorial lists and images are installed beside the program ("tutorials/").
class ovRibbon_Tutorials : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_Tutorials(QWidget* parent = nullptr);
    ~ovRibbon_Tutorials() override;

    // The folder holding the tutorial lists and image folders. Tests point it elsewhere; an
    // empty text restores the folder beside the program.
    static void setTutorialsFolder(const QString& folder);
    static QString tutorialsFolder();
    // The list file for a language code, the English one when that language has none; empty
    // when neither exists.
    static QString tutorialListFile(const QString& languageCode);

    QList<QWidget*> tutorialButtons() const { return m_buttons; }

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* layout = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QComboBox* cb_mouse = nullptr;

public slots:
    void slotLoadTutorials();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void loadTutorials();
    // The guide pages (each tutorial's first file) of the tutorials other than `exceptGroup`,
    // as canonical paths.
    QSet<QString> guidePages(const QString& exceptGroup) const;

    QList<QWidget*> m_buttons;
    std::unique_ptr<QSettings> m_list;
};
