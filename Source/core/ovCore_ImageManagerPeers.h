#pragma once

#include "image/ovImage.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <opencv2/core.hpp>

#include <functional>

class QDialog;

// The board inspection as the image manager hands boards to it: the one road a board is judged
// by, whoever asks (a line's request, a folder or batch run, the command line). Boards wait in
// one queue and are judged on worker threads in the order they came, the window free meanwhile.
// The board inspection implements this.
class ovCore_BoardInspector
{
public:
    virtual ~ovCore_BoardInspector() = default;
    // Judges a listed board with the template chosen now (the one selected in the library, else
    // the PCB tab's); with `withTemplate` false, or no template chosen, the board gets the
    // verdict of a board no template judged. `done` follows on the window's thread with whether
    // a template's judgement is on the board (false, too, when the board is closed or the queue
    // let go before its turn).
    virtual void judgeBoard(ovImage* board, bool withTemplate, std::function<void(bool judged)> done) = 0;
    // Lists the file as a new board and judges it so. `read`, when not empty, holds the file's
    // pixels read already and `shown`, when not null, their picture drawn beside the window,
    // which the new image takes as its own. `done` follows on the window's thread once the board
    // is judged, with the board, or null when nothing could be listed.
    virtual void judgeBoardFile(const QString& path, const cv::Mat& read, const ovImage::ShownPicture* shown,
                                bool withTemplate, std::function<void(ovImage* board)> done) = 0;
};

// The template library dock as the image manager sees it; the dock implements this.
class ovCore_TemplateLibraryView
{
public:
    virtual ~ovCore_TemplateLibraryView() = default;
    // Selects the template of that name in the library's tree; false without such a row.
    virtual bool selectTemplate(const QString& name) = 0;
};

// What the image manager needs of the parts of the program around it: the display
// framework, the image library store, the template dock, the loading assistant and the
// modal boxes. The owners of those parts install a subclass with setPeers(); until then
// (and in tests) this base answers as a program whose display is shown, whose views show
// nothing and whose library knows no file, and runs dialogs and boxes modally.
class ovCore_ImageManagerPeers
{
public:
    virtual ~ovCore_ImageManagerPeers() = default;

    // Display framework.
    virtual bool isDisplayHidden() const { return false; }
    virtual bool isShownInAnyView(const ovImage*) const { return false; }
    virtual void clearLogPanel() {}
    // Repaints the whole scene of the active view.
    virtual void updateActiveScene() {}
    virtual bool isActiveViewHistogramVisible() const { return false; }
    virtual void setActiveViewHistogramData(const cv::Mat& /*data*/) {}
    // Whether the image library is shown in place of the display framework.
    virtual bool isLibraryVisible() const { return false; }

    // Image library store: a column of the row whose full name is the path ("uuid",
    // "displayname"), or an invalid value.
    virtual QVariant libraryValue(const QString& /*fullPath*/, const QString& /*column*/) const { return QVariant(); }

    // Template dock: selects the template of that name in its tree (the dock the manager was
    // given with setTemplateDock); false without a dock or without such a row.
    virtual bool selectTemplateInDock(const QString& name);

    // Image-loading assistant for a folder after an import from a file dialog.
    virtual void showImageLoadingAssistant(const QString& /*folder*/) {}

    // The program's memory in KB (the working set); the guards of the manager read it here.
    virtual int processMemoryKB() const;

    // Modal interaction. Tests override these so no nested event loop waits for a user.
    virtual int execDialog(QDialog* dialog);
    virtual void warningBox(const QString& title, const QString& text);
    // A warning that waits for nobody (a remote request is answered while it is shown): a box
    // that is not modal, one at a time; a newer warning replaces the text of one still open.
    virtual void noticeBox(const QString& title, const QString& text);
    virtual QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter);
};
