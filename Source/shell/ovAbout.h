#pragma once

#include <QDialog>

class QLabel;

// The modal "About" box: logo, the running program's version text, the download page and the
// maker's notice.
class ovAbout : public QDialog
{
    Q_OBJECT
public:
    explicit ovAbout(QWidget* parent = nullptr);
    ~ovAbout() override;

    QLabel* label = nullptr;
    QLabel* label_version = nullptr;
    QLabel* label_changelogs = nullptr;
    QLabel* label_download = nullptr;
    QLabel* label_copyrights = nullptr;

    // The folder the program runs from, as the log line names it.
    static QString installFolderText();
};
