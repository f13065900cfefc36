/*
 * Builds the filter ribbon and turns its buttons into undoable steps on the current processing
 * image. Panel filters go through startPanel(), preview on the image while the dialog is open, and
 * end in slotImageFilteringFinished(); flips, quarter turns and inversion go through directStep().
 * Both ways meet in pushFilterStep(), which extends the image's script and pushes the pixels
 * before and after onto the stack. The history belongs to one image at a time, remembered in
 * m_stackImage. An open dialog has to be rejected before the pixels or the processing image
 * change, because that is what puts the panel's source back.
 */
#include "filters/ovRibbon_ImageFilters.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "core/ovCore_TemplateOriginal.h"
#include "docks/ovDockBase.h"
#include "filters/imaging/ovFilterOps.h"
#include "filters/ovIFCurves.h"
#include "filters/ovIFPanels.h"
#include "filters/ovIFUndoCommand.h"
#include "image/ovImage.h"
#include "views/ovCore_DisplayFramework.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QUndoView>

namespace {
const char* const kScriptProperty = "REM_Alignment_Script";
const char* const kComparisonKey = "RibbonFilter_ComparisonView";
const char* const kUndoLimitKey = "GLOBAL_UNDO_LIMIT";

enum Direct
{
    FlipLeftRight,
    FlipUpDown,
    TurnAnticlockwise,
    TurnClockwise,
    Invert
};

// Compares two pictures value by value. Size and type are tested first because absdiff() needs
// them equal, and two headers on the same data need no comparison. countNonZero() takes one
// channel only, so reshape(1) lays the channels side by side: a three-channel picture 200 pixels
// wide is compared as 600 columns.
bool sameMat(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    if (a.data == b.data)
        return true;
    cv::Mat difference;
    cv::absdiff(a.reshape(1), b.reshape(1), difference);
    return cv::countNonZero(difference.reshape(1)) == 0;
}

// A plain drawn glyph for buttons whose picture the resources do not carry.
QIcon glyph(const QString& text, const QColor& colour)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 8, 8);
    QFont f = p.font();
    f.setBold(true);
    // One or two characters are drawn at 22 pixels; a longer text such as "HDR" gets 14 to fit the
    // 42-pixel box.
    f.setPixelSize(text.size() > 2 ? 14 : 22);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}
} // namespace

// These names are only marked for translation here. directStep() receives the plain text and
// passes it through tr() when it is used, so a step is named in the language set at that moment.
const char* const ovRibbon_ImageFilters::kFlipVertical = QT_TRANSLATE_NOOP("ovRibbon_ImageFilters", "Flip Vertical");
const char* const ovRibbon_ImageFilters::kFlipHorizontal =
    QT_TRANSLATE_NOOP("ovRibbon_ImageFilters", "Flip Horizontal");
const char* const ovRibbon_ImageFilters::kRotateACW = QT_TRANSLATE_NOOP("ovRibbon_ImageFilters", "Rotate Anti-Clock");
const char* const ovRibbon_ImageFilters::kRotateCW = QT_TRANSLATE_NOOP("ovRibbon_ImageFilters", "Rotate Clockwise");
const char* const ovRibbon_ImageFilters::kInvert = QT_TRANSLATE_NOOP("ovRibbon_ImageFilters", "Invert Image");

