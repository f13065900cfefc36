#include "reports/ovWidget_ImageReport.h"
#include "core/ovCore_OutsideWrites.h"

#include "base/ovExecutor.h"
#include "base/ovFlowLayout.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_ViewshotCache.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "platform/ovSaveFile.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovPdfCheck.h"
#include "reports/ovReportPageSetup.h"
#include "reports/ovReportPictures.h"
#include "reports/ovReportWidgetManager.h"
#include "views/ovViewsHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const kOpenPdfKey = "REM_WIR_OpenPDF";
const char* const kClearAllKey = "OVSETTING_CLEAR_ALL_FUNC";
// Pages are laid out in pixels of a 96 dpi device, whatever the screen, so that a PDF written
// unattended looks the same as the one written at the desk.
constexpr int kPageDpi = 96;
} // namespace

ovWidget_ImageReport::ovWidget_ImageReport(QWidget* parent) : QWidget(parent)
{
    setupUi();
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImageSelectionChanged, this,
            &ovWidget_ImageReport::slotImageSelectionChanged);
    // A removed image must not stay in the list the pages are painted from.
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigRemoveVImage, this,
            &ovWidget_ImageReport::forgetImage);
    btn_cancel->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(128,0,0);}"));

    m_printer = new QPrinter(QPrinter::ScreenResolution);
    m_printer->setResolution(kPageDpi);
    m_preview = new QPrintPreviewWidget(m_printer, this);
    gridLayout_preview->addWidget(m_preview, 0, 0);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ovWidget_ImageReport::slotPrintPreview);

    comboBox->addItems(QPrinterInfo::availablePrinterNames());
    m_printer->setPrinterName(comboBox->currentText());

    connect(btn_printerSetup, &QPushButton::clicked, this, &ovWidget_ImageReport::slotPrinterSetup);
    connect(btn_print, &QPushButton::clicked, this, &ovWidget_ImageReport::slotPrint);
    connect(btn_cancel, &QPushButton::clicked, this, &ovWidget_ImageReport::slotCancelPrint);
    connect(btn_update, &QPushButton::clicked, this, &ovWidget_ImageReport::slotUpdate);
    connect(gb_coverPage, &QGroupBox::clicked, this, &ovWidget_ImageReport::slotUpdate);
    connect(btn_pdf, &QPushButton::clicked, this, &ovWidget_ImageReport::slotPDF);
    connect(btn_fitView, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    connect(btn_fitWidth, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(btn_zoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(btn_zoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(btn_viewAll, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setAllPagesViewMode);
    connect(btn_viewSingle, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setSinglePageViewMode);
    connect(comboBox, QOverload<const QString&>::of(&QComboBox::activated), this,
            &ovWidget_ImageReport::slotSetPrinter);
    for (QRadioButton* rb : {rb_currentImage, rb_selectedImages, rb_allImages})
        connect(rb, &QRadioButton::clicked, this, &ovWidget_ImageReport::slotImageSelectionChanged);

    cb_mts->setChecked(true);
    cb_mts->hide();
    cb_defects->hide();
    groupBox_4->hide();
    loadSettings();
    m_preview->setLandscapeOrientation();
    m_pdfCheck = new QFutureWatcher<bool>(this);
    connect(m_pdfCheck, &QFutureWatcher<bool>::finished, this, &ovWidget_ImageReport::slotPdfChecked);
}

ovWidget_ImageReport::~ovWidget_ImageReport()
{
    delete m_printer;
}

namespace {
// A cover text reads whole, from its start: the field asks for the width of its text (up to what
// the column allows) and shows its beginning rather than its end.
class CoverEdit : public QLineEdit
{
public:
    explicit CoverEdit(QWidget* parent) : QLineEdit(parent)
    {
        connect(this, &QLineEdit::textChanged, this, [this] {
            updateGeometry();
            if (!hasFocus())
                setCursorPosition(0);
        });
    }
    QSize minimumSizeHint() const override
    {
        const int text = fontMetrics().horizontalAdvance(this->text()) + 12;
        return QSize(qMax(QLineEdit::minimumSizeHint().width(), qMin(text, 330)),
                     QLineEdit::minimumSizeHint().height());
    }
    QSize sizeHint() const override
    {
        return QSize(qMax(QLineEdit::sizeHint().width(), minimumSizeHint().width()), QLineEdit::sizeHint().height());
    }
};

// Holds the settings column. Where the screen is too low for the column (a laptop's 768 lines, or
// the measurement tools dock open under the panel) the column scrolls rather than squeezing the
// cover's fields below one line of text; it is as wide as the column asks, its scroll bar beside it.
class SettingsScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        return widget() ? QSize(widget()->sizeHint().width() + barWidth(), widget()->sizeHint().height())
                        : QScrollArea::sizeHint();
    }
    // The column asks for its whole height, so the window gives it that wherever it can; where
    // it cannot (a low screen) the column scrolls instead of squeezing its fields, down to a
    // height that still shows several of them.
    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        const QSize content = widget()->minimumSizeHint();
        return QSize(content.width() + barWidth(), qMin(content.height(), leastHeight()));
    }

protected:
    // The column asks for more room when its texts change (another language): the panel's grid
    // must hear of it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int barWidth() const { return verticalScrollBar()->sizeHint().width(); }
    // Never lower than the printer's choices and the first cover fields: a strip of the
    // column cannot be worked with, however it scrolls.
    int leastHeight() const { return 18 * fontMetrics().height(); }
};
} // namespace

