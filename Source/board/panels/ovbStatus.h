// Production tray records and their two panels over the image display. During automatic
// inspection every inspected image named "Module<board>_Frame<frame>.<ext>" is a frame of a board
// of a tray; a tray starts at board 0, frame 0 and is recorded once five frames in sequence have
// arrived. Each tray is an INI file in the records folder, listed in ".orviTrayRecord.ini" under
// its name with a fingerprint of its first image, so inspecting the same images again replaces
// the earlier record. The detail panel shows a table of the trays and a summary per tool family;
// the compact panel one line with the current tray's counts.
#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ovImage;
class QGridLayout;
class QItemSelection;
class QItemSelectionModel;
class QLabel;
class QMenu;
class QSettings;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ovbTrayStore;

struct ovbTrayChip
{
    int type = 0;
    int id = 0;
    bool good = true;
    QString name;
};

struct ovbTrayFrame
{
    int frame = 0;
    int board = 0;
    bool good = true;
    QList<ovbTrayChip> chips;
    QString path;
    // The image the frame was recorded from (its id), so that a later change of its verdict
    // reaches the frame.
    QString image;
};

struct ovbTrayBoard
{
    int board = 0;
    bool good = true;
    QList<ovbTrayFrame> frames;
    // An NG frame of the board was dropped when the board began again at frame 0: the board
    // stays NG whatever its frames now say.
    bool droppedNG = false;
};

class ovbStatus_Simple : public QWidget
{
    Q_OBJECT
public:
    explicit ovbStatus_Simple(QWidget* parent = nullptr);

    void setCurrentTray(const QString& name);
    void setTotalBoards(int n);
    void setGoodBoards(int n);
    void setNGBoards(int n);
    // The detail button reads "Close" while the detail panel is shown, else "Open".
    void setDetailShown(bool shown);
    QString currentTray() const;
    QString counts() const; // "total/good/ng"

signals:
    void sigShowDetail();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslateUi();
    // Shows the captions beside the icons while the whole row fits the line's width.
    void fitCaptions();

    QLabel* lb_current = nullptr;
    QLabel* lb_total = nullptr;
    QLabel* lb_good = nullptr;
    QLabel* lb_ng = nullptr;
    QToolButton* tb_open = nullptr;
    QList<QPair<QWidget*, QByteArray>> m_texts;
    QList<QLabel*> m_captions;
};

class ovbStatus_Detail : public QWidget
{
    Q_OBJECT
public:
    enum State
    {
        Idle = 0,
        Collecting = 1,
        Recording = 2
    };

    // The records live in `folder`; by default the user's own records folder (created private).
    explicit ovbStatus_Detail(QWidget* parent = nullptr, const QString& folder = QString());
    ~ovbStatus_Detail() override;

    static QString defaultFolder();
    // A tray name that may become a file name in the records folder.
    static bool isValidTrayName(const QString& name);
    // What identifies a tray by its first image: the file's creation time where the file system
    // keeps one, else its path, size and modification time; empty for a missing file.
    static QString fileMagic(const QString& path);

    // A panel linked after the trays were read shows their title at once.
    void setSimplePanel(ovbStatus_Simple* simple);
    ovbStatus_Simple* simplePanel() const { return m_simple; }

    // Tray records that could not be written yet (held in memory and written again every few
    // seconds, and kept for the next start when the panel ends first): their files' paths.
    QStringList unsavedFiles() const;
    // The same for every panel there is (the window asks before the program ends).
    static QStringList unsavedFilesOfAllPanels();

    // The entry point of recording: an image that automatic inspection has just judged.
    void addInspectedImage(ovImage* image);
    void loadTrays(const QStringList& names, bool addRows);
    void updateCurrentTray();

    QString folder() const { return m_folder; }
    QString trayPath(const QString& name) const;
    State state() const { return m_state; }
    QString currentTrayName() const { return m_currentName; }
    const QList<ovbTrayBoard>& boards() const { return m_boards; }
    QStandardItemModel* model() const { return m_model; }
    QTableView* tableView() const { return m_table; }
    QString summaryText() const;
    QString summaryHtml() const;

public slots:
    void slotTraySelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void slotShowContextMenu(const QPoint& pos);
    void slotRemoveRecords();
    void slotRemoveAllRecords();
    void slotItemChanged(QStandardItem* item);
    // The verdict of an inspected image turned after its inspection (robots drawn or deleted by
    // hand): its frames of the tray being recorded take the new verdict and robots, and the
    // board is counted under its verdict now.
    void slotBoardVerdictChanged(ovImage* image);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    // The tabs beside the table while both fit across at their least widths, under it otherwise.
    void arrangeColumns();
    void retranslateUi();
    // Least widths of the table, its columns and the tab widget from the texts they show;
    // `resetColumns` also narrows the columns to those widths.
    void fitToTexts(bool resetColumns);
    ovbTrayFrame makeFrameRecord(int frame, int board, ovImage* image) const;
    void clearBoards();
    void startTray();
    void writeFrame(const ovbTrayFrame& frame);
    // The frame written anew: robots it no longer has leave the file.
    void rewriteFrame(const ovbTrayFrame& frame);
    void beginTray(const ovbTrayFrame& first);
    void appendRow(const QString& name, int boards, int good, int ng, const QString& time);
    ovbTrayBoard* boardRecord(int number);
    void stopRecording();
    // Writes a store whole; one that cannot be written is kept and written again later.
    bool save(ovbTrayStore& store);
    void slotRetrySaves();
    // Hands the current tray's store over to the stores still to be written, when it is one.
    void releaseCurrent();
    std::unique_ptr<ovbTrayStore> readStore(const QString& path, bool isList);
    void takeUpUnsaved();
    QString unsavedFolder() const;
    // Whether records wait that are neither written nor kept for the next start.
    bool holdsUnkept() const;
    // Drops what waits to be written of a tray file the user removed.
    void forgetUnsaved(const QString& path);

    ovbStatus_Simple* m_simple = nullptr;
    std::unique_ptr<ovbTrayStore> m_list;
    std::unique_ptr<ovbTrayStore> m_current;
    // Stores of earlier trays whose last save failed, written with the next one that succeeds.
    std::vector<std::unique_ptr<ovbTrayStore>> m_held;
    QString m_folder;
    QString m_currentName;
    QPersistentModelIndex m_currentRow;
    int m_lastBoard = -1;
    bool m_hasLastFrame = false;
    int m_lastFrame = 0;
    State m_state = Idle;
    QList<ovbTrayBoard> m_boards;
    int m_sequence = 0;
    QList<ovbTrayFrame> m_pending;
    QString m_reusedName;

    QStandardItemModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QMenu* m_menu = nullptr;
    QTableView* m_table = nullptr;
    QTabWidget* m_tabs = nullptr;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_tableColumn = nullptr;
    QVBoxLayout* m_tabColumn = nullptr;
    QTextEdit* m_text = nullptr;
    QTextEdit* m_parameters = nullptr;
    // What the statistics tab shows, written in the language of the moment.
    std::function<QString()> m_summary;
    // The untranslated title of the summary when it is the panel's own ("No Trays"), else null.
    const char* m_ownTitle = nullptr;
    // The title last given, a tray's name (the user's) when it is not one of the panel's own.
    QString m_title;
};