ovRibbon_ImageFilters::ovRibbon_ImageFilters(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    // Bounded: every step keeps two full images.
    const int limit = ovSettings::instance()->value(QString::fromLatin1(kUndoLimitKey), 10).toInt();
    // QUndoStack takes 0 as "no limit", so the lower bound matters: a setting of 0, a negative one
    // or one that is not a number becomes 1, and 500 becomes 100. The limit can only be set while
    // the stack is empty, which it is here.
    m_stack.setUndoLimit(std::max(1, std::min(limit, 100)));
    // The dialog has no parent, so the destructor has to delete it. The same dialog serves every
    // panel filter, and its finished() signal reports OK and Cancel alike.
    m_dialog = new ovIFParaDialog(nullptr);
    m_dialog->setWindowFlags(m_dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    connect(m_dialog, &QDialog::finished, this, &ovRibbon_ImageFilters::slotImageFilteringFinished);
    // The index also moves when the user clicks a row of the history list, which works on the
    // stack directly, so the buttons follow the signal too.
    connect(&m_stack, &QUndoStack::indexChanged, this, &ovRibbon_ImageFilters::updateButtons);

    const QList<QPair<QToolButton*, void (ovRibbon_ImageFilters::*)()>> wiring = {
        {tb_revert, &ovRibbon_ImageFilters::slotRevert},
        {tb_undo, &ovRibbon_ImageFilters::slotUndo},
        {tb_redo, &ovRibbon_ImageFilters::slotRedo},
        {tb_crop, &ovRibbon_ImageFilters::slotCropImage},
        {tb_rescale, &ovRibbon_ImageFilters::slotRescaleImage},
        {tb_straighten, &ovRibbon_ImageFilters::slotStraightenImage},
        {tb_affine, &ovRibbon_ImageFilters::slotAffineTransformation},
        {tb_rotateACW, &ovRibbon_ImageFilters::slotRotateACW},
        {tb_rotateCW, &ovRibbon_ImageFilters::slotRotateCW},
        {tb_flipver, &ovRibbon_ImageFilters::slotFLipVertical},
        {tb_fliphor, &ovRibbon_ImageFilters::slotFLipHorizontal},
        {tb_curves, &ovRibbon_ImageFilters::slotCurves},
        {tb_invert, &ovRibbon_ImageFilters::slotInvertImage},
        {tb_contrast, &ovRibbon_ImageFilters::slotContrast},
        {tb_threshold, &ovRibbon_ImageFilters::slotThresholding},
        {tb_gaussian, &ovRibbon_ImageFilters::slotGaussianBlur},
        {tb_sharpen, &ovRibbon_ImageFilters::slotSharpen},
        {tb_edge, &ovRibbon_ImageFilters::slotEdgeDetection},
        {tb_gamma, &ovRibbon_ImageFilters::slotGammaCorrection},
        {tb_hdr, &ovRibbon_ImageFilters::slotHDR},
        {tb_history, &ovRibbon_ImageFilters::slotShowStack},
        {tb_comparison, &ovRibbon_ImageFilters::slotComparisonView},
    };
    // clicked() comes from a user's click and not from setChecked(). For the checkable comparison
    // button it is sent after the state has changed, so the slot reads the new state.
    for (const auto& s : wiring)
        connect(s.first, &QToolButton::clicked, this, s.second);
    // The button starts unchecked, so the stored setting must start as false as well; a value left
    // from an earlier session would otherwise split the previews while the button is up.
    ovSettings::instance()->setValue(QString::fromLatin1(kComparisonKey), false);
    tb_hdr->hide();
    updateButtons();
}

ovRibbon_ImageFilters::~ovRibbon_ImageFilters()
{
    // The panel refers to the image: nothing may be shown once the tab is gone.
    if (ovIFParaBase* panel = m_dialog->parameterPanel())
        panel->detachImage();
    delete m_dialog;
}

void ovRibbon_ImageFilters::setupUi()
{
    setObjectName(QStringLiteral("ovRibbon_ImageFilters"));
    resize(1507, 101);
    setMinimumWidth(200);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(9);
    row->setContentsMargins(9, 0, 9, 0);
    const char* groupNames[5] = {"groupBoxSensor_2", "groupBox_4", "groupBox", "groupBox_2", "groupBox_3"};
    // grids and m_groups share their index: 0 Revert, 1 View, 2 Size, 3 Adjustment, 4 Filters.
    // retranslateUi() lists the titles in the same order, so a group that moves must move in both
    // places.
    QGridLayout* grids[5];
    for (int i = 0; i < 5; ++i)
    {
        m_groups[i] = new QGroupBox(this);
        m_groups[i]->setObjectName(QString::fromLatin1(groupNames[i]));
        grids[i] = new QGridLayout(m_groups[i]);
        grids[i]->setSpacing(2);
        grids[i]->setContentsMargins(-1, -1, -1, 2);
        row->addWidget(m_groups[i]);
    }
    // The stretch takes the spare width, which keeps the groups together at the left.
    row->addStretch(1);

    // Makes a button without text or tooltip; retranslateUi() supplies both. A minWidth of 0 sets
    // no minimum, which lets the small adjustment buttons shrink to their icon.
    auto button = [this](const char* name, const QIcon& icon, int w, int h, bool textUnder = true, int minWidth = 60) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setIcon(icon);
        b->setIconSize(QSize(w, h));
        b->setToolButtonStyle(textUnder ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (minWidth > 0)
            b->setMinimumWidth(minWidth);
        return b;
    };
    QStyle* st = style();
    const QColor history(70, 110, 160), geometry(60, 140, 90), tone(170, 100, 50);
    tb_revert = button("tb_revert", st->standardIcon(QStyle::SP_BrowserReload), 32, 32);
    tb_undo = button("tb_undo", st->standardIcon(QStyle::SP_ArrowBack), 38, 38);
    tb_redo = button("tb_redo", st->standardIcon(QStyle::SP_ArrowForward), 38, 38);
    grids[0]->addWidget(tb_revert, 0, 0);
    grids[0]->addWidget(tb_undo, 0, 1);
    grids[0]->addWidget(tb_redo, 0, 2);
    tb_history = button("tb_history", glyph(QStringLiteral("H"), history), 32, 32);
    tb_comparison = button("tb_comparison", glyph(QStringLiteral("|"), history), 32, 32);
    tb_comparison->setCheckable(true);
    grids[1]->addWidget(tb_history, 0, 1, 2, 1);
    grids[1]->addWidget(tb_comparison, 0, 2, 2, 1);
    // Both stand on the group's top edge with their labels whole: the ribbon is no taller than
    // an icon of 38 pixels with one line of text under it.
    tb_crop = button("tb_crop", glyph(QStringLiteral("Cr"), geometry), 38, 38);
    tb_rescale = button("tb_rescale", glyph(QStringLiteral("Rs"), geometry), 32, 32);
    grids[2]->addWidget(tb_crop, 0, 0, 3, 1, Qt::AlignTop);
    grids[2]->addWidget(tb_rescale, 0, 1, 3, 1, Qt::AlignTop);
    tb_straighten = button("tb_straighten", glyph(QStringLiteral("St"), geometry), 32, 32, true, 0);
    tb_affine = button("tb_affine", glyph(QStringLiteral("Af"), geometry), 24, 24, true, 0);
    tb_affine->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb_rotateACW = button("tb_rotateACW", glyph(QStringLiteral("\u21BA"), geometry), 32, 24, false, 0);
    tb_rotateCW = button("tb_rotateCW", glyph(QStringLiteral("\u21BB"), geometry), 32, 24, false, 0);
    tb_flipver = button("tb_flipver", glyph(QStringLiteral("\u2194"), geometry), 32, 24, false, 0);
    tb_fliphor = button("tb_fliphor", glyph(QStringLiteral("\u2195"), geometry), 32, 24, false, 0);
    tb_curves = button("tb_curves", glyph(QStringLiteral("Cu"), tone), 32, 32, true, 80);
    grids[3]->addWidget(tb_straighten, 0, 0, 2, 1);
    // The wide affine button covers columns 1 to 5 of the upper row, above the four turn and flip
    // buttons in columns 1 to 4 of the lower one. Straighten and Curves take both rows on either
    // side, which is why Curves stands in column 6.
    grids[3]->addWidget(tb_affine, 0, 1, 1, 5);
    grids[3]->addWidget(tb_rotateACW, 1, 1);
    grids[3]->addWidget(tb_rotateCW, 1, 2);
    grids[3]->addWidget(tb_flipver, 1, 3);
    grids[3]->addWidget(tb_fliphor, 1, 4);
    grids[3]->addWidget(tb_curves, 0, 6, 2, 1);
    tb_invert = button("tb_invert", glyph(QStringLiteral("Iv"), tone), 32, 32);
    tb_contrast = button("tb_contrast", glyph(QStringLiteral("Co"), tone), 32, 32);
    tb_threshold = button("tb_threshold", glyph(QStringLiteral("Th"), tone), 32, 32);
    tb_gaussian = button("tb_gaussian", glyph(QStringLiteral("Ga"), tone), 32, 32);
    tb_sharpen = button("tb_sharpen", glyph(QStringLiteral("Sh"), tone), 32, 32);
    tb_edge = button("tb_edge", glyph(QStringLiteral("Ed"), tone), 32, 32);
    tb_gamma = button("tb_gamma", glyph(QStringLiteral("\u03B3"), tone), 32, 32, true, 0);
    tb_hdr = button("tb_hdr", glyph(QStringLiteral("HDR"), tone), 32, 32);
    int column = 0;
    for (QToolButton* b : {tb_invert, tb_contrast, tb_threshold, tb_gaussian, tb_sharpen, tb_edge, tb_gamma, tb_hdr})
        grids[4]->addWidget(b, 0, column++);
    // Has to come last: it sets texts on every group and button, so all of them must exist.
    retranslateUi();
}

// Runs once from setupUi() and again at each language change. The lists are built inside the
// method so that tr() is evaluated anew each time. A new button needs an entry here, or it stays
// without text and tooltip.
void ovRibbon_ImageFilters::retranslateUi()
{
    setWindowTitle(tr("IMAGE FILTERS"));
    const QStringList titles = {tr("Revert"), tr("View"), tr("Size"), tr("Adjustment"), tr("Filters")};
    for (int i = 0; i < 5; ++i)
        m_groups[i]->setTitle(titles[i]);
    const QList<std::tuple<QToolButton*, QString, QString>> texts = {
        {tb_revert, tr("Revert"), tr("Revert Image to Original")},
        {tb_undo, tr("Undo"), tr("Undo ")},
        {tb_redo, tr("Redo"), tr("Redo")},
        {tb_history, tr("History Panel"), tr("History Panel")},
        {tb_comparison, tr("Comparison View"), tr("Show Comparison View")},
        {tb_crop, tr("Crop"), tr("Crop Image")},
        {tb_rescale, tr("Rescale"), tr("Rescale Image")},
        {tb_straighten, tr("Straighten"), tr("Slightly Change Image Rotation")},
        {tb_affine, tr("Affine Transformation"), tr("Do Advanced Transformation")},
        {tb_rotateACW, QString(), tr("Rotate Anti-ClockWise")},
        {tb_rotateCW, QString(), tr("Rotate ClockWise")},
        {tb_flipver, QString(), tr("Flip Horizontally")},
        {tb_fliphor, QString(), tr("Flip Vertically")},
        {tb_curves, tr("Curves"), QString()},
        {tb_invert, tr("Invert"), tr("Invert Image")},
        {tb_contrast, tr("Contrast"), tr("Contrast")},
        {tb_threshold, tr("threshold"), tr("Threshold")},
        {tb_gaussian, tr("Gaussian"), tr("Gaussian Blur")},
        {tb_sharpen, tr("Sharpen"), tr("Sharpen")},
        {tb_edge, tr("Edge Detection"), tr("Edge Detection")},
        {tb_gamma, tr("Gamma"), tr("Gamma Correction")},
        {tb_hdr, tr("HDR"), tr("HDR")},
    };
    for (const auto& t : texts)
    {
        std::get<0>(t)->setText(std::get<1>(t));
        std::get<0>(t)->setToolTip(std::get<2>(t));
    }
}

void ovRibbon_ImageFilters::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovRibbonBase::changeEvent(event);
}