void ovWidget_ImageReport::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovWidget_ImageReport"));
    resize(1209, 725);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setVerticalSpacing(0);

    auto* settingsArea = new SettingsScrollArea(this);
    settingsArea->setObjectName(QStringLiteral("sa_settings"));
    // Not a stop of its own between the cover's fields, nor the taker of a click beside them.
    settingsArea->setFocusPolicy(Qt::NoFocus);
    settingsArea->setFrameShape(QFrame::NoFrame);
    settingsArea->setWidgetResizable(true);
    // Beside wide docks the column may be given less than its width: it then scrolls across too.
    settingsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    settingsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    settingsArea->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    groupBox = new QGroupBox(settingsArea);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    // As wide as its cover texts ask (up to a limit), the preview taking the rest.
    groupBox->setMaximumWidth(460);
    settingsArea->setMaximumWidth(460 + settingsArea->verticalScrollBar()->sizeHint().width());
    groupBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(groupBox);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);

    gb_printers = new QGroupBox(groupBox);
    gb_printers->setObjectName(QStringLiteral("gb_printers"));
    auto* printerGrid = new QGridLayout(gb_printers);
    comboBox = new QComboBox(gb_printers);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    btn_printerSetup = new QPushButton(gb_printers);
    btn_printerSetup->setObjectName(QStringLiteral("btn_printerSetup"));
    btn_printerSetup->setMinimumHeight(40);
    btn_print = new QPushButton(gb_printers);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    btn_print->setFixedHeight(40);
    printerGrid->addWidget(comboBox, 0, 0, 1, 2);
    printerGrid->addWidget(btn_printerSetup, 1, 0);
    printerGrid->addWidget(btn_print, 1, 1);
    column->addWidget(gb_printers);

    cb_openPDF = new QCheckBox(groupBox);
    cb_openPDF->setObjectName(QStringLiteral("cb_openPDF"));
    cb_openPDF->setChecked(true);
    column->addWidget(cb_openPDF);

    gb_coverPage = new QGroupBox(groupBox);
    gb_coverPage->setObjectName(QStringLiteral("gb_coverPage"));
    // At least as wide as its fields ask (a fixed least width let the column squeeze them).
    gb_coverPage->setCheckable(true);
    gb_coverPage->setChecked(true);
    // Beside wide docks the column is narrow: a field then goes under its label rather than
    // being cut, and where there is room the label stands beside it.
    auto* coverForm = new QFormLayout(gb_coverPage);
    coverForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    coverForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    coverForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto addRow = [&](QLabel*& l, const char* ln, QWidget* edit, int) {
        l = new QLabel(gb_coverPage);
        l->setObjectName(QLatin1String(ln));
        coverForm->addRow(l, edit);
    };
    auto makeEdit = [&](const char* name) {
        auto* e = new CoverEdit(gb_coverPage);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    le_coverCompany = makeEdit("le_coverCompany");
    le_coverTitle = makeEdit("le_coverTitle");
    le_coverSubtitle = makeEdit("le_coverSubtitle");
    le_coverName = makeEdit("le_coverName");
    le_coverDate = makeEdit("le_coverDate");
    te_coverDescription = new QTextEdit(gb_coverPage);
    te_coverDescription->setObjectName(QStringLiteral("te_coverDescription"));
    // Room for a few lines of the description wherever the panel is shown.
    te_coverDescription->setMinimumHeight(4 * te_coverDescription->fontMetrics().lineSpacing() +
                                          2 * te_coverDescription->frameWidth() +
                                          2 * int(te_coverDescription->document()->documentMargin()));
    addRow(label, "label", le_coverCompany, 0);
    addRow(label_2, "label_2", le_coverTitle, 1);
    addRow(label_3, "label_3", le_coverSubtitle, 2);
    addRow(label_4, "label_4", le_coverName, 3);
    addRow(label_5, "label_5", le_coverDate, 4);
    addRow(label_6, "label_6", te_coverDescription, 5);
    column->addWidget(gb_coverPage);

    groupBox_3 = new QGroupBox(groupBox);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto* imagesBox = new QVBoxLayout(groupBox_3);
    rb_currentImage = new QRadioButton(groupBox_3);
    rb_currentImage->setObjectName(QStringLiteral("rb_currentImage"));
    rb_selectedImages = new QRadioButton(groupBox_3);
    rb_selectedImages->setObjectName(QStringLiteral("rb_selectedImages"));
    rb_allImages = new QRadioButton(groupBox_3);
    rb_allImages->setObjectName(QStringLiteral("rb_allImages"));
    rb_allImages->setChecked(true);
    imagesBox->addWidget(rb_currentImage);
    imagesBox->addWidget(rb_selectedImages);
    imagesBox->addWidget(rb_allImages);
    column->addWidget(groupBox_3);

    groupBox_4 = new QGroupBox(groupBox);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    auto* contents = new QVBoxLayout(groupBox_4);
    cb_mts = new QCheckBox(groupBox_4);
    cb_mts->setObjectName(QStringLiteral("cb_mts"));
    cb_defects = new QCheckBox(groupBox_4);
    cb_defects->setObjectName(QStringLiteral("cb_defects"));
    contents->addWidget(cb_mts);
    contents->addWidget(cb_defects);
    column->addWidget(groupBox_4);

    btn_update = new QPushButton(groupBox);
    btn_update->setObjectName(QStringLiteral("btn_update"));
    column->addWidget(btn_update);
    column->addStretch(1);
    settingsArea->setWidget(groupBox);
    grid->addWidget(settingsArea, 0, 0, 5, 1);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    gridLayout_preview = new QGridLayout(groupBox_2);
    gridLayout_preview->setObjectName(QStringLiteral("gridLayout_preview"));
    grid->addWidget(groupBox_2, 0, 1, 3, 1);

    groupBox_6 = new QGroupBox(this);
    groupBox_6->setObjectName(QStringLiteral("groupBox_6"));
    // As high as the rows of buttons take at the width the panel has.
    groupBox_6->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Beside the docks of a small screen the row is too narrow for every caption: the buttons
    // then run on into further rows, each keeping its whole caption.
    auto* bar = new ovFlowLayout(groupBox_6);
    auto makeButton = [&](const char* name) {
        auto* b = new QPushButton(groupBox_6);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btn_viewAll = makeButton("btn_viewAll");
    btn_viewSingle = makeButton("btn_viewSingle");
    btn_fitView = makeButton("btn_fitView");
    btn_fitWidth = makeButton("btn_fitWidth");
    btn_zoomIn = makeButton("btn_zoomIn");
    btn_zoomOut = makeButton("btn_zoomOut");
    line = new QFrame(groupBox_6);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMaximumHeight(30);
    btn_pdf = makeButton("btn_pdf");
    btn_pdf->setMaximumHeight(40);
    btn_cancel = makeButton("btn_cancel");
    btn_cancel->setMaximumHeight(40);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_viewAll, btn_viewSingle, btn_fitView, btn_fitWidth,
                                                      btn_zoomIn, btn_zoomOut, line, btn_pdf, btn_cancel})
        bar->addWidget(w);
    grid->addWidget(groupBox_6, 3, 1);
    // Height the buttons do not need goes to the preview.
    grid->setRowStretch(0, 1);

    auto* thin = new QFrame(this);
    thin->setFrameShape(QFrame::StyledPanel);
    thin->setFrameShadow(QFrame::Raised);
    thin->setFixedHeight(5);
    grid->addWidget(thin, 4, 1);

    retranslateUi();
    le_coverDate->setText(QStringLiteral("2013/05/31"));
    m_defaultTexts.insert(le_coverDate, le_coverDate->text());
    setDefaultCoverTexts();
}

