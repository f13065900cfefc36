#pragma once

#include <QButtonGroup>
#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class ovImage;
class ovRibbon_File;
class QAbstractButton;
class QAction;
class QActionGroup;
class QFrame;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QTimer;
class QToolButton;
class QTranslator;
class QVBoxLayout;

// The ribbon at the top of the main window: a title-less dock with one row of checkable tab
// buttons (the product logo at the left, the Settings button at the right end) and, below the
// row, the ribbon widget of the open tab. It creates the standard ribbons, lets other code find
// a ribbon by its tab name, remembers the open tab across sessions, hints the IMAGE tab when a
// 16-bit image is first shown, and owns the language choice and its translators.
//
// Every tab has a key (its untranslated English name) beside the name it shows. Look-ups and
// the stored tab settings accept either, so a tab is still found by "FILE" after the interface
// switched to another language; the settings store the key.
class ovTopRibbon : public QDockWidget
{
    Q_OBJECT
public:
    explicit ovTopRibbon(QMainWindow* parent = nullptr);
    ~ovTopRibbon() override;

    // Registers a tab after the existing ones. `key` is the untranslated name (empty: the
    // shown name is the key). Every ribbon registered here should derive ovRibbonBase so that
    // its settings are saved and restored with the tabs.
    void addRibbon(const QString& name, QWidget* ribbon, const QString& key = QString());
    // The ribbon of the first tab shown under that name, or else keyed by it; null when none.
    QWidget* ribbonByName(const QString& name) const;
    // Every tab holding that ribbon shows the new name (its key stays).
    void renameRibbon(QWidget* ribbon, const QString& name);
    // Opens the tab shown or keyed under that name; an unknown name opens FILE.
    void switchToTab(const QString& name);
    // Start-up: restores every ribbon's settings and opens the tab open at the last close.
    void restoreLastTab();
    // Close: saves every ribbon's settings and stores the open tab's key (empty when collapsed).
    void saveLastTab();
    void resetLogoIcon();

    // The names shown on the tab buttons, in button order.
    QStringList tabNames() const;
    // The key of the open tab; empty when every tab is closed.
    QString openTabKey() const;
    QPushButton* tabButton(const QString& name) const;
    QToolButton* logoButton() const { return tb_menu; }
    QToolButton* settingsButton() const { return tb_language; }
    QMenu* languagesMenu() const { return m_languagesMenu; }
    QAction* languageAction(const QString& language) const { return m_languageActions.value(language); }
    QTimer* blinkTimer() const { return m_blinkTimer; }

    // The translation files of a language ("Korean", "Chinese", "Japanese"), most wanted
    // first: the program's own texts, and Qt's own texts.
    static QStringList applicationTranslationCandidates(const QString& language);
    static QStringList qtTranslationCandidates(const QString& language);

signals:
    // For the main window's scene switch; the container itself never emits it.
    void sigChangeScene(QString sceneName);

public slots:
    void slotSwitchLibrary(bool show);
    void slotSetProcessingImage(ovImage* image);
    void slotSceneButtonClicked(QAbstractButton* button);
    void slotChangeLanguage();
    void slot16BitImageBlink();
    void slotQuellanFuncImage();
    void slotQuellanFuncMTs();
    void slotQuellanFuncMTUsage();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void slotRibbonRangeChanged();

private:
    struct TabEntry
    {
        QString name;
        QString key;
        QPushButton* button = nullptr;
        QWidget* ribbon = nullptr;
    };

    void setupUi();
    void retranslateUi();
    void buildMenus();
    void loadTranslators();
    // Keeps "SoftwareLanguageShort" (the code files are named after) in step with a language.
    static void storeShortCode(const QString& language);
    void createTabs();
    // The open height: the ribbon, and below it the scroll bar while the screen is narrower than
    // the ribbon.
    int openHeight() const;
    void toggleDockSetting(const QString& key, const QString& dockName);
    const TabEntry* findEntry(const QString& name) const;
    const TabEntry* findEntryByKey(const QString& key) const;

    static QString tabStyle();
    static QString ribbonStyle();
    static QString blinkStyle(bool on);

    // The form.
    QWidget* dockWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame_5 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frame_3 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QToolButton* tb_menu = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frame_4 = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QToolButton* tb_language = nullptr;
    QFrame* frame = nullptr;
    QScrollArea* sa_ribbon = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;

    QButtonGroup m_buttonGroup;
    QList<TabEntry> m_tabs;
    QPointer<ovRibbon_File> m_fileRibbon;

    QMenu* m_settingsMenu = nullptr;
    QMenu* m_languagesMenu = nullptr;
    QActionGroup* m_languageGroup = nullptr;
    QHash<QString, QAction*> m_languageActions;
    QHash<QString, QWidget*> m_ownRibbons;
    QHash<QString, QAction*> m_actionTexts;
    QAction* m_settingsAction = nullptr;

    QTimer* m_blinkTimer = nullptr;
    bool m_blinkToggle = false;

    QHash<QString, QTranslator*> m_appTranslators;
    QHash<QString, QTranslator*> m_qtTranslators;
    QPointer<QTranslator> m_installedApp;
    QPointer<QTranslator> m_installedQt;
};