void ovRibbon_ImageFilters::updateButtons()
{
    tb_undo->setEnabled(m_stack.canUndo());
    tb_redo->setEnabled(m_stack.canRedo());
}

// Drops the steps without undoing them: the image keeps the pixels it has. m_stackImage is reset
// along with the stack, because it says whose steps the stack holds.
void ovRibbon_ImageFilters::clearHistory()
{
    m_stack.clear();
    m_stackImage = nullptr;
    updateButtons();
}

// Null is accepted, since slotUndo() and slotRedo() pass the image of a step, which reads as null
// once that image is gone.
void ovRibbon_ImageFilters::updateTemplate(ovImage* image)
{
    // Rewrites the template file's information block for templates only; the manager checks the
    // template rights before it writes.
    if (image && image->isTemplate())
        ovCore_ImageManager::instance()->updateTemplateInfo(image);
}

// Records one finished filter. A null scriptLine means that the step leaves the script alone; the
// test is for null, so an empty but non-null text would still add a line. The push calls the
// command's redo(), which installs `after`; directStep() relies on this, as it does not set the
// pixels itself.
void ovRibbon_ImageFilters::pushFilterStep(const cv::Mat& before, const cv::Mat& after, const QString& name,
                                           const QString& scriptLine)
{
    ovImage* image = processingImage();
    if (!image || after.empty())
        return;
    // Lines are joined by a newline only when there is something before them: one inversion gives
    // "Invert ", a second one "Invert \nInvert ".
    const QString scriptBefore = image->property(kScriptProperty).toString();
    QString scriptAfter = scriptBefore;
    if (!scriptLine.isNull())
    {
        if (!scriptAfter.isEmpty())
            scriptAfter += QLatin1Char('\n');
        scriptAfter += scriptLine;
    }
    // The pixels the image was made with stay beside the filtered ones, for Revert and, on a
    // template, for its file.
    if (!image->hasKeptOriginal())
        image->keepOriginal(before);
    // revertToFile(), slotSetProcessingImage() and slotRemoveVImage() compare against this to tell
    // whether the steps on the stack concern their image.
    m_stackImage = image;
    m_stack.push(new ovIFUndoCommand(image, before, after, name, scriptBefore, scriptAfter));
    updateButtons();
    ovCore_DisplayFramework::instance()->refreshViewInfo();
    if (scriptAfter != scriptBefore)
        updateTemplate(image);
}