void ovWidget_ImageReport::setDefaultCoverTexts()
{
    // A field still holding the text the panel put there follows the interface language; one the
    // user has edited keeps the user's text.
    const auto follow = [this](QObject* field, const QString& shown, const QString& fresh, auto set) {
        const auto known = m_defaultTexts.constFind(field);
        if (known != m_defaultTexts.constEnd() && known.value() != shown)
            return;
        set(fresh);
        m_defaultTexts.insert(field, fresh);
    };
    const auto line = [&follow](QLineEdit* edit, const QString& fresh) {
        follow(edit, edit->text(), fresh, [edit](const QString& text) {
            // Setting the same text again would only move the cursor to its end.
            if (edit->text() != text)
                edit->setText(text);
        });
    };
    line(le_coverCompany, tr("Kelmar Visual Systems"));
    line(le_coverTitle, tr("Inspection Report"));
    line(le_coverSubtitle, tr("this report is generated by ORVI"));
    line(le_coverName, tr("KELM"));
    if (m_dateShown)
        line(le_coverDate, shownDate());
    const QString description = tr("[This document is generated by ORVI ]");
    follow(te_coverDescription, te_coverDescription->toPlainText(), description, [this](const QString& text) {
        te_coverDescription->setHtml(
            QStringLiteral("<p style=\"font-family:'Calibri'; font-size:10pt;\">%1</p>").arg(text.toHtmlEscaped()));
    });
}

