#pragma once

#include <QString>

class ovCore_ImageManager;
class ovImage;

// The image a remote request names by its file name: the image of that name loaded last (a line
// loads its boards under one file name again and again, and asks about the board it has just
// given), otherwise the first loaded template whose ID is the text; null when none.
ovImage* ovNewestImageByName(const ovCore_ImageManager& manager, const QString& name);
