#pragma once

// Shared by the parts of the batch tool (ovbDialog_BatchTool*.cpp) only.

#include "board/batch/imaging/ovBatchAutoAssign.h"
#include "board/batch/ovbDialog_BatchTool.h"

#include <QFutureInterface>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <atomic>
#include <vector>

class QStandardItemModel;
class ovImage;

// --- automatic assignment state (shared with the worker)

struct ovbDialog_BatchTool::Assign
{
    QString folder;
    QStringList images;
    QStringList templateNames;
    std::vector<cv::Mat> templates;
    std::vector<ovBatchAssignment> result;
    // Why a picture could not be read (empty when it was), one for each of `images`; each worker
    // writes only its picture's entry.
    std::vector<QString> causes;
    std::atomic<bool> stop{false};
    QFutureInterface<void> future;
};

namespace ovbBatchToolPrivate {
void logInfo(const QString& text, int level);
// The open template of that name, else null.
ovImage* openTemplate(const QString& name);
QStringList openTemplateNames();
// Marks the first four cells of a row red, or takes the mark off.
void paintRow(QStandardItemModel* model, int row, bool red);
void setCell(QStandardItemModel* model, int row, int column, const QString& text);
} // namespace ovbBatchToolPrivate