QString ovWidget_ImageReport::shownDate()
{
    // The day written as the interface language writes it (the locale follows the language).
    return QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
}

void ovWidget_ImageReport::retranslateUi()
{
    setWindowTitle(tr("VPanelReportImages"));
    groupBox->setTitle(tr("Settings"));
    gb_printers->setTitle(tr("Printer setting"));
    btn_printerSetup->setText(tr("Setup"));
    btn_print->setText(tr("Print"));
    cb_openPDF->setText(tr("Open PDF"));
    gb_coverPage->setTitle(tr("Cover Page"));
    label->setText(tr("Company:"));
    label_2->setText(tr("Title:"));
    label_3->setText(tr("Subtitle:"));
    label_4->setText(tr("Name:"));
    label_5->setText(tr("Date:"));
    label_6->setText(tr("Description:"));
    groupBox_3->setTitle(tr("Images"));
    rb_currentImage->setText(tr("Current Image"));
    rb_selectedImages->setText(tr("Selected Images"));
    rb_allImages->setText(tr("All Images"));
    groupBox_4->setTitle(tr("Contents"));
    cb_mts->setText(tr("Measurement Tools Statistics"));
    cb_defects->setText(tr("Defects Statistics"));
    btn_update->setText(tr("Update Preview"));
    btn_viewAll->setText(tr("View All"));
    btn_viewSingle->setText(tr("View Single"));
    btn_fitView->setText(tr("Fit Whole Page"));
    btn_fitWidth->setText(tr("Fit Page Width"));
    btn_zoomIn->setText(tr("Zoom In"));
    btn_zoomOut->setText(tr("Zoom Out"));
    btn_pdf->setText(tr("Save as PDF"));
    btn_cancel->setText(tr("Cancel"));
    groupBox_2->setTitle(tr("Preview"));
}

