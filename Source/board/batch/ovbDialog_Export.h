// The export dialog: copies the loaded pictures, or the pictures with the templates they were
// judged with and a batch configuration for them, or every open template, into a new folder
// named by the time of the export.
#pragma once

#include <QDialog>
#include <QItemSelection>
#include <QList>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QGroupBox;
class QDialogButtonBox;
class QItemSelectionModel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class ovImage;
class ovSettings;

class ovbDialog_Export : public QDialog
{
    Q_OBJECT
public:
    enum Choice
    {
        ImagesWithTemplates,
        Images,
        AllTemplates
    };

    explicit ovbDialog_Export(QWidget* parent = nullptr);
    ~ovbDialog_Export() override;

    void showDialog();
    // The destination proposed for a base folder: base + "/" + the time stamp ("yyyy-MM-dd_hh-mm-ss").
    static QString proposal(const QString& base, const QDateTime& when);
    // Copies into the existing folder `destination`; returns the files that could not be written
    // (missing or unreadable sources, a name taken by another file). A template used by several
    // pictures is copied once.
    static QStringList exportFiles(Choice choice, const QString& destination, const QList<ovImage*>& images,
                                   const QList<ovImage*>& templates);
    // The template's XML file: beside its source picture, the picture's name with ".xml".
    static QString templateXmlPath(const ovImage* templ);

    QString destination() const;
    void setDestination(const QString& path);
    Choice choice() const;
    void setChoice(Choice choice);

public slots:
    void slotExportSettingChanged() {}
    void slotChooseExportPath();
    void slotAccept();
    void slotReject();
    void slotDirSelectionChanged(const QItemSelection&, const QItemSelection&);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void loadSettings();
    void saveSettings();
    void exportNow();
    void restoreChoice();

    ovSettings* settings = nullptr;
    bool exportImages = false;
    bool exportImagesWithTemplates = false;
    bool exportAllTemplates = false;
    QString lastExportPath;
    QFileSystemModel* dirModel = nullptr;
    QItemSelectionModel* dirSelection = nullptr;

    QGroupBox* groupBox = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QRadioButton* radioButtonOrgImgs = nullptr;
    QRadioButton* radioButtonOrgImgsWithTmpls = nullptr;
    QRadioButton* radioButtonAllTmpls = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QTreeView* treeViewDir = nullptr;
    QLineEdit* lineEditPath = nullptr;
    QPushButton* pushButtonChoosePath = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
