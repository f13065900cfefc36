// The inspection report panel: cover-page texts, the choice of reported images, a print preview
// of the report pages, printing and PDF output. The same panel writes the unattended PDF report.
#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPageLayout;
class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextEdit;
class ovImage;
class ovMTBase;
class ovWorkPool;

// What the report's pages show, taken from the images and the panel on the window's thread, so
// that the pages can be painted on any thread: into the preview, or into a PDF file beside the
// window. Pictures are held as QImage where the pages are painted beside the window.
struct ovReportPages
{
    struct ToolRow
    {
        QStringList texts;
        int status = 3;
    };
    struct VoidRows
    {
        QList<QStringList> rows;
        QList<int> flags;
    };
    struct Image
    {
        QString name;
        QPixmap pixmap; // drawn on the window's thread
        QImage picture; // drawn anywhere
        QString overview;
        QColor overviewColour;
        QString summary;
        bool hasTools = false;
        QStringList toolTitles;
        QList<ToolRow> tools;
        QStringList voidTitles;
        QList<VoidRows> voids;
    };
    bool cover = false;
    QString company, title, subtitle, author, date, description;
    bool withPictures = false;
    bool withVoids = false;
    QList<double> toolRatios, voidRatios;
    QList<QColor> colours;
    int toolStatusColumn = -1;
    int voidStatusColumn = -1;
    bool voidStatusOption = false;
    QList<Image> images;
};

class ovWidget_ImageReport : public QWidget
{
    Q_OBJECT

public:
    explicit ovWidget_ImageReport(QWidget* parent = nullptr);
    ~ovWidget_ImageReport() override;

    void setVisible(bool visible) override;
    void setImages(const QList<ovImage*>& images);
    QList<ovImage*> images() const { return m_images; }
    // Writes the report of the current image list to fileName; false, with any earlier file
    // left as it was, when the file could not be written (the printer refused to begin).
    bool exportPdf(const QString& fileName, bool coverPage);
    // As exportPdf, the window answering meanwhile: the pictures are drawn one image a turn of the
    // event loop, the pages painted and the file written and checked beside the window; `done`
    // is told on the window's thread whether the file was written. An image removed meanwhile is
    // left out.
    void exportPdfAside(const QString& fileName, bool coverPage, std::function<void(bool written)> done);
    // Whether a PDF asked for by exportPdfAside is still being made.
    bool isExportingPdf() const { return m_pdfsInFlight > 0; }
    // How many of them have every page taken and are being painted and written beside the window.
    int pdfsBeingWritten() const { return m_pdfsWriting; }
    // Where they are painted and written.
    ovWorkPool* pdfPool();
    // Paints the pages onto `device` (a printer or a PDF writer) within `page`, the page's paint
    // rectangle in the device's pixels; false when the device refused to begin. Any thread.
    static bool paintPages(QPagedPaintDevice* device, const QRect& page, const ovReportPages& pages);
    void updateSnapshots();
    void loadSettings();
    void saveSettings();
    int pageIndex() const { return m_pageIndex; }
    QPrinter* printer() const { return m_printer; }
    QPrintPreviewWidget* preview() const { return m_preview; }
    QList<QPixmap> snapshots() const { return m_snapshots; }
    void setSnapshots(const QList<QPixmap>& shots) { m_snapshots = shots; }
    // What decides whether a written PDF is whole (tests stand in for it; empty: the usual one).
    static void setPdfCheckHook(std::function<bool(const QString&)> check);
    // Whether a saved PDF is being checked beside the window.
    bool isCheckingPdf() const { return m_pdfCheck->isRunning(); }

signals:
    void sigCancelPrint();

public slots:
    void slotUpdate();
    void slotImageSelectionChanged();
    void slotShowNextImage();
    void slotShowPrevImage();
    void slotCancelPrint();
    void slotPrint();
    void slotExcel();
    void slotPDF();
    void slotPrinterSetup();
    void slotPrintPreview(QPrinter* printer);
    void slotSetPrinter(const QString& name);
    void slotChangeTitle();
    void slotTitleTextChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setDefaultCoverTexts();
    static QString shownDate();
    void setupUi();
    void retranslateUi();
    void forgetImage(ovImage* image);
    QPixmap renderSnapshot(ovImage* image) const;
    QList<ovMTBase*> sortedTools(const ovImage* image) const;
    // The pages' parts that do not come from an image: cover texts and the report format.
    ovReportPages pagesHead(bool cover) const;
    // One image's page contents, with its picture as taken (null: none).
    ovReportPages::Image pageOf(ovImage* image, const QPixmap& pixmap, const QImage& picture) const;
    // The image's picture for the report: its viewshot, or drawn afresh.
    QPixmap snapshotOf(ovImage* image, bool fresh) const;
    struct PdfJob;
    void takeNextPdfPage(const std::shared_ptr<PdfJob>& job);
    void takePdfPage(const std::shared_ptr<PdfJob>& job, ovImage* image);
    // Whether the image's page would draw its display again (none kept, no picture of the view).
    bool needsDrawing(ovImage* image, bool fresh) const;
    void writePdfAside(const std::shared_ptr<PdfJob>& job);
    // Paints the pages into a file beside fileName; its name, or empty when nothing was painted.
    // Touches only the pages and files, so it runs on any thread.
    static QString paintPdfFile(const QString& fileName, const QPageLayout& layout, int resolution,
                                const ovReportPages& pages);
    bool writePdf(const QString& fileName);
    // Paints the pages into a file beside fileName; its name, or empty when nothing was painted.
    QString paintPdf(const QString& fileName);
    // Puts a painted file in place of fileName when it is whole; removes it otherwise. Touches
    // only files, so it runs on any thread.
    static bool finishPdf(const QString& partName, const QString& fileName,
                          const std::function<bool(const QString&)>& check);
    static std::function<bool(const QString&)>& pdfCheck();
    void slotPdfChecked();
    void pdfWritten(const QString& file, bool written);