void ovWidget_ImageReport::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        setDefaultCoverTexts();
        // The pages carry the cover's texts and the words of the tables.
        if (isVisible() && m_preview)
            m_preview->updatePreview();
    }
    QWidget::changeEvent(event);
}

void ovWidget_ImageReport::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible)
    {
        le_coverDate->setText(shownDate());
        m_defaultTexts.insert(le_coverDate, le_coverDate->text());
        m_dateShown = true;
        slotImageSelectionChanged();
    }
    else
    {
        m_snapshots.clear();
    }
}

void ovWidget_ImageReport::setImages(const QList<ovImage*>& images)
{
    m_images = images;
    if (images.size() == 1 && images.first() && images.first()->isTemplate())
    {
        for (QRadioButton* rb : {rb_currentImage, rb_selectedImages, rb_allImages})
            rb->blockSignals(true);
        rb_currentImage->setChecked(true);
        rb_selectedImages->setChecked(false);
        rb_allImages->setChecked(false);
        for (QRadioButton* rb : {rb_currentImage, rb_selectedImages, rb_allImages})
            rb->blockSignals(false);
    }
}

void ovWidget_ImageReport::forgetImage(ovImage* image)
{
    const int at = m_images.indexOf(image);
    if (at < 0)
        return;
    m_images.removeAt(at);
    if (at < m_snapshots.size())
        m_snapshots.removeAt(at);
}

bool ovWidget_ImageReport::exportPdf(const QString& fileName, bool coverPage)
{
    gb_coverPage->setChecked(coverPage);
    if (ovReportWidgetManager::instance()->mtReportFormat()->isImageIncluded())
        updateSnapshots();
    return writePdf(fileName);
}

QString ovWidget_ImageReport::paintPdf(const QString& fileName)
{
    if (m_images.isEmpty())
        return QString();
    ovReportPages pages = pagesHead(gb_coverPage->isChecked());
    for (int i = 0; i < m_images.size(); ++i)
        pages.images << pageOf(m_images[i], i < m_snapshots.size() ? m_snapshots[i] : QPixmap(), QImage());
    return paintPdfFile(fileName, m_printer->pageLayout(), m_printer->resolution(), pages);
}