// True means that the caller must stop, after a message naming the filter and the image. The image
// is used without a test, so callers check it for null first.
bool ovRibbon_ImageFilters::refusesHeldPixels(ovImage* image, const char* filter)
{
    if (!image->holdsUndrawnPixels())
        return false;
    // The filters work on the pixels ORVI draws; held ones stay as they are.
    ovLog::log(tr("The filter \"%1\" works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).")
                   .arg(tr(filter), image->name(), image->heldNote()),
               2);
    return true;
}

// Opens the panel type given for a filter button; the type needs a constructor taking the image
// and the title. The checks come before the open panel is cancelled, so a refused request leaves
// that panel as it is.
template <typename Panel> void ovRibbon_ImageFilters::startPanel(const char* title)
{
    ovImage* image = processingImage();
    // A panel previews on the image itself: a locked template is not opened in one.
    if (!image || image->originalMat().empty() || ovTemplateLock::refuse(image) || refusesHeldPixels(image, title))
        return;
    // A panel still open is cancelled first, so its preview never becomes the next source.
    if (m_dialog->isVisible())
        m_dialog->reject();
    // A panel that was open has been rejected by now. reject() runs slotImageFilteringFinished()
    // before it returns, so the new panel copies its source from the restored pixels. The panel
    // gets the plain title, because that text later opens the script line.
    auto* panel = new Panel(image, QString::fromLatin1(title));
    m_dialog->setParameterPanel(panel);
    // Must follow setParameterPanel(), which puts the untranslated title on the window.
    m_dialog->setWindowTitle(tr(title));
    // show() returns at once; the outcome arrives later through finished().
    m_dialog->show();
}

