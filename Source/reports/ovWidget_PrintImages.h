// The print-images panel: the selected images one whole picture per page, each with an
// optional caption, in a print preview that prints on the chosen printer.
#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

// Holds the state of a print panel: the chosen images, their pictures and file-name captions, the
// current page, the printer and the preview widget. The slots take in changes of selection, page,
// printer, quality and title, and plain accessors let other code read the state without changing
// the lists. The page geometry is kept apart from the widget, in a static function that returns
// two rectangles.
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class ovImage;

class ovWidget_PrintImages : public QWidget
{
    Q_OBJECT

public:
    explicit ovWidget_PrintImages(QWidget* parent = nullptr);
    ~ovWidget_PrintImages() override;

    // QWidget's show() and hide() both come through this virtual, so the override sees either
    // change.
    void setVisible(bool visible) override;
    void refresh();
    // The list is returned by value, but its pointers lead to the same ovImage objects the panel
    // refers to.
    QList<ovImage*> images() const { return m_images; }
    QList<QPixmap> pictures() const { return m_pictures; }
    int pageIndex() const { return m_pageIndex; }
    // Null as long as no printer has been set; callers get the panel's own object, not a copy.
    QPrinter* printer() const { return m_printer; }
    QPrintPreviewWidget* preview() const { return m_preview; }
    // Where page i's picture and caption go on a page of w by h pixels.
    struct PageLayout
    {
        QRect picture;
        QRect caption; // empty without a caption
    };
    // Being static it sees no page index, scale or printer; whatever the layout depends on has to
    // come in through the arguments.
    static PageLayout layoutPage(const QSize& picture, int w, int h, bool hasCaption);

signals:
    void sigCancelPrint();

public slots:
    void slotImageSelectionChanged();
    void slotShowNextImage();
    void slotShowPrevImage();
    void slotCancelPrint();
    void slotPrint();
    void slotPrinterSetup();
    void slotPrintPreview(QPrinter* printer);
    void slotSetPrinter(const QString& name);
    void slotChangeRenderingQuality();
    void slotChangeTitle();
    void slotTitleTextChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void forgetImage(ovImage* image);
    QString caption(int page) const;

    // The controls start as null pointers, so code that runs before they are created can test for
    // them.
    QGroupBox* groupBox = nullptr;
    QGroupBox* gb_printers = nullptr;
    QComboBox* comboBox = nullptr;
    QPushButton* btn_printerSetup = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QRadioButton* rb_noText = nullptr;
    QRadioButton* rb_useFileName = nullptr;
    QRadioButton* rb_titleText = nullptr;
    QLineEdit* le_title = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QCheckBox* cb_highQuality = nullptr;
    QPushButton* btn_viewAll = nullptr;
    QPushButton* btn_viewSingle = nullptr;
    QPushButton* btn_fitView = nullptr;
    QPushButton* btn_fitWidth = nullptr;
    QPushButton* btn_zoomIn = nullptr;
    QPushButton* btn_zoomOut = nullptr;
    QPushButton* btn_portrait = nullptr;
    QPushButton* btn_landscape = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout_preview = nullptr;
    QFrame* frame = nullptr;
    QPushButton* btn_prev = nullptr;
    QLabel* label = nullptr;
    QPushButton* btn_next = nullptr;
    QPushButton* btn_print = nullptr;
    QPushButton* btn_cancel = nullptr;

    QList<ovImage*> m_images;
    int m_pageIndex = 0;
    QPrintPreviewWidget* m_preview = nullptr;
    QList<QPixmap> m_pictures;
    QStringList m_names; // the file-name captions, taken when the pictures were made
    QPrinter* m_printer = nullptr;
    double m_renderScale = 1.0;
};