QString ovWidget_ImageReport::paintPdfFile(const QString& fileName, const QPageLayout& layout, int resolution,
                                           const ovReportPages& pages)
{
    if (pages.images.isEmpty())
        return QString();
    // The pages go to a file beside the target that takes its place only when complete, so a
    // failed report never leaves a cut one nor destroys the earlier one.
    const QFileInfo target(fileName);
    QTemporaryFile part(QDir(target.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    part.setAutoRemove(false);
    if (!part.open())
        return QString();
    const QString partName = part.fileName();
    part.close();
    bool begun = false;
    {
        // A writer of its own for each file, laid out as the panel's printer: the PDF output stops
        // writing for good after one write failed (a full disk), and the panel's printer lives as
        // long as ORVI.
        QPdfWriter pdf(partName);
        pdf.setResolution(resolution);
        pdf.setPageLayout(layout);
        begun = paintPages(&pdf, layout.paintRectPixels(resolution), pages);
    }
    if (begun)
        return partName;
    QFile::remove(partName);
    return QString();
}

bool ovWidget_ImageReport::finishPdf(const QString& partName, const QString& fileName,
                                     const std::function<bool(const QString&)>& check)
{
    // The printer writes straight into the named file and ignores writes that fail: only a file
    // written to its end takes the target's place.
    if (check(partName) && ovReplaceWithFinishedFile(partName, QFileInfo(fileName).absoluteFilePath()))
        return true;
    QFile::remove(partName);
    return false;
}

std::function<bool(const QString&)>& ovWidget_ImageReport::pdfCheck()
{
    static std::function<bool(const QString&)> check = ovPdfIsWhole;
    return check;
}

void ovWidget_ImageReport::setPdfCheckHook(std::function<bool(const QString&)> check)
{
    pdfCheck() = check ? std::move(check) : std::function<bool(const QString&)>(ovPdfIsWhole);
}

bool ovWidget_ImageReport::writePdf(const QString& fileName)
{
    // A report never lands among the template library's files; asked again once the pages are
    // painted, as painting lets other events run.
    const QString what = tr("PDF report");
    if (!ovOutsideWrites::refuseWrite(what, fileName).isEmpty())
        return false;
    const QString partName = paintPdf(fileName);
    if (!partName.isEmpty() && !ovOutsideWrites::refuseWrite(what, fileName).isEmpty())
    {
        QFile::remove(partName);
        return false;
    }
    return !partName.isEmpty() && finishPdf(partName, fileName, pdfCheck());
}

void ovWidget_ImageReport::loadSettings()
{
    cb_openPDF->setChecked(ovSettings::instance()->value(QLatin1String(kOpenPdfKey), true).toBool());
}

void ovWidget_ImageReport::saveSettings()
{
    ovSettings::instance()->setValue(QLatin1String(kOpenPdfKey), cb_openPDF->isChecked());
}

void ovWidget_ImageReport::slotUpdate()
{
    m_preview->updatePreview();
}

void ovWidget_ImageReport::slotImageSelectionChanged()
{
    if (!isVisible())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (rb_selectedImages->isChecked())
        m_images = manager->selectedImages();
    else if (rb_currentImage->isChecked())
    {
        m_images.clear();
        if (manager->processingImage())
            m_images << manager->processingImage();
    }
    else if (rb_allImages->isChecked())
        m_images = manager->allImages();
    updateSnapshots();
    m_preview->fitInView();
}

// The snapshot is made at the size it is printed, never at the image's full pixel size, so a
// report of many large images holds small pictures. It reads the image as displayed and
// never moves or rescales what the user's views show.
// The snapshot is made at the size it is printed, never at the image's full pixel size, so a
// report of many large images holds small pictures.
QPixmap ovWidget_ImageReport::renderSnapshot(ovImage* image) const
{
    const QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    return ovReportPictures::render(image, QSize(qMax(1, page.width()), qMax(1, int(page.height() / 1.2))));
}

QPixmap ovWidget_ImageReport::snapshotOf(ovImage* image, bool fresh) const
{
    // The picture of the view taken when the inspection ended needs no display of the image: one
    // let go is not drawn again, a whole-picture pass, for it.
    if (!fresh)
    {
        const QPixmap shot = ovCore_ViewshotManager::instance()->viewshot(image->id());
        if (!shot.isNull())
            return shot;
    }
    // An image nobody is looking at gives its display memory back once its snapshot is made, so
    // a report of many large images holds one full-size display at a time.
    const bool onShow = image->existingPixmapItem() && image->existingPixmapItem()->scene();
    image->refreshDisplay();
    const QPixmap shot = renderSnapshot(image);
    if (!onShow)
        image->releaseDisplayMemory();
    return shot;
}

void ovWidget_ImageReport::updateSnapshots()
{
    if (ovReportWidgetManager::instance()->mtReportFormat()->isImageIncluded())
    {
        m_snapshots.clear();
        m_pageIndex = 0;
        const bool fresh = ovSettings::instance()->value(QLatin1String(kClearAllKey), false).toBool();
        for (ovImage* image : qAsConst(m_images))
            m_snapshots << snapshotOf(image, fresh);
    }
    m_preview->updatePreview();
}

struct ovWidget_ImageReport::PdfJob
{
    QString file;
    QPageLayout layout;
    int resolution = kPageDpi;
    bool fresh = false;
    QList<QPointer<ovImage>> images;
    int next = 0;
    ovReportPages pages;
    std::function<bool(const QString&)> check;
    std::function<void(bool)> done;
};

void ovWidget_ImageReport::exportPdfAside(const QString& fileName, bool coverPage, std::function<void(bool)> done)
{
    gb_coverPage->setChecked(coverPage);
    auto job = std::make_shared<PdfJob>();
    job->file = fileName;
    job->layout = m_printer->pageLayout();
    job->resolution = m_printer->resolution();
    job->fresh = ovSettings::instance()->value(QLatin1String(kClearAllKey), false).toBool();
    for (ovImage* image : qAsConst(m_images))
        job->images << image;
    job->pages = pagesHead(coverPage);
    job->check = pdfCheck();
    job->done = std::move(done);
    ++m_pdfsInFlight;
    takeNextPdfPage(job);
}

bool ovWidget_ImageReport::needsDrawing(ovImage* image, bool fresh) const
{
    if (!fresh && !ovCore_ViewshotManager::instance()->viewshot(image->id()).isNull())
        return false;
    return !image->isDisplayReady();
}

void ovWidget_ImageReport::takePdfPage(const std::shared_ptr<PdfJob>& job, ovImage* image)
{
    const QImage picture = job->pages.withPictures ? snapshotOf(image, job->fresh).toImage() : QImage();
    job->pages.images << pageOf(image, QPixmap(), picture);
}

void ovWidget_ImageReport::takeNextPdfPage(const std::shared_ptr<PdfJob>& job)
{
    if (job->next < job->images.size())
    {
        // One image a turn: its picture is drawn from its scene, which lives on this thread, and
        // the window answers between two images.
        const QPointer<ovImage> image = job->images.at(job->next++);
        if (image && job->pages.withPictures && needsDrawing(image, job->fresh))
        {
            // A large picture whose display was let go is drawn beside the window first; the page
            // is taken once it is back (or, when it could not be drawn there, here as before).
            const bool aside = ovCore_PictureShowing::instance()->drawAside(image, [this, job, image](bool) {
                if (image)
                    takePdfPage(job, image);
                takeNextPdfPage(job);
            });
            if (aside)
                return;
        }
        if (image)
            takePdfPage(job, image);
        QTimer::singleShot(0, this, [this, job] { takeNextPdfPage(job); });
        return;
    }
    writePdfAside(job);
}

ovWorkPool* ovWidget_ImageReport::pdfPool()
{
    if (!m_pdfPool)
        m_pdfPool = ovExecutor::instance()->makePool(QStringLiteral("PDF reports"), 1, ovExecutor::Stage::Work);
    return m_pdfPool.get();
}

void ovWidget_ImageReport::writePdfAside(const std::shared_ptr<PdfJob>& job)
{
    ++m_pdfsWriting;
    // The worker holds the pages and the names it writes; the panel only hears the outcome.
    const QFuture<bool> written = pdfPool()->run(
        [file = job->file, layout = job->layout, resolution = job->resolution, pages = job->pages, check = job->check] {
            const QString partName = paintPdfFile(file, layout, resolution, pages);
            return !partName.isEmpty() && finishPdf(partName, file, check);
        });
    // Its pictures are the worker's now.
    job->pages.images.clear();
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, job] {
        const QFuture<bool> future = watcher->future();
        ovWorkPool::takenBack(future);
        const bool ok = !future.isCanceled() && future.resultCount() > 0 && future.result();
        watcher->deleteLater();
        --m_pdfsWriting;
        --m_pdfsInFlight;
        if (job->done)
            job->done(ok);
    });
    watcher->setFuture(written);
}