// Ends a panel filter for OK and Cancel alike. Pixels are touched only if the panel still has its
// image and that image is still the processing image; the panel itself is removed in either case.
void ovRibbon_ImageFilters::slotImageFilteringFinished(int iret)
{
    ovIFParaBase* panel = m_dialog->parameterPanel();
    ovImage* image = panel ? panel->image() : nullptr;
    if (panel && image && image == processingImage())
    {
        // These headers share the panel's matrices and keep the pixels alive after the panel is
        // deleted below. The undo step goes on holding them.
        const cv::Mat source = panel->sourceImage();
        const cv::Mat result = panel->resultImage();
        // An empty result (nothing computed) or one equal to the source acts as Cancel: no step
        // and no script line for a filter that changed nothing.
        const bool changed = !result.empty() && !sameMat(result, source);
        // Locked while the panel was open: the template gets its pixels back.
        if (iret == QDialog::Accepted && changed && !ovTemplateLock::refuse(image))
        {
            // The image may still show a reduced preview or the half and half comparison, so the
            // full result replaces it here.
            image->setOriginalMat(result, false);
            // The step's name is translated, the script line is not. With the title "Gamma" and
            // parameters P the line reads "Gamma P"; empty parameters leave the title and its
            // blank.
            pushFilterStep(source, result, tr(panel->title().toLatin1().constData()),
                           panel->title() + QLatin1Char(' ') + panel->parameterText());
        }
        else if (!source.empty())
            image->setOriginalMat(source, false);
    }
    // Deletes the panel, and with it any helper item it has on the image.
    m_dialog->setParameterPanel(nullptr);
}

