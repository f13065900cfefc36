#pragma once

#include "shell/ovAssistantBase.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QVBoxLayout;

// Lists the other image files of the folder an image was just loaded from. A click opens one
// file, "Load All Other Images" opens every listed file that is not open yet. Without a click
// it asks to be removed after ten seconds; a click on a file keeps it until "Cancel".
class ovAssistant_ImageLoading : public ovAssistantBase
{
    Q_OBJECT
public:
    explicit ovAssistant_ImageLoading(QWidget* parent);
    ~ovAssistant_ImageLoading() override;

    // Lists the folder's image files and starts the ten seconds again (a countdown stopped by
    // a click stays stopped).
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    int secondsLeft() const { return m_secondsLeft; }
    bool isCountingDown() const { return m_countdownTimer != nullptr; }

    // The file patterns listed, compared without regard to letter case.
    static QStringList imagePatterns();

    // The form, as Designer would build it.
    QGroupBox* groupBox = nullptr;
    QLabel* label = nullptr;
    QPushButton* btn_cancel = nullptr;
    QPushButton* btn_loadAll = nullptr;
    QListWidget* listWidget = nullptr;

public slots:
    void slotCount();
    void slotLoadAll();
    void slotOpenImage(QListWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void updateCancelText();

    QString m_folder;
    int m_secondsLeft = 10;
    QTimer* m_countdownTimer = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_groupLayout = nullptr;
};