void ovWidget_ImageReport::slotShowNextImage()
{
    m_pageIndex = m_preview->currentPage();
    if (m_pageIndex < m_preview->pageCount())
    {
        ++m_pageIndex;
        m_preview->setCurrentPage(m_pageIndex);
    }
}

void ovWidget_ImageReport::slotShowPrevImage()
{
    if (m_pageIndex > 0)
    {
        --m_pageIndex;
        m_preview->setCurrentPage(m_pageIndex);
    }
}

void ovWidget_ImageReport::slotCancelPrint()
{
    emit sigCancelPrint();
}

void ovWidget_ImageReport::slotPrint()
{
    ovReportPageSetup::print(this, m_printer, m_preview);
}

void ovWidget_ImageReport::slotExcel() {}

void ovWidget_ImageReport::slotPDF()
{
    if (m_pdfCheck->isRunning())
        return;
    const QString file = ovViewsHooks::saveFileName(
        tr("Export as PDF"), QDir::home().filePath(QStringLiteral("Report.pdf")), tr("PDF File(*.pdf)"));
    if (file.isEmpty())
        return;
    const ovOutsideWrites::TemplateFolder templates = ovOutsideWrites::templateFolder();
    if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Export as PDF"), file, templates); !refusal.isEmpty())
    {
        QMessageBox::warning(this, tr("Export as PDF"), refusal);
        return;
    }
    const QString partName = paintPdf(file);
    if (partName.isEmpty())
    {
        pdfWritten(file, false);
        return;
    }
    // A large report is read through to its end before it takes the target's place: beside the
    // window, which keeps answering; the button waits until the file is in place or refused.
    btn_pdf->setEnabled(false);
    m_pdfTarget = file;
    const std::function<bool(const QString&)> check = pdfCheck();
    // The file is put in place even when the program ends meanwhile: its pool finishes what it
    // was given.
    static const std::shared_ptr<ovWorkPool> files = ovExecutor::instance()->makePool(
        QStringLiteral("report files"), 1, ovExecutor::Stage::Stores, ovWorkPool::Queued::Finish);
    m_pdfCheck->setFuture(files->run([partName, file, check, templates] {
        // Asked again right before the file takes the target's place.
        if (!ovOutsideWrites::templateRefusal(file, templates).isEmpty())
        {
            QFile::remove(partName);
            return false;
        }
        return finishPdf(partName, file, check);
    }));
}