// Applies a filter that has no parameters. Like startPanel(), it first checks for an image with
// pixels, the template lock and held pixels, and cancels an open panel.
void ovRibbon_ImageFilters::directStep(const char* name, int operation)
{
    ovImage* image = processingImage();
    if (!image || image->originalMat().empty() || ovTemplateLock::refuse(image) || refusesHeldPixels(image, name))
        return;
    if (m_dialog->isVisible())
        m_dialog->reject();
    // Copied after the reject, so a cancelled preview is not recorded. The copy is needed because
    // the undo step keeps it while the image goes on changing.
    const cv::Mat before = image->originalMat().clone();
    cv::Mat after;
    // Starting from Failed means that an operation with no case below pushes no step.
    ovFilterOps::Status status = ovFilterOps::Status::Failed;
    switch (operation)
    {
    case FlipLeftRight:
        status = ovFilterOps::flip(before, after, true);
        break;
    case FlipUpDown:
        status = ovFilterOps::flip(before, after, false);
        break;
    case TurnAnticlockwise:
        status = ovFilterOps::quarterTurn(before, after, false);
        break;
    case TurnClockwise:
        status = ovFilterOps::quarterTurn(before, after, true);
        break;
    case Invert:
        status = ovFilterOps::invert(before, after);
        break;
    }
    if (status != ovFilterOps::Status::Ok)
        return;
    // Only the inversion is a step the preprocessing script replays ("Invert " with its blank).
    pushFilterStep(before, after, tr(name), operation == Invert ? QStringLiteral("Invert ") : QString());
}

void ovRibbon_ImageFilters::slotUndo()
{
    if (!m_stack.canUndo())
        return;
    // index() counts the steps in effect, so the one to undo lies just below it: with three steps
    // done the index is 3 and command(2) is undone. The lock is asked before the stack moves, so a
    // refusal leaves index and pixels in agreement.
    const auto* command = static_cast<const ovIFUndoCommand*>(m_stack.command(m_stack.index() - 1));
    if (command && ovTemplateLock::refuse(command->image()))
        return;
    m_stack.undo();
    updateButtons();
    // The step stays on the stack after an undo, so the pointer is still valid. By now the image
    // carries the earlier script, which is what the template's information should follow.
    if (command && command->changesScript())
        updateTemplate(command->image());
}

void ovRibbon_ImageFilters::slotRedo()
{
    if (!m_stack.canRedo())
        return;
    // The next step to redo lies at index() itself: after one undo out of three the index is 2 and
    // command(2) is applied again.
    const auto* command = static_cast<const ovIFUndoCommand*>(m_stack.command(m_stack.index()));
    if (command && ovTemplateLock::refuse(command->image()))
        return;
    m_stack.redo();
    updateButtons();
    if (command && command->changesScript())
        updateTemplate(command->image());
}

void ovRibbon_ImageFilters::slotRevert()
{
    if (!processingImage())
        return;
    const auto answer = QMessageBox::warning(
        nullptr, tr("Revert Image"),
        tr("This operation will restore image as original, and lost all undo/redo history.\nAre you sure to "
           "restore image?"),
        QMessageBox::Ok | QMessageBox::No, QMessageBox::NoButton);
    // Only Ok goes on; any other way of closing the box changes nothing.
    if (answer == QMessageBox::Ok)
        revertToFile();
}