    // form
    QGroupBox* groupBox = nullptr;
    QGroupBox* gb_printers = nullptr;
    QComboBox* comboBox = nullptr;
    QPushButton* btn_printerSetup = nullptr;
    QPushButton* btn_print = nullptr;
    QCheckBox* cb_openPDF = nullptr;
    QGroupBox* gb_coverPage = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* le_coverCompany = nullptr;
    QLineEdit* le_coverTitle = nullptr;
    QLineEdit* le_coverSubtitle = nullptr;
    QLineEdit* le_coverName = nullptr;
    QLineEdit* le_coverDate = nullptr;
    QTextEdit* te_coverDescription = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QRadioButton* rb_currentImage = nullptr;
    QRadioButton* rb_selectedImages = nullptr;
    QRadioButton* rb_allImages = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QCheckBox* cb_mts = nullptr;
    QCheckBox* cb_defects = nullptr;
    QPushButton* btn_update = nullptr;
    QGroupBox* groupBox_6 = nullptr;
    QPushButton* btn_viewAll = nullptr;
    QPushButton* btn_viewSingle = nullptr;
    QPushButton* btn_fitView = nullptr;
    QPushButton* btn_fitWidth = nullptr;
    QPushButton* btn_zoomIn = nullptr;
    QPushButton* btn_zoomOut = nullptr;
    QFrame* line = nullptr;
    QPushButton* btn_pdf = nullptr;
    QPushButton* btn_cancel = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout_preview = nullptr;

    QList<ovImage*> m_images;
    int m_pageIndex = 0;
    QPrintPreviewWidget* m_preview = nullptr;
    QList<QPixmap> m_snapshots;
    // The text each cover field was last given by the panel itself.
    QHash<QObject*, QString> m_defaultTexts;
    bool m_dateShown = false;
    QPrinter* m_printer = nullptr;
    QFutureWatcher<bool>* m_pdfCheck = nullptr;
    QString m_pdfTarget;
    // Where the unattended PDF reports are painted and written, one at a time.
    std::shared_ptr<ovWorkPool> m_pdfPool;
    int m_pdfsInFlight = 0;
    int m_pdfsWriting = 0;
};