void ovWidget_ImageReport::slotPdfChecked()
{
    btn_pdf->setEnabled(true);
    // Refused when the program's end had begun: not written.
    const QFuture<bool> done = m_pdfCheck->future();
    pdfWritten(m_pdfTarget, done.resultCount() > 0 && done.result());
}

void ovWidget_ImageReport::pdfWritten(const QString& file, bool written)
{
    if (!written)
    {
        QMessageBox::warning(this, tr("Export as PDF"), tr("The PDF file %1 could not be written.").arg(file));
        return;
    }
    // A desktop without a program for PDF files opens nothing: the report is written all the same,
    // so the user is told where it is rather than left wondering.
    if (cb_openPDF->isChecked() && !ovViewsHooks::openFile(file))
        ovLog::instance()->showLogInfo(tr("No program opened the PDF file; the report is kept at %1.").arg(file), 2);
}

void ovWidget_ImageReport::slotPrinterSetup()
{
    ovReportPageSetup::run(this, m_printer, m_preview, comboBox->currentText());
}

void ovWidget_ImageReport::slotSetPrinter(const QString& name)
{
    m_printer->setPrinterName(name);
    m_preview->setLandscapeOrientation();
    m_preview->updatePreview();
}

void ovWidget_ImageReport::slotChangeTitle()
{
    m_preview->updatePreview();
}

void ovWidget_ImageReport::slotTitleTextChanged(const QString&)
{
    m_preview->updatePreview();
}