// Takes the image back to its original pixels and drops the history. The order matters: the script
// to keep is read from the first step before clearHistory() deletes it, and nothing is cleared
// until the pixels have been restored.
void ovRibbon_ImageFilters::revertToFile()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    if (m_dialog->isVisible())
        m_dialog->reject();
    const QString scriptNow = image->property(kScriptProperty).toString();
    // A template keeps its alignment script: only the lines its filter steps here added go.
    QString scriptAfter;
    // For an image that is not a template scriptAfter stays null, so the revert empties its
    // script.
    if (image->isTemplate())
    {
        // The script is kept whole unless this image has steps on the stack. command(0) is the
        // oldest of them, so its earlier script lacks the lines they added: from "S" followed by
        // an "Invert " line, "S" remains.
        scriptAfter = scriptNow;
        if (m_stackImage == image && m_stack.count() > 0)
        {
            if (const auto* first = dynamic_cast<const ovIFUndoCommand*>(m_stack.command(0)))
                scriptAfter = first->scriptBefore();
        }
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!ovTemplateOriginal::restoreOriginalPixels(image))
    {
        // Clearing the history would leave the filtered pixels with no way back.
        ovLog::log(tr("%1 cannot be reverted: it has no picture file to read again and no pixels kept from when it "
                      "was made. Its pixels and the undo history stay as they are.")
                       .arg(image->name()),
                   2);
        return;
    }
    // Written only after the restore has succeeded, so a failure leaves script, pixels and history
    // matching each other.
    image->setProperty(kScriptProperty, scriptAfter);
    // The recorded steps no longer lead to or from the restored pixels, so they go.
    clearHistory();
    if (image->isTemplate())
        manager->applyAlignmentScript(image, image);
    ovCore_DisplayFramework::instance()->refreshViewInfo();
    // The template file keeps the script the template now runs.
    if (scriptAfter != scriptNow)
        updateTemplate(image);
}

void ovRibbon_ImageFilters::slotCropImage()
{
    // QT_TR_NOOP returns the text unchanged and only marks it; startPanel() translates it for the
    // window title.
    startPanel<ovIFPara_Crop>(QT_TR_NOOP("Crop Image"));
}
void ovRibbon_ImageFilters::slotRescaleImage()
{
    startPanel<ovIFPara_Rescale>(QT_TR_NOOP("Rescale Image"));
}
void ovRibbon_ImageFilters::slotStraightenImage()
{
    startPanel<ovIFPara_Straighten>(QT_TR_NOOP("Straighten"));
}
void ovRibbon_ImageFilters::slotAffineTransformation()
{
    startPanel<ovIFPara_Rotate>(QT_TR_NOOP("Affine Transform"));
}
void ovRibbon_ImageFilters::slotCurves()
{
    startPanel<ovIFPara_Curves>(QT_TR_NOOP("Curves"));
}
void ovRibbon_ImageFilters::slotContrast()
{
    startPanel<ovIFPara_Contrast>(QT_TR_NOOP("Contrast"));
}
void ovRibbon_ImageFilters::slotThresholding()
{
    startPanel<ovIFPara_Thresholding>(QT_TR_NOOP("Threshold"));
}
void ovRibbon_ImageFilters::slotGaussianBlur()
{
    // The untranslated title opens the script line that this filter adds, so rewording it changes
    // what is stored in the image's script. The same holds for the other panel titles.
    startPanel<ovIFPara_Gaussian>(QT_TR_NOOP("GaussianBlur"));
}
void ovRibbon_ImageFilters::slotSharpen()
{
    startPanel<ovIFPara_Sharpen>(QT_TR_NOOP("Sharpen"));
}
void ovRibbon_ImageFilters::slotEdgeDetection()
{
    startPanel<ovIFPara_EdgeDetection>(QT_TR_NOOP("EdgeDetection"));
}
void ovRibbon_ImageFilters::slotGammaCorrection()
{
    startPanel<ovIFPara_Gamma>(QT_TR_NOOP("Gamma"));
}
void ovRibbon_ImageFilters::slotHDR()
{
    startPanel<ovIFPara_HDR>(QT_TR_NOOP("HDR"));
}
void ovRibbon_ImageFilters::slotRotateACW()
{
    directStep(kRotateACW, TurnAnticlockwise);
}
void ovRibbon_ImageFilters::slotRotateCW()
{
    directStep(kRotateCW, TurnClockwise);
}
void ovRibbon_ImageFilters::slotFLipVertical()
{
    // The step called "Flip Vertical" asks for the left-right operation, in line with the button's
    // horizontal arrow and its tooltip. slotFLipHorizontal() is the counterpart with up and down.
    directStep(kFlipVertical, FlipLeftRight);
}
void ovRibbon_ImageFilters::slotFLipHorizontal()
{
    directStep(kFlipHorizontal, FlipUpDown);
}
void ovRibbon_ImageFilters::slotInvertImage()
{
    // The name "Invert Image" appears in the history; the script gets its own fixed text in
    // directStep(), so the two can be changed separately.
    directStep(kInvert, Invert);
}

void ovRibbon_ImageFilters::slotShowStack()
{
    // The dock is built on the first click and only shown again afterwards. Its list observes
    // m_stack itself, so pushes, undos and clears appear there without further calls.
    if (!m_history)
    {
        m_history = new ovDockBase(tr("History"));
        m_history->setObjectName(QStringLiteral("ovDock_FilterHistory"));
        m_history->setWidget(new QUndoView(&m_stack, m_history));
        ovCore_DisplayFramework::instance()->registerDockPanel(m_history, Qt::RightDockWidgetArea);
    }
    m_history->show();
}

void ovRibbon_ImageFilters::slotComparisonView()
{
    if (!processingImage())
    {
        // The click has already switched the button on. It is put back without signals, and the
        // setting stays as it was.
        const QSignalBlocker block(tb_comparison);
        tb_comparison->setChecked(false);
        return;
    }
    // Stored before the panel is asked to redraw, because showResult() reads this setting to
    // choose between the whole result and the comparison.
    ovSettings::instance()->setValue(QString::fromLatin1(kComparisonKey), tb_comparison->isChecked());
    // The comparison is a preview of the open panel: the image shows source and preview half and
    // half while the dialog is open and gets its real result back at OK or Cancel.
    if (ovIFParaBase* panel = m_dialog->isVisible() ? m_dialog->parameterPanel() : nullptr)
    {
        // The stored result is shown again without computing the filter. If there is none yet, the
        // next update picks up the setting by itself.
        const cv::Mat result = panel->resultImage();
        if (!result.empty())
            panel->showResult(result);
    }
}

// Closes an open panel and keeps the history only when the same image is set again. Going from one
// image to another and back therefore starts with an empty history.
void ovRibbon_ImageFilters::slotSetProcessingImage(ovImage* image)
{
    ovImage* old = processingImage();
    if (m_dialog->isVisible())
        m_dialog->reject();
    // Has to follow the reject: slotImageFilteringFinished() restores the source only while the
    // panel's image is still the processing image.
    ovRibbonBase::slotSetProcessingImage(image);
    // The same id is not enough; the steps on the stack must also belong to this very object.
    if (old && image && old->id() == image->id() && m_stackImage == image)
        return;
    clearHistory();
}

void ovRibbon_ImageFilters::slotRemoveVImage(ovImage* image)
{
    // Neither the open panel nor a step may touch an image that is gone.
    if (ovIFParaBase* panel = m_dialog->parameterPanel())
    {
        if (panel->image() == image)
        {
            panel->detachImage();
            // hide() does not emit finished(), so slotImageFilteringFinished() does not run for
            // the removed image, and the panel has to be deleted here by hand.
            m_dialog->hide();
            m_dialog->setParameterPanel(nullptr);
        }
    }
    if (m_stackImage == image)
        clearHistory();
    // Called last, so the panel and the steps have let go of the image before the base class
    // handles its removal.
    ovRibbonBase::slotRemoveVImage(image);
}
